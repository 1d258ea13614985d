// The change-password screen of My Account: current, new and confirmation fields and the
// "OnChangePassword" request, whose reply message is toasted. Owned by its scene object;
// main thread only.
#pragma once

#include "engine/component.h"
#include "engine/ui.h"

class ChangePasswordScreen : public engine::Component {
 public:
  // Set by the scene.
  engine::InputField* passwordInputField = nullptr;  // the current password
  engine::InputField* newPasswordInputField = nullptr;
  engine::InputField* confirmPasswordInputField = nullptr;
  engine::Button* okBtn = nullptr;

  void Start() override;  // AddListners
  void AddListners();
  // Refuses an empty field and a confirmation that differs; else sends the change.
  void OnClickOKButton();
  void ResetUi();

  static constexpr const char* kEmptyPassword = "password can not be empty";
  static constexpr const char* kMismatch = "password does not matched";
};
