// The lobby's settings panel: sound and music switches and the reset that clears the
// stored data and goes back to the login. Owned by its scene object; main thread only.
#pragma once
#include "engine/component.h"
#include "engine/ui.h"
#include "engine/weak.h"

class SettingScript : public engine::Component {
 public:
  static inline engine::Weak<SettingScript> Instance;

  engine::GameObject* SettingPanel = nullptr;
  engine::Image* SoundON = nullptr;
  engine::Image* SoundOFF = nullptr;
  engine::Image* MusicON = nullptr;
  engine::Image* MusicOFF = nullptr;

  void Awake() override;
  void OnDestroy() override;

  void ShowSettingUI();
  void SFXButtons(bool isChange);
  void MusicButtons(bool isChange);
  void CloseSettingUI();
  // Deletes every stored entry, the login with them, and loads "Login".
  void LoginBtn();
};
