// Shows and hides the scene's HUD panel (bound from the scene's buttons). Scene component;
// main thread.
#pragma once
#include "engine/component.h"
#include "engine/weak.h"

class HudScript : public engine::Component {
 public:
  static inline engine::Weak<HudScript> Instance;
  engine::Weak<engine::GameObject> HudPanel;

  void Awake() override { Instance = this; }
  void HudActivated();
  void HudDeactivated();
};
