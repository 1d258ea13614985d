// The withdraw panel of "MainScene": shown and hidden, nothing more. Owned by its panel's
// holder; main thread only.
#pragma once
#include "engine/component.h"
#include "engine/weak.h"

class WithDrawScript : public engine::Component {
 public:
  static inline engine::Weak<WithDrawScript> Instance;

  engine::GameObject* WithDrawPanel = nullptr;  // set by the scene

  void Awake() override;
  void OnDestroy() override;

  void ShowWithDrawUI();
  void CloseWithDrawUI();
};
