/*
 * Runs the in-game menu: Start paints both switch icons and launches one routine per bell, and the
 * buttons then toggle the menu or leave it for another panel. The icons are drawn from the shared
 * lobby settings, since no switch state is kept here.
 */
#include "LobbyScripts/PlayingScript.h"

#include "LobbyScripts/LobbySettings.h"
#include "LobbyScripts/PanelOpeners.h"
#include "LobbyScripts/RulesScript.h"

void PlayingScript::Awake() { Instance = this; }

void PlayingScript::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void PlayingScript::Start() {
  SFXButtons(false);
  MusicButtons(false);
  StartCoroutine(Bell(LeftBellImag, engine::Seconds(0.025)));
  StartCoroutine(Bell(RightBellImag, engine::Seconds(0.015)));
}

engine::Routine PlayingScript::Bell(engine::Image* bell, engine::Seconds delay) {
  co_await engine::wait(delay);
  // Without frames the endless loop below would never reach a wait and would hang the main thread.
  if (!bell || BellAnimation.empty()) co_return;
  for (;;) {
    for (const auto& frame : BellAnimation) {
      bell->set_sprite(frame);
      co_await engine::wait(engine::Seconds(0.1));
    }
  }
}

// With false this only redraws the icon; with true it flips the setting first, so the icon shows
// the new state.
void PlayingScript::SFXButtons(bool isChange) {
  if (isChange) {
    LobbyScripts::ClickSound();
    LobbyScripts::ToggleSound();
  }
  if (SoundImg) SoundImg->set_sprite(LobbyScripts::SoundOn() ? SoundON : SoundOFF);
}

void PlayingScript::MusicButtons(bool isChange) {
  if (isChange) LobbyScripts::ToggleMusic();
  if (MusicImg) MusicImg->set_sprite(LobbyScripts::MusicMuted() ? MusicOFF : MusicON);
}

void PlayingScript::LobbyBtn() {
  if (!LobbyPanel) return;
  // The icons are redrawn before the menu appears, as the settings may have changed while it was
  // hidden.
  if (!LobbyPanel->activeSelf()) {
    SFXButtons(false);
    MusicButtons(false);
    LobbyPanel->SetActive(true);
  } else {
    LobbyPanel->SetActive(false);
  }
}

void PlayingScript::ShopBtn() {
  if (LobbyPanel) LobbyPanel->SetActive(false);
  LobbyScripts::OpenPanel("ShopBtn", "ShopPanel");
}

void PlayingScript::RulesBtn() {
  if (LobbyPanel) LobbyPanel->SetActive(false);
  if (auto* rules = RulesScript::Instance.get()) rules->ShowRulesUI();
}
