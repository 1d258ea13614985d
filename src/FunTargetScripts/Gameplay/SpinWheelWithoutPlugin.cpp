/*
 * Turns a ten-digit wheel to a chosen segment and then shows a multiplier face at its centre. Spin
 * stores the target and starts SpinRoutine, which gets its travel from GetDestPosition and hands
 * the turn to a tween. The tween's completion calls ballspinUpdate, which fixes the final angle,
 * runs onSpinComplete and starts ShowFinalResult, and that starts the screen's win display.
 * lastpos carries the resting angle from one turn to the next, and setfirst gives it a starting
 * value.
 */
#include "FunTargetScripts/Gameplay/SpinWheelWithoutPlugin.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "FunTargetScripts/Gameplay/FunTargetGamePlay.h"
#include "engine/log.h"
#include "engine/random.h"

namespace FunTarget::GamePlay {

using namespace std::chrono_literals;

// ---------------------------------------------------------------------------------------
// Centre face

void FunTargetInnerWheel::Awake() {
  if (!wheelAnim) wheelAnim = gameObject()->GetComponent<engine::Animator>();
  engine::log_info("FunTargetInnerWheel initialized on: " + gameObject()->name());
}

void FunTargetInnerWheel::SetRotation(int multiple) {
  currentMultiple = multiple;
  if (auto* anim = wheelAnim.get()) {
    // SetFaceImage and ShowFinalResult switch the animator off to hold a still face, so it must be
    // switched on again for a new spin.
    anim->set_enabled(true);
    anim->SetBool("isSpinning", true);
  }
}

void FunTargetInnerWheel::SpinWheelAnimation(bool spin) {
  if (auto* anim = wheelAnim.get()) anim->SetBool("isSpinning", spin);
}

std::string FunTargetInnerWheel::GetSpriteForMultiple(int multiple) const {
  if (sprites.size() < 4) {
    engine::log_error("FunTargetInnerWheel: four face sprites expected, " + std::to_string(sprites.size()) + " set");
    return sprites.empty() ? std::string() : sprites.front();
  }
  // 1 picks at random from index 1 on, so two calls with 1 may give different faces. The size test
  // above keeps the fixed indexes inside the list.
  if (multiple == 2) return sprites[0];
  if (multiple == 1) return sprites[static_cast<std::size_t>(engine::random_range(1, 4))];
  return sprites[2];
}

void FunTargetInnerWheel::SetFaceImage(int multiplayer) {
  if (auto* anim = wheelAnim.get()) anim->set_enabled(false);
  const std::string sprite = GetSpriteForMultiple(multiplayer);
  engine::log_info("********Called from SetFaceImage====== " + std::to_string(multiplayer));
  if (auto* image = resultImage.get()) image->set_sprite(sprite);
}

engine::Routine FunTargetInnerWheel::ShowFinalResult(int multiplayer) {
  SpinWheelAnimation(false);
  co_await engine::wait(0.1s);
  if (auto* anim = wheelAnim.get()) anim->set_enabled(false);
  const std::string sprite = GetSpriteForMultiple(multiplayer);
  engine::log_info("Final face for multiplier " + std::to_string(multiplayer));
  if (auto* image = resultImage.get()) image->set_sprite(sprite);
  // The win display belongs to the screen: its routine runs there and ends with it.
  if (auto* screen = FunTargetGamePlay::Instance.get()) screen->StartCoroutine(screen->showwin());
}

// ---------------------------------------------------------------------------------------
// Digit wheel

void SpinWheelWithoutPlugin::Awake() { instane = this; }

void SpinWheelWithoutPlugin::Start() {
  _fortuneWheel = gameObject();
  engine::log_info("SpinWheel cs is attached to : " + gameObject()->name());
}

// Gives the degrees to travel: six full turns (2160) plus the way from the resting segment to the
// target, at 36 degrees a segment. From lastpos 36 to index 3 that is 108 + 2160 - 36 = 2232. It
// also moves lastpos, so call it once per turn. A digit not in Posee gets six plain turns and
// leaves lastpos alone.
float SpinWheelWithoutPlugin::GetDestPosition(int no) {
  const auto it = std::find(Posee.begin(), Posee.end(), no);
  if (it == Posee.end()) return 2160;
  const float target = 36.f * static_cast<float>(it - Posee.begin());
  const float travel = target + 2160 - std::max(lastpos, 0.f);
  lastpos = target;
  return travel;
}

void SpinWheelWithoutPlugin::CalculateAngle() {
  // Adding 10 before the remainder keeps the step count from going negative: from 8 to 3 it is (3
  // - 8 + 10) % 10 = 5.
  const int distance = (desireNo - currentNo + 10) % 10;
  totalAngles = static_cast<float>(maxRounds) * 360 + singleAngle * static_cast<float>(distance);
  anglesUntillNow = 0;
  currentRound = 0;
}

// Call it with the wheel at rest. The travel is measured from lastpos and the end angle from the
// wheel's present angle, so a start in mid-turn would miss the segment. desireNo has to be set
// before CalculateAngle and SpinRoutine read it.
void SpinWheelWithoutPlugin::Spin(int wheelNo, int imageXfactor) {
  desireNo = wheelNo;
  isSpinning = true;
  xfactor = imageXfactor;
  answer = true;
  CalculateAngle();
  StartCoroutine(SpinRoutine(imageXfactor));
}

engine::Routine SpinWheelWithoutPlugin::SpinRoutine(int imageXfactor) {
  if (auto* face = innerWheel.get()) face->SetRotation(imageXfactor);
  const float travel = GetDestPosition(desireNo);
  engine::GameObject* wheel = _fortuneWheel.get() ? _fortuneWheel.get() : gameObject();
  const double speed_dps = outerspeed > 0 ? outerspeed : 720;
  // Read before the tween moves the wheel: from -36 a travel of 2232 gives -2268, which
  // ballspinUpdate then sets exactly.
  spinEnd_ = wheel->rect().euler.z - travel;
  const engine::Weak<SpinWheelWithoutPlugin> self(this);
  spinTween_ = engine::tween::rotate(wheel, {0, 0, -travel}, engine::Seconds(travel / speed_dps),
                                     engine::RotateMode::FastBeyond360)
                   .relative()
                   .ease(easeType)
                   .on_complete([self] {
                     if (auto* w = self.get()) w->ballspinUpdate();
                   });
  if (auto* sound = wheelsound.get()) sound->Play();
  co_await engine::wait(5s);
}

void SpinWheelWithoutPlugin::ballspinUpdate() {
  currentNo = desireNo;
  isSpinning = false;
  // The turn ends on its segment exactly: no rounding of the eased turns builds up.
  if (auto* wheel = _fortuneWheel.get() ? _fortuneWheel.get() : gameObject()) wheel->rect().euler = {0, 0, spinEnd_};
  if (auto* face = innerWheel.get()) face->SpinWheelAnimation(false);
  lastImageIndex = currentImageIndex;
  // Called once currentNo, isSpinning and the angle are settled, and before the face result
  // starts.
  if (onSpinComplete) onSpinComplete();
  if (auto* face = innerWheel.get()) face->StartCoroutine(face->ShowFinalResult(xfactor));
  if (auto* sound = wheelsound.get()) sound->Stop();
  if (auto* take = takeBtn.get()) take->set_interactable(true);
}

void SpinWheelWithoutPlugin::setfirst(int value) {
  // Searches from the end, testing i before lowering it, so index 0 is still checked and the
  // unsigned counter stops there. Index 4 gives lastpos 144 and an angle of -144; a value not
  // found keeps the old lastpos.
  for (std::size_t i = Posee.size(); i-- > 0;) {
    if (Posee[i] == value) {
      lastpos = 36.f * static_cast<float>(i);
      break;
    }
  }
  engine::GameObject* wheel = _fortuneWheel.get() ? _fortuneWheel.get() : gameObject();
  wheel->rect().euler = {0, 0, -lastpos};
  engine::touch_ui();
}

void SpinWheelWithoutPlugin::initialimage(int xfactorss) {
  if (auto* face = innerWheel.get()) face->SetFaceImage(xfactorss);
}

void SpinWheelWithoutPlugin::SetWheelInitialAngle(int wheelNo, const std::string& xfactorText) {
  engine::log_info("set initialangle ");
  if (wheelNo < 0 || wheelNo > 9) return;
  engine::GameObject* wheel = _fortuneWheel.get() ? _fortuneWheel.get() : gameObject();
  wheel->rect().euler = {0, 0, static_cast<float>(angles[static_cast<std::size_t>(wheelNo)])};
  const int images = static_cast<int>(_awardImages.size());
  lastImageIndex = xfactorText == "4x" ? images - 1 : xfactorText == "2x" ? images - 2 : 0;
  currentNo = wheelNo;
}

engine::Routine SpinWheelWithoutPlugin::inneranimation() {
  auto pulse = [this](float s) {
    for (auto* slide : {lastslide.get(), secondslide.get()})
      if (slide && slide->child(0)) slide->child(0)->rect().scale = {s, s, s};
  };
  for (float s : {1.2f, 1.f, 1.2f, 1.f, 1.2f, 1.f, 1.2f}) {
    pulse(s);
    co_await engine::wait(0.5s);
  }
  pulse(1);
}

float SpinWheelWithoutPlugin::NumberMapping(float num, float in_min, float in_max, float out_min, float out_max) {
  // Values outside the input range are not clamped: mapping 0..10 to 0..100 turns 5 into 50 and 15
  // into 150. in_min and in_max must differ, or this divides by zero.
  return (num - in_min) * (out_max - out_min) / (in_max - in_min) + out_min;
}

// Adds three turns (1080) to a slot's angle at 9.47 degrees a slot, less the earlier resting
// angle: slot 10 from 47.35 gives 94.7 + 1080 - 47.35 = 1127.35. A number not found returns 1080
// and keeps lastpose.
float SpinWheelWithoutPlugin::destinationposition(int no) {
  const float before = lastpose;
  float travel = 0;
  if (no == -1) {
    travel = 2699.93f;
    lastpose = 179.93f;
  } else {
    bool found = false;
    for (std::size_t i = 0; i < Pose.size(); ++i) {
      // Slot 19 is left to the -1 case above, whose resting angle 179.93 is 19 times 9.47.
      if (i == 19 || static_cast<int>(Pose[i]) != no) continue;
      travel = static_cast<float>(i) * 9.47f + 1080;
      lastpose = static_cast<float>(i) * 9.47f;
      found = true;
      break;
    }
    if (!found) return 1080;
  }
  return before > 0 ? travel - before : travel;
}

float SpinWheelWithoutPlugin::rotation() const {
  const engine::GameObject* wheel = _fortuneWheel.get() ? _fortuneWheel.get() : gameObject();
  return wheel ? wheel->rect().euler.z : 0.f;
}

// ---------------------------------------------------------------------------------------
// Centre test spin

void funatergetcenter::testing() { StartCoroutine(TestSpin()); }

engine::Routine funatergetcenter::TestSpin() {
  if (auto* target = central.get()) {
    const double speed_dps = tezi > 0 ? tezi : 720;
    const engine::Weak<engine::GameObject> spun(target);
    // If the spun object carries a SpinWheelWithoutPlugin, the end of this turn runs its full
    // ballspinUpdate, callback and face result included. The one-second wait below does not hold
    // for the tween, which takes 3 seconds at 720 degrees a second.
    engine::tween::rotate(target, {0, -2160, 0}, engine::Seconds(2160 / speed_dps), engine::RotateMode::FastBeyond360)
        .relative()
        .ease(easeType)
        .on_complete([spun] {
          if (auto* o = spun.get())
            if (auto* wheel = o->GetComponent<SpinWheelWithoutPlugin>()) wheel->ballspinUpdate();
        });
  }
  co_await engine::wait(1s);
}

}  // namespace FunTarget::GamePlay
