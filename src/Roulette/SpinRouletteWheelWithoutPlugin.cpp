/*
 * Turns a wheel by a relative angle to a number's place in the pocket order, and moves a ball
 * along a list of path points. Spin gets the angle from TargetAngle, and the tween's end calls
 * ballspinUpdate, which settles the state and calls onSpinComplete. lastpose carries the wheel's
 * resting angle from one spin to the next, and ballrotator keeps previousval in the same way for
 * its path. setintialangle sets both without any animation.
 */
#include "Roulette/SpinRouletteWheelWithoutPlugin.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/number_text.h"
#include "engine/random.h"

namespace Roulette::Gameplay {

int PocketPosition(int number) {
  for (std::size_t i = 0; i < kPocketOrder.size(); ++i)
    if (kPocketOrder[i] == number) return static_cast<int>(i);
  // Callers must handle -1: setintialangle clamps it to 0, and ballrotator keeps its earlier
  // values.
  return -1;
}

SpinRouletteWheelWithoutPlugin::SpinRouletteWheelWithoutPlugin() {
  // Pose must not be longer than kPocketOrder. Small whole numbers are exact as floats, so
  // TargetAngle can compare them with ==.
  for (std::size_t i = 0; i < Pose.size(); ++i) Pose[i] = static_cast<float>(kPocketOrder[i]);
}

void SpinRouletteWheelWithoutPlugin::Awake() { instane = this; }

void SpinRouletteWheelWithoutPlugin::Start() {
  if (!_fortuneWheel) _fortuneWheel = gameObject();
  if (auto* d = diamondobj.get()) d->SetActive(false);
  currentImageIndex = lastImageIndex = 0;
}

float SpinRouletteWheelWithoutPlugin::TargetAngle(int number) {
  engine::log_info("NO:" + std::to_string(number));
  int index = -1;
  for (std::size_t i = 0; i < Pose.size(); ++i)
    if (Pose[i] == static_cast<float>(number)) index = static_cast<int>(i);
  // An unknown number gets four whole turns, which bring the wheel back to where it stood, so
  // lastpose stays unchanged.
  if (index < 0) return 1440.f;
  const float a = static_cast<float>(index) * kPocketSpan;
  engine::log_info("Pos at i:" + std::to_string(index));
  engine::log_info("Last Pos:" + engine::format_number(lastpose));
  // The turn is relative, so the old resting angle is taken off. From 90 to 30 it is 1440 + 30 -
  // 90 = 1380, and 90 + 1380 is four turns plus 30. Since lastpose moves on at each call, call
  // this once per spin.
  const float ret = 1440.f + a - (lastpose > 0 ? lastpose : 0.f);
  lastpose = a;
  engine::log_info("REt:" + engine::format_number(ret));
  return ret;
}

void SpinRouletteWheelWithoutPlugin::Spin(int number) {
  if (auto* d = diamondobj.get()) d->SetActive(true);
  desireNo = number;
  isSpinning = true;
  engine::log_info("Desire no " + std::to_string(number));
  StartCoroutine(SpinRoutine(TargetAngle(number)));
}

// The spin ends with the tween's on_complete after 7 seconds, not with this routine, which
// finishes after 1.
engine::Routine SpinRouletteWheelWithoutPlugin::SpinRoutine(float angle) {
  if (auto* wheel = _fortuneWheel.get()) {
    engine::Weak<SpinRouletteWheelWithoutPlugin> self(this);
    spin_ = engine::tween::rotate(wheel, {0, 0, angle}, engine::Seconds(7), engine::RotateMode::FastBeyond360)
                .relative()
                .ease(easeType)
                .on_complete([self] {
                  if (auto* me = self.get()) me->ballspinUpdate();
                });
  }
  co_await engine::wait(engine::Seconds(1));
}

void SpinRouletteWheelWithoutPlugin::ballspinUpdate() {
  engine::log_info("AFter Spin Invoked");
  // The result and isSpinning are settled before onSpinComplete, so the callback reads the
  // finished state.
  currentNo = desireNo;
  isSpinning = false;
  engine::log_info("After Spin:" + std::to_string(currentNo));
  if (auto* w = wheelobj.get()) w->SetBool("wheelzoom", false);
  if (auto* d = diamondobj.get()) d->SetActive(false);
  lastImageIndex = currentImageIndex;
  for (std::size_t i = 0; i < _awardImages.size(); ++i)
    if (static_cast<int>(i) != currentImageIndex)
      if (auto* img = _awardImages[i].get(); img && _content.get()) img->set_parent(_content.get());
  if (onSpinComplete) onSpinComplete();
}

void SpinRouletteWheelWithoutPlugin::setintialangle(int number) {
  const int i = PocketPosition(number);
  // A number that is not on the wheel is treated as position 0.
  const float a = static_cast<float>(std::max(i, 0)) * kPocketSpan;
  if (auto* wheel = _fortuneWheel.get()) wheel->rect().euler = {37, 0, a};
  // The next TargetAngle subtracts this, so it must match the angle just set.
  lastpose = a;
  engine::log_info("Value of number is : " + std::to_string(number));
  if (auto* b = ballrotator::instant.get()) b->values(number);
}

void SpinRouletteWheelWithoutPlugin::LayOutImages() {
  for (std::size_t i = 0; i < _awardImages.size(); ++i) {
    auto* img = _awardImages[i].get();
    if (!img) continue;
    if (_content.get()) img->set_parent(_content.get());
    // The current image sits at the centre and the others wait 200 units to the side.
    img->rect().position.x = static_cast<int>(i) == currentImageIndex ? 0.f : 200.f;
  }
}

void SpinRouletteWheelWithoutPlugin::SetWheelInitialAngle(int index, const std::string& xfactor) {
  engine::log_info("set initialangle ");
  if (index < 0 || index >= static_cast<int>(angles.size())) return;
  if (auto* wheel = _fortuneWheel.get()) wheel->rect().euler = {0, 0, angles[static_cast<std::size_t>(index)]};
  const int n = static_cast<int>(_awardImages.size());
  // With 5 images, "4x" picks index 4, "2x" picks 3 and other values pick 0. With a single image
  // "2x" would give -1, hence the max.
  if (n > 0) currentImageIndex = xfactor == "4x" ? n - 1 : (xfactor == "2x" ? std::max(0, n - 2) : 0);
  LayOutImages();
  currentNo = index;
}

// Does nothing when idle. Otherwise it drops the turn, sets the wheel to zero angles and shows the
// last image; it does not call onSpinComplete itself.
void SpinRouletteWheelWithoutPlugin::ForceFullyStopWheel() {
  if (!isSpinning) return;
  spin_.kill();
  if (currentImageIndex < static_cast<int>(_awardImages.size()))
    if (auto* img = _awardImages[static_cast<std::size_t>(currentImageIndex)].get()) engine::tween::kill(img);
  if (auto* wheel = _fortuneWheel.get()) wheel->rect().euler = {0, 0, 0};
  if (!_awardImages.empty()) currentImageIndex = static_cast<int>(_awardImages.size()) - 1;
  LayOutImages();
  isSpinning = false;
}

// ---------------------------------------------------------------------------------------

void ballrotator::Start() {
  instant = this;
  // Recorded once here, as values() puts the ball back to this place.
  default_position = gameObject()->rect().position;
}

// Builds a long path by repeating ballpos, shifts it to begin at the previous pocket's index, and
// runs it in 5 seconds. With 38 points and previousval 5, three copies make 114 points; 5 are
// dropped and 6 added, giving 115 that begin and end at ballpos[5].
engine::Routine ballrotator::rotatrnow(int number) {
  copyoforiginal.clear();
  // With no points the loop below would insert nothing and never end.
  if (ballpos.empty()) {
    engine::log_error("ballrotator: no path points; the ball stays");
    co_return;
  }
  while (copyoforiginal.size() < 107) copyoforiginal.insert(copyoforiginal.end(), ballpos.begin(), ballpos.end());
  engine::log_info("previousval :" + std::to_string(previousval));
  if (previousval > 0) {
    // Both counts are capped so that the iterators stay inside their lists when previousval
    // exceeds the number of points.
    const auto drop = std::min<std::size_t>(static_cast<std::size_t>(previousval), copyoforiginal.size());
    copyoforiginal.erase(copyoforiginal.begin(), copyoforiginal.begin() + static_cast<std::ptrdiff_t>(drop));
    const auto take = std::min<std::size_t>(static_cast<std::size_t>(previousval) + 1, ballpos.size());
    copyoforiginal.insert(copyoforiginal.end(), ballpos.begin(), ballpos.begin() + static_cast<std::ptrdiff_t>(take));
  }
  // Stored only after the path is built, because the shift above needs the earlier pocket. An
  // unknown number leaves both values alone.
  if (const int p = PocketPosition(number); p >= 0) finalval = previousval = p;
  engine::log_info("finalval :" + std::to_string(finalval));
  engine::Weak<ballrotator> self(this);
  path_ = engine::tween::path(gameObject(), copyoforiginal, engine::Seconds(5))
              .ease(easeType)
              .on_complete([self] {
                if (auto* me = self.get()) me->ballcomplete();
              });
  co_await engine::next_frame();
  if (auto* b = ball.get()) b->set_enabled(true);
}

// Sets the starting pocket for the next rotatrnow without playing a path. It relies on Start
// having recorded default_position.
void ballrotator::values(int number) {
  if (const int p = PocketPosition(number); p >= 0) finalval = previousval = p;
  gameObject()->rect().position = default_position;
  const auto& d = default_position;
  engine::log_info("Default position : (" + engine::format_number(d.x) + ", " + engine::format_number(d.y) + ", " +
                   engine::format_number(d.z) + ")");
}

// Replays the tail of the last path, at most its final 15 points, so rotatrnow must have filled
// copyoforiginal first.
void ballrotator::newmoving() {
  if (auto* dup = duplicate.get()) {
    if (auto* base = basepos.get()) dup->set_world_position(base->world_position());
    dup->SetActive(true);
  }
  while (copyoforiginal.size() > 15) copyoforiginal.erase(copyoforiginal.begin());
  path_ = engine::tween::path(gameObject(), copyoforiginal, engine::Seconds(2)).ease(easeType);
}

void RouletteWheel::Btn() { (void)engine::random_range(1, 36); }

}  // namespace Roulette::Gameplay
