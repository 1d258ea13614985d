// The refer-and-earn panel of "MainScene": hands a share text to the platform's share
// sheet (one share at a time, until the app has the focus again) and copies a text to the
// clipboard. Owned by its panel's holder; main thread only.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/weak.h"

class ReferAndEarnScript : public engine::Component {
 public:
  static inline engine::Weak<ReferAndEarnScript> Instance;

  // Set by the scene.
  engine::GameObject* ReferAndEarnPanel = nullptr;
  std::string ShareLink = "https://vantor.page.link/quartzhop";

  bool isProcessing = false;
  std::string packageName = "com.whatsapp";
  bool isFocus = true;

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override { isFocus = !paused; }

  void ShowReferAndEarnUI();
  void CloseReferAndEarnUI();
  void ShareWhatsAppBtn();
  void SharefacebookBtn();
  void CopyTextBtn();

  static constexpr const char* ShareSubject = "I challenge you to beat my high score in Quartz Hop";
  std::string ShareText() const;

 private:
  void Share(const char* package);
  engine::Routine ShareRoutine();
};
