// Plays the main camera's round animation once, 1 s after the scene starts, for 4 s.
// Scene component; main thread.
#pragma once
#include "engine/animation.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/weak.h"

class CameraAnimate : public engine::Component {
 public:
  engine::Weak<engine::Animator> mainCameraAnimator;

  void Start() override { StartCoroutine(Run()); }
  void AnimateMainCamera(bool isRound);  // the animator's flag "Play"

 private:
  engine::Routine Run();
};
