// The table's side menu: sound on and off, the music icon, the rules panel and a straight
// way back to the lobby. Scene component; main thread.
#pragma once
#include <array>
#include <string>

#include "engine/component.h"
#include "engine/ui.h"
#include "engine/weak.h"

class AndarBaharLeftSideMenu : public engine::Component {
 public:
  enum class Music { musicOn = 0, musicOff = 1 };
  enum class Sound { soundOff = 0, soundOn = 1 };

  int currentState = 1;  // 1 hidden, 0 shown
  Music currentMusicState = Music::musicOn;
  Sound currentSoundState = Sound::soundOff;
  engine::Weak<engine::Button> LobbyBtn, musicBtn, soundBtn, rulesBtn, rulesBackBtn;
  std::array<std::string, 2> musicIcons, soundIcons;  // 0 on, 1 off
  engine::Weak<engine::Image> musicIcon, soundIcon;
  engine::Weak<engine::GameObject> rulesPanel;

  void Start() override;
  void ShowPopup();
  void SoundButton();
  void MusicButton();
};
