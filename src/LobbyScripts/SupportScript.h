// The support panel of "MainScene": shown and hidden, nothing more. Owned by its panel's
// holder; main thread only.
#pragma once
#include "engine/component.h"
#include "engine/weak.h"

class SupportScript : public engine::Component {
 public:
  static inline engine::Weak<SupportScript> Instance;

  engine::GameObject* SupportPanel = nullptr;  // set by the scene

  void Awake() override;
  void OnDestroy() override;

  void ShowSupportUI();
  void CloseSupportUI();
};
