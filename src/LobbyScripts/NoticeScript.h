// The notice panel of "MainScene": shown and hidden, nothing more. Owned by its panel's
// holder; main thread only.
#pragma once
#include "engine/component.h"
#include "engine/weak.h"

class NoticeScript : public engine::Component {
 public:
  static inline engine::Weak<NoticeScript> Instance;

  engine::GameObject* NoticePanel = nullptr;  // set by the scene

  void Awake() override;
  void OnDestroy() override;

  void ShowNoticeUI();
  void CloseNoticeUI();
};
