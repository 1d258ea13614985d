// The Fun Target wheel: ten digit segments turned to the round's digit by one tween, the
// centre face that spins while it turns and then shows the round's multiplier, and a centre
// object with a test spin of its own. Scene components of "Fun Target"; main thread only.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace FunTarget::GamePlay {

// The centre face: an animator whose "isSpinning" plays the spinning clip, and the image
// that shows the multiplier's face once it stops.
class FunTargetInnerWheel : public engine::Component {
 public:
  engine::Weak<engine::Animator> wheelAnim;  // this object's animator unless the scene set one
  engine::Weak<engine::Image> resultImage;
  std::vector<std::string> sprites;  // [0] the double face, [1..3] the single faces
  int currentMultiple = 0;

  void Awake() override;
  void SetRotation(int multiple);  // the spin begins
  engine::Routine ShowFinalResult(int multiplayer);
  void SetFaceImage(int multiplayer);  // at once, without the animation
  std::string GetSpriteForMultiple(int multiple) const;
  void SpinWheelAnimation(bool spin);
};

class SpinWheelWithoutPlugin : public engine::Component {
 public:
  static inline engine::Weak<SpinWheelWithoutPlugin> instane;

  // The digit on segment i; segment i stands at 36 * i degrees of the wheel's own turn.
  static constexpr std::array<int, 10> Posee{0, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  // The start angle of digits 0 to 9 for the initial-angle operation.
  static constexpr std::array<int, 10> angles{0, 36, 72, 108, -216, -180, -144, -108, -72, -36};

  engine::Weak<FunTargetInnerWheel> innerWheel;
  engine::Weak<engine::GameObject> _fortuneWheel;  // this object once it starts
  std::function<void()> onSpinComplete;            // set by the round screen before each spin ends
  engine::Weak<engine::Button> takeBtn;            // made interactable when the wheel stops

  bool isSpinning = false;
  int xfactor = 0;
  int desireNo = 5;
  int currentNo = 0;
  float lastpos = 0;  // the angle 36 * i of the segment the wheel stands on
  float outerspeed = 720;  // degrees per second
  engine::Ease easeType = engine::Ease::OutQuart;
  engine::Weak<engine::AudioSource> wheelsound;
  int currentImageIndex = 0;
  int lastImageIndex = 0;
  std::vector<std::string> _awardImages;
  engine::Weak<engine::GameObject> lastslide, secondslide;

  // Travel figures kept up by each spin; nothing reads them.
  bool answer = false;
  float temp = 0, speed = 0, rateOfChangeOfSpeed = 0.01f;
  int maxRounds = 10;
  float singleAngle = 36, totalAngles = 0, anglesUntillNow = 0;
  float initialTime = 1, t = 2, m = 2;
  int currentRound = 0;
  float offset = 0.1f, Angle = 0, initalposX = 0, remainDistance = 0, moveTime = 0;
  bool useDeltaTime = false;
  std::array<float, 10> Pose{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  float lastpose = 0;
  int currentvariable = 0;
  engine::Weak<engine::GameObject> fortunewheeltransform;

  void Awake() override;
  void Start() override;

  void Spin(int wheelNo, int imageXfactor);
  void setfirst(int value);           // snaps to the digit without turning
  void initialimage(int xfactorss);   // the face of that multiplier at once
  void ballspinUpdate();              // the end of a spin, called by its tween
  void testing() { Spin(8, 2); }
  void SetWheelInitialAngle(int wheelNo, const std::string& xfactorText);
  engine::Routine inneranimation();
  void RemoveParents() {}
  static float NumberMapping(float num, float in_min, float in_max, float out_min, float out_max);
  float destinationposition(int no);
  // The travel for a spin to digit no: six turns plus the way to its segment.
  float GetDestPosition(int no);

  float rotation() const;  // the wheel's z angle as a front end draws it
  const engine::Tween& spin_tween() const { return spinTween_; }

 private:
  engine::Routine SpinRoutine(int imageXfactor);
  void CalculateAngle();
  engine::Tween spinTween_;
  float spinEnd_ = 0;  // the z angle the running spin ends on
};

// A centre object with a test spin about its y axis; a control of the scene may start it.
class funatergetcenter : public engine::Component {
 public:
  engine::Weak<engine::GameObject> central;
  engine::Ease easeType = engine::Ease::OutQuart;
  float tezi = 720;  // degrees per second

  void testing();

 private:
  engine::Routine TestSpin();
};

}  // namespace FunTarget::GamePlay
