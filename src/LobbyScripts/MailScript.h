// The mail panel of "MainScene": shown and hidden, nothing more. Owned by its panel's
// holder; main thread only.
#pragma once
#include "engine/component.h"
#include "engine/weak.h"

class MailScript : public engine::Component {
 public:
  static inline engine::Weak<MailScript> Instance;

  engine::GameObject* MailPanel = nullptr;  // set by the scene

  void Awake() override;
  void OnDestroy() override;

  void ShowMailUI();
  void CloseMailUI();
};
