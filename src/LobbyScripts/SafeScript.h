// The safe locker panel of "MainScene": moves chips between the playing balance and the
// safe, one JSON post per move to the safe address; the reply's balances are the ones
// shown. Owned by its panel's holder; main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/json_record.h"
#include "engine/ui.h"
#include "engine/weak.h"

struct SafeForm {
  std::string user_id;
  std::string action;  // "DEPOSITE" or "TAKE"
  std::string amount;
  ENGINE_RECORD(SafeForm, user_id, action, amount)
};

struct SafeData {
  engine::json chip_balance;  // read tolerantly; both must be usable numbers
  engine::json safe_balance;
  ENGINE_RECORD(SafeData, chip_balance, safe_balance)
};

struct SafeResponse {
  bool status = false;
  std::string message;
  SafeData data;
  ENGINE_RECORD(SafeResponse, status, message, data)
};

struct SafeRoot {
  SafeResponse response;
  ENGINE_RECORD(SafeRoot, response)
};

class SafeScript : public engine::Component {
 public:
  static inline engine::Weak<SafeScript> Instance;

  // Set by the scene.
  engine::GameObject* SafePanel = nullptr;
  std::string SafeURL;
  engine::GameObject* Arrow = nullptr;  // z rotation 0: deposit; otherwise take
  engine::GameObject* DepositBG = nullptr;
  engine::GameObject* TakeoutBG = nullptr;
  engine::Text* Currentchip = nullptr;
  engine::Text* Safechip = nullptr;
  engine::InputField* depositechip = nullptr;

  void Awake() override;
  void OnDestroy() override;

  void ShowSafeUI();
  void DepositeBtn();
  void TakeBtn();
  void ResetBtn();
  void YesBtn();
  void CloseSafeUI();

  void OnRaferRequestProcessed(const std::string& json, bool success);

  bool busy() const { return moving_; }

 private:
  void ClearAmount();
  void Send(const std::string& action, const std::string& amount, bool move);
  void ShowBalances();

  bool moving_ = false;  // a confirmed move is on its way; a second confirm waits for it
};
