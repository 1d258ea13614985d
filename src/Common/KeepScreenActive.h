// Keeps the screen on while the app runs. Scene component; main thread.
#pragma once
#include "engine/component.h"

class KeepScreenActive : public engine::Component {
 public:
  void Start() override;
};
