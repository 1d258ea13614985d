/*
 * Raises the animator's flag one second in and lowers it at five; without an animator both steps
 * do nothing.
 */
#include "Common/CameraAnimate.h"

#include <chrono>

void CameraAnimate::AnimateMainCamera(bool isRound) {
  if (auto* a = mainCameraAnimator.get()) a->SetBool("Play", isRound);
}

engine::Routine CameraAnimate::Run() {
  co_await engine::wait(std::chrono::seconds(1));
  AnimateMainCamera(true);
  co_await engine::wait(std::chrono::seconds(4));
  AnimateMainCamera(false);
}
