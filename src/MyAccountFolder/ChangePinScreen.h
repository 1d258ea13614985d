// The change-PIN screen of My Account: its fields are shown, nothing is sent. Owned by its
// scene object; main thread only.
#pragma once

#include "engine/component.h"
#include "engine/ui.h"

class ChangePinScreen : public engine::Component {
 public:
  engine::InputField* pinInputField = nullptr;
  engine::InputField* newPinInputField = nullptr;
  engine::InputField* confirmPinInputField = nullptr;
  engine::Button* okBtn = nullptr;
};
