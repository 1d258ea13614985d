// The in-game menu of a game scene: a menu panel, sound and music switches with icons, a
// shop and a rules button, and two animated bells. Owned by its scene object; main thread.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "engine/weak.h"

class PlayingScript : public engine::Component {
 public:
  static inline engine::Weak<PlayingScript> Instance;

  engine::GameObject* LobbyPanel = nullptr;  // the menu panel
  engine::Image* SoundImg = nullptr;
  engine::Image* MusicImg = nullptr;
  std::string SoundOFF = "SoundOFF", SoundON = "SoundON", MusicOFF = "MusicOFF", MusicON = "MusicON";
  std::vector<std::string> BellAnimation;  // sprite names, 0.1 s each
  engine::Image* RightBellImag = nullptr;
  engine::Image* LeftBellImag = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SFXButtons(bool isChange);
  void MusicButtons(bool isChange);
  void LobbyBtn();
  void ShopBtn();
  void RulesBtn();

 private:
  engine::Routine Bell(engine::Image* bell, engine::Seconds delay);
};
