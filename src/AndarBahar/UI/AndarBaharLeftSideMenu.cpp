/*
 * Wires the menu's buttons once in Start() and keeps each toggle's state in a field, from which
 * the next press works out the new state and icon. Start() leaves the menu hidden, so ShowPopup()
 * has to be called from outside it.
 */
#include "AndarBahar/UI/AndarBaharLeftSideMenu.h"

#include "AndarBahar/UI/AndarBahar_UiHandler.h"
#include "Shared/SoundManager.h"
#include "engine/world.h"

void AndarBaharLeftSideMenu::Start() {
  currentState = 1;
  currentMusicState = Music::musicOn;
  currentSoundState = Sound::soundOff;
  if (gameObject()) gameObject()->SetActive(false);
  if (auto* r = rulesPanel.get()) r->SetActive(false);
  if (auto* b = soundBtn.get()) b->onClick.AddListener([this] { SoundButton(); });
  if (auto* b = musicBtn.get()) b->onClick.AddListener([this] { MusicButton(); });
  if (auto* b = rulesBtn.get()) b->onClick.AddListener([this] {
    if (auto* r = rulesPanel.get()) r->SetActive(true);
  });
  if (auto* b = rulesBackBtn.get()) b->onClick.AddListener([this] {
    if (auto* r = rulesPanel.get()) r->SetActive(false);
  });
  // Straight to the lobby: the room's handlers go with this scene.
  if (auto* b = LobbyBtn.get()) b->onClick.AddListener([] {
    // Has to run before the scene goes: it closes the round's stakes, stores the balance and notes
    // a bet still unanswered, which makes the next table ask the server for the balance.
    if (auto* ui = AndarBahar::UI::AndarBahar_UiHandler::Instance.get()) ui->LeaveTable();
    engine::world().load_scene("MainScene");
  });
}

void AndarBaharLeftSideMenu::SoundButton() {
  const bool on = currentSoundState != Sound::soundOn;
  if (auto* i = soundIcon.get()) i->set_sprite(soundIcons[on ? 0 : 1]);
  currentSoundState = on ? Sound::soundOn : Sound::soundOff;
  // Without a SoundManager only the icon and the state change.
  if (auto* s = SoundManager::instance.get()) s->canPlaySound = on;
}

void AndarBaharLeftSideMenu::MusicButton() {
  const bool on = currentMusicState == Music::musicOff;
  if (auto* i = musicIcon.get()) i->set_sprite(musicIcons[on ? 0 : 1]);
  currentMusicState = on ? Music::musicOn : Music::musicOff;
}

void AndarBaharLeftSideMenu::ShowPopup() {
  // Start() leaves 1, so the first call gives 0 and shows the menu.
  currentState = currentState == 1 ? 0 : 1;
  if (gameObject()) gameObject()->SetActive(currentState == 0);
}
