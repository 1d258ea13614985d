// The live wheel of the roulette table: turns the disk and rolls the ball into the pocket
// of the server's number, or leaves the ball resting in a pocket. Scene component of
// "New_RouletteGame"; main thread only.
#pragma once
#include <functional>
#include <vector>

#include "engine/animation.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "engine/weak.h"

namespace Roulette::Gameplay {

// Pocket numbers; 37 is the double zero.
enum class RouletteNumber { Zero = 0, ThirtySix = 36, DoubleZero = 37 };

struct SlotData {
  int number = 0;
  engine::Weak<engine::GameObject> slotTransform;  // the pocket's place on the disk
};

class RouletteWheelController : public engine::Component {
 public:
  static inline engine::Weak<RouletteWheelController> instance;

  engine::Weak<engine::GameObject> wheelDisk;      // tilted 37 degrees about x
  engine::Weak<engine::GameObject> ball;
  engine::Weak<engine::GameObject> ballDropPoint;  // its distance from the axis is the orbit radius
  std::vector<SlotData> slots;                     // in wheel order
  engine::Weak<engine::Animator> diamondAnimator;  // state "Diamond"
  engine::Weak<engine::Animator> wheelAnimator;    // flag "wheelzoom"

  static constexpr float SPIN_DURATION = 7;
  static constexpr float BALL_DROP_DELAY = 2;
  static constexpr float POST_SPIN_WAIT = 1;
  static constexpr float kTilt = 37;

  int targetNumber = -1;
  std::function<void()> onSpinComplete;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Spin(int winNumber);  // ignored while a spin runs
  void SetInitialAngle(int number);
  int GetSlotIndex(int number) const;  // 0 when no pocket has the number
  float GetTargetAngle(int number) const;
  bool IsSpinning() const { return isSpinning; }
  void ForceFullyStopWheel();
  void ResetWheel();

  // The disk's frame: a point of it in world units and back (z turn, then the x tilt).
  engine::Vec3 DiskToWorld(engine::Vec3 local) const;
  engine::Vec3 WorldToDisk(engine::Vec3 world) const;

 private:
  void StartBallOrbit();
  void StopMotion();
  bool isSpinning = false;
  engine::Tween disk_, ball_, drop_, post_;
};

}  // namespace Roulette::Gameplay
