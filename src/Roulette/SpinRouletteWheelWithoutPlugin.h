// The table's older wheel parts: a disk spinner that brings a number's pocket to a fixed
// place, a ball that runs along a path of points around the wheel, and an empty holder.
// They act only when a scene holds them and calls them; no control of the table does.
// Scene components; main thread only.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/component.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace Roulette::Gameplay {

// Pocket order around the double-zero disk (37 is 00).
inline constexpr std::array<int, 38> kPocketOrder = {5,  22, 34, 15, 3,  24, 36, 13, 1,  37, 27, 10, 25,
                                                     29, 12, 8,  19, 31, 18, 6,  21, 33, 16, 4,  23, 35,
                                                     14, 2,  0,  28, 9,  26, 30, 11, 7,  20, 32, 17};
inline constexpr float kPocketSpan = 9.47f;  // degrees of one pocket on this disk
// Position of a number in the pocket order, or -1.
int PocketPosition(int number);

class SpinRouletteWheelWithoutPlugin : public engine::Component {
 public:
  static inline engine::Weak<SpinRouletteWheelWithoutPlugin> instane;

  engine::Weak<engine::GameObject> _fortuneWheel;
  std::array<float, 38> Pose{};
  float lastpose = 0;
  int desireNo = 5;
  int currentNo = 0;
  bool isSpinning = false;
  engine::Ease easeType = engine::Ease::OutQuad;
  engine::Weak<engine::Animator> wheelobj;
  engine::Weak<engine::GameObject> diamondobj;
  std::function<void()> onSpinComplete;
  engine::Weak<engine::GameObject> _content;
  std::vector<engine::Weak<engine::GameObject>> _awardImages;
  int currentImageIndex = 0, lastImageIndex = 0;
  float spaceBetweenTwoImages = 100;
  std::array<float, 10> angles = {0, 36, 72, 108, -216, -180, -144, -108, -72, -36};

  SpinRouletteWheelWithoutPlugin();
  void Awake() override;
  void Start() override;

  void Spin(int number);
  void SpinTester() { Spin(17); }
  // The turn a spin to number adds: four whole turns plus the way from the last pocket.
  float TargetAngle(int number);
  void setintialangle(int number);
  void ballspinUpdate();
  void SetWheelInitialAngle(int index, const std::string& xfactor);
  void ForceFullyStopWheel();

 private:
  engine::Routine SpinRoutine(float angle);
  void LayOutImages();
  engine::Tween spin_;
};

class ballrotator : public engine::Component {
 public:
  static inline engine::Weak<ballrotator> instant;

  engine::Weak<engine::Image> ball;
  std::vector<engine::Vec3> ballpos;  // the path around the wheel, set in the scene
  std::vector<engine::Vec3> copyoforiginal;
  engine::Ease easeType = engine::Ease::Linear;
  int finalval = 0, previousval = 0;
  engine::Weak<engine::GameObject> duplicate, basepos;
  engine::Vec3 default_position;

  void Start() override;
  engine::Routine rotatrnow(int number);
  void values(int number);
  void initialrun(int number) { values(number); }
  void newmoving();
  void ballcomplete() {}

 private:
  engine::Tween path_;
};

class RouletteWheel : public engine::Component {
 public:
  static inline engine::Weak<RouletteWheel> instan;
  float wheelTime = 7;
  int noOfRounds = 3;
  void Start() override { instan = this; }
  void Btn();
};

}  // namespace Roulette::Gameplay
