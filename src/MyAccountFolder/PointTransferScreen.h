// The send screen of My Account: receiver, PIN and amount, the checks before "OnSendPoints",
// the reply shown in the message line, the balance refresh and the invalid-user logout.
// Owned by its scene object; main thread only.
#pragma once
#include <cstddef>
#include <string>

#include "engine/component.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace Accountscript {

class PointTransferScreen : public engine::Component {
 public:
  // Set by the scene.
  engine::InputField* toAccountInputField = nullptr;  // the receiver's login id, without "VQ"
  engine::InputField* pwdInputField = nullptr;        // the sender's transfer PIN
  engine::InputField* amountInputField = nullptr;
  engine::Button* okBtn = nullptr;
  engine::Button* backBtn = nullptr;
  engine::Text* mainBalance = nullptr;
  engine::Text* errorMessageText = nullptr;  // its object shows while it holds a message

  bool isTransationFinished = true;  // no transfer waits for its reply
  bool isDataLoaded = false;

  void Start() override;
  void Update() override;  // a transfer whose reply never came is over, and says so

  void OnClickOKButton();
  void OnClickBackButton();
  void ShowErrorMessage(const std::string& text);
  void ClearErrorMessage();
  // The trimmed sample must be decimal digits only; else "<name> is invalid" (or
  // "<name> is empty") is logged and shown.
  bool ValidateNumber(const std::string& sample, const std::string& name);
  void UpdateBalane();
  // The account is no longer valid: the server is told, the login is cleared and the app
  // goes back to "Login".
  void OnInvalidUser(const std::string& msg);
  void ResetUi();
  // Transfers sent and not yet answered (0 or 1).
  std::size_t Waiting() const;

 private:
  void OnSendPointsReply(const std::string& text);

  bool awaiting_reply_ = false;  // sent, and neither answered nor given up
};

}  // namespace Accountscript
