// The Fun Target screen's decorations: the cycling logo, the looping flip-books of the
// panels and the one-shot sound player. Scene components of "Fun Target"; main thread only.
#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace FunTarget::GamePlay {

class FunTargetLogoAnimation : public engine::Component {
 public:
  engine::Weak<engine::Image> logoImage;  // this object's image once it starts
  std::vector<std::string> logoSprites;
  engine::Seconds interval{0.5};

  void Start() override;

 private:
  engine::Routine Cycle();
};

// Five frame lists, each shown on its image at 0.08 s a frame and looped; the object
// starts only the background.
class FunTarget_UiAnimation : public engine::Component {
 public:
  static constexpr engine::Seconds frameTime{0.08};
  std::vector<std::string> BgFrames, TimerFrames, ScoreFrames, WinnerFrames, PreviousWin_Frames;
  engine::Weak<engine::Image> BgImg, TimerImg, ScoreImg, WinnerImg, PreviousWin_Img;

  void Start() override;
  engine::Routine Start_BgAnimation() { return Loop(BgFrames, BgImg); }
  engine::Routine Start_TimerAnimation() { return Loop(TimerFrames, TimerImg); }
  engine::Routine Start_ScoreAnimation() { return Loop(ScoreFrames, ScoreImg); }
  engine::Routine Start_WinnerAnimation() { return Loop(WinnerFrames, WinnerImg); }
  engine::Routine Start_PreviousWin_Animation() { return Loop(PreviousWin_Frames, PreviousWin_Img); }

 private:
  static engine::Routine Loop(const std::vector<std::string>& frames, engine::Weak<engine::Image> image);
};

class funtarget_Sounds : public engine::Component {
 public:
  engine::Weak<engine::AudioSource> audioSource;  // this object's source once it starts
  const engine::AudioClip* buttonPress = nullptr;
  const engine::AudioClip* wheel = nullptr;  // the wheel plays its own sound
  const engine::AudioClip* betAudio = nullptr;
  const engine::AudioClip* takeAudio = nullptr;

  void Start() override;
  void buttonPressfn() { play(buttonPress); }
  void TakeButtonPress() { play(takeAudio); }
  void BetButtonPress() { play(betAudio); }
  void wheelsound() {}

 private:
  void play(const engine::AudioClip* clip);
};

}  // namespace FunTarget::GamePlay
