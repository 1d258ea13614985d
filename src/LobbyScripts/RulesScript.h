// The scrolling rules panel opened from the in-game menu. Owned by its scene object;
// main thread only.
#pragma once
#include "engine/component.h"
#include "engine/ui.h"
#include "engine/weak.h"

class RulesScript : public engine::Component {
 public:
  static inline engine::Weak<RulesScript> Instance;

  engine::GameObject* RulesPanel = nullptr;
  engine::ScrollRect* scrollbar = nullptr;  // its vertical position; 1 is the top

  void Awake() override;
  void OnDestroy() override;
  void ShowRulesUI();
  void CloseRulesUI();
};
