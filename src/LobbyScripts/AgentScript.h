// The agent panel of "MainScene": shown and hidden, nothing more. Owned by its panel's
// holder; main thread only.
#pragma once
#include "engine/component.h"
#include "engine/weak.h"

class AgentScript : public engine::Component {
 public:
  static inline engine::Weak<AgentScript> Instance;

  engine::GameObject* SafePanel = nullptr;  // the agent panel (the field bears this name); set by the scene

  void Awake() override;
  void OnDestroy() override;

  void ShowDiamondUI();
  void CloseAgentUI();
};
