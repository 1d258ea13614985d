#include "LobbyScripts/SettingScript.h"

#include "LobbyScripts/LobbySettings.h"
#include "LobbyScripts/onlinechecker.h"
#include "engine/world.h"

namespace {

// Shown: white at full alpha; hidden: alpha 0. A canvas group on the icon follows, so a
// front end that reads groups rather than colours sees the same state.
void show(engine::Image* img, bool on) {
  if (!img) return;
  img->set_color(on ? engine::Color::white() : engine::Color{1, 1, 1, 0});
  if (auto* group = img->gameObject()->GetComponent<engine::CanvasGroup>()) group->set_alpha(on ? 1.f : 0.f);
}

}  // namespace

void SettingScript::Awake() { Instance = this; }

void SettingScript::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void SettingScript::ShowSettingUI() {
  SFXButtons(false);
  MusicButtons(false);
  if (SettingPanel) SettingPanel->SetActive(true);
}

void SettingScript::SFXButtons(bool isChange) {
  if (isChange) {
    LobbyScripts::ClickSound();
    LobbyScripts::ToggleSound();
  }
  const bool on = LobbyScripts::SoundOn();
  show(SoundON, on);
  show(SoundOFF, !on);
}

void SettingScript::MusicButtons(bool isChange) {
  if (isChange) {
    LobbyScripts::ClickSound();
    LobbyScripts::ToggleMusic();
  }
  const bool muted = LobbyScripts::MusicMuted();
  show(MusicON, !muted);
  show(MusicOFF, muted);
}

void SettingScript::CloseSettingUI() {
  LobbyScripts::ClickSound();
  if (SettingPanel) SettingPanel->SetActive(false);
}

void SettingScript::LoginBtn() {
  LobbyScripts::ClickSound();
  // The login is gone with the stored data, so the lobby has no user left to show: the
  // watch stops and the player lands on the login screen.
  if (auto* watch = onlinechecker::instant.get()) watch->StopWatching();
  LobbyScripts::DeleteAllPreferences();
  engine::world().load_scene("Login");
}
