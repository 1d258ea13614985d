/*
 * Plays a spin as a chain: Spin turns the disk and sets a delayed call, that call starts the
 * ball's orbit, the orbit's end starts a short wait, and the wait clears isSpinning and calls
 * onSpinComplete. The orbit starts 2 seconds in and lasts 5, to end with the 7 second disk turn.
 * The ball's path is worked out in the disk's own frame, so it ends at the target's angle wherever
 * the disk stops. Each link has its own tween handle, so StopMotion can cut the chain at any
 * point.
 */
#include "Roulette/RouletteWheelController.h"

#include <cmath>
#include <numbers>

#include "engine/random.h"

namespace Roulette::Gameplay {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
constexpr float kRadToDeg = 57.29578f;

engine::Vec3 rotate_z(engine::Vec3 p, float deg) {
  const float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
  return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}
engine::Vec3 rotate_x(engine::Vec3 p, float deg) {
  const float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
  return {p.x, p.y * c - p.z * s, p.y * s + p.z * c};
}

void show(const engine::Weak<engine::GameObject>& o, bool on) {
  if (auto* g = o.get()) g->SetActive(on);
}

}  // namespace

void RouletteWheelController::Awake() { instance = this; }

void RouletteWheelController::Start() {
  if (auto* d = diamondAnimator.get()) d->set_enabled(false);
  // Hides the ball, so a SetInitialAngle made before Start would not stay visible.
  show(ball, false);
}

void RouletteWheelController::OnDestroy() { StopMotion(); }

// Leaves isSpinning as it is; callers that go on using the wheel clear it themselves.
void RouletteWheelController::StopMotion() {
  for (auto* t : {&disk_, &ball_, &drop_, &post_}) t->kill();
}

// The order matters: turn about z, tilt about x, then move by the disk's position. With z 90 and
// tilt 37, local (100, 0, 0) becomes (0, 100, 0) and then about (0, 79.9, 60.2).
engine::Vec3 RouletteWheelController::DiskToWorld(engine::Vec3 local) const {
  auto* disk = wheelDisk.get();
  if (!disk) return local;
  const auto& e = disk->rect().euler;
  return disk->world_position() + rotate_x(rotate_z(local, e.z), e.x);
}

engine::Vec3 RouletteWheelController::WorldToDisk(engine::Vec3 world) const {
  auto* disk = wheelDisk.get();
  if (!disk) return world;
  const auto& e = disk->rect().euler;
  // Undoes DiskToWorld in reverse order: position, tilt, turn.
  return rotate_z(rotate_x(world - disk->world_position(), -e.x), -e.z);
}

int RouletteWheelController::GetSlotIndex(int number) const {
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i].number == number) return static_cast<int>(i);
  // Keeps the callers' indexing in range, provided they have ruled out empty slots first.
  return 0;
}

float RouletteWheelController::GetTargetAngle(int number) const {
  if (slots.empty()) return 0;
  // With 38 slots, index 19 gives 180 degrees.
  return 360.f / static_cast<float>(slots.size()) * static_cast<float>(GetSlotIndex(number));
}

void RouletteWheelController::SetInitialAngle(int number) {
  auto* b = ball.get();
  if (!b || slots.empty()) return;
  if (auto* pocket = slots[static_cast<std::size_t>(GetSlotIndex(number))].slotTransform.get())
    b->set_world_position(DiskToWorld(pocket->rect().position));
  b->SetActive(true);
}

void RouletteWheelController::Spin(int winNumber) {
  if (isSpinning) return;
  targetNumber = winNumber;
  isSpinning = true;
  if (auto* d = diamondAnimator.get()) d->set_enabled(true);
  if (auto* w = wheelAnimator.get()) w->SetBool("wheelzoom", true);
  if (auto* d = diamondAnimator.get()) {
    d->Play("Diamond", 0);
    d->set_speed(1);
  }
  auto* disk = wheelDisk.get();
  if (disk) disk->rect().euler = {kTilt, 0, 0};
  if (auto* b = ball.get(), *drop = ballDropPoint.get(); b && drop) b->set_world_position(drop->world_position());
  show(ball, false);
  // Between 720 and about 1440 degrees, so at least two full turns: random 100 plus target 180
  // plus 720 is 1000. The random part varies where the disk stops without changing the result.
  const float z = static_cast<float>(engine::random_real(0, 360.0001)) + GetTargetAngle(targetNumber) + 720.f;
  if (disk)
    disk_ = engine::tween::rotate(disk, {kTilt, 0, z}, engine::Seconds(SPIN_DURATION), engine::RotateMode::FastBeyond360)
                .ease(engine::Ease::OutQuad);
  // The raw this holds because OnDestroy kills drop_ through StopMotion.
  drop_ = engine::tween::delayed_call(engine::Seconds(BALL_DROP_DELAY), [this] { StartBallOrbit(); }, gameObject())
              .unscaled();
}

void RouletteWheelController::StartBallOrbit() {
  auto* b = ball.get();
  auto* drop = ballDropPoint.get();
  if (!b || !drop || slots.empty()) return;
  b->SetActive(true);
  // The disk is already turning by now, so the fixed drop point has to be read in the disk's frame
  // at this moment.
  const engine::Vec3 d = WorldToDisk(drop->world_position());
  const float radius = std::sqrt(d.x * d.x + d.y * d.y);
  const float start = std::atan2(d.y, d.x) * kRadToDeg;
  float pocket_angle = 0;
  if (auto* pocket = slots[static_cast<std::size_t>(GetSlotIndex(targetNumber))].slotTransform.get()) {
    const engine::Vec3 p = pocket->rect().position;  // pockets are children of the disk
    pocket_angle = std::atan2(p.y, p.x) * kRadToDeg;
  }
  // Three whole turns back from the pocket, against the disk's rising angle. From start 30 to a
  // pocket at 90 the end is -990, a sweep of 1020 degrees that still stops at 90.
  float end = pocket_angle - 1080.f;
  while (end > start) end -= 360.f;
  const float height = d.z;
  engine::Weak<RouletteWheelController> self(this);
  const float duration = SPIN_DURATION - BALL_DROP_DELAY;
  ball_ = engine::tween::value(
              start, end, engine::Seconds(duration),
              [self, radius, height](float angle) {
                auto* me = self.get();
                if (!me || !me->ball.get()) return;
                const float a = angle * kDegToRad;
                // Converting on each update carries the ball along with the disk; only the angle
                // is animated, while radius and height stay those of the drop point.
                me->ball->set_world_position(me->DiskToWorld({radius * std::cos(a), radius * std::sin(a), height}));
              },
              gameObject())
              .ease(engine::Ease::OutQuad)
              .on_complete([self] {
                auto* me = self.get();
                if (!me) return;
                if (auto* dia = me->diamondAnimator.get()) dia->set_speed(0);
                me->post_ = engine::tween::delayed_call(
                                engine::Seconds(POST_SPIN_WAIT),
                                [self] {
                                  auto* m = self.get();
                                  if (!m) return;
                                  // Cleared before onSpinComplete runs, so that the callback can
                                  // call Spin again without being ignored.
                                  m->isSpinning = false;
                                  if (auto* w = m->wheelAnimator.get()) w->SetBool("wheelzoom", false);
                                  if (auto* dia = m->diamondAnimator.get()) dia->set_enabled(false);
                                  if (m->onSpinComplete) m->onSpinComplete();
                                },
                                me->gameObject())
                                .unscaled();
              });
}

// Does nothing when idle. It puts the disk back to its bare tilt and does not call onSpinComplete
// itself.
void RouletteWheelController::ForceFullyStopWheel() {
  if (!isSpinning) return;
  StopMotion();
  if (auto* disk = wheelDisk.get()) disk->rect().euler = {kTilt, 0, 0};
  show(ball, false);
  if (auto* w = wheelAnimator.get()) w->SetBool("wheelzoom", false);
  if (auto* d = diamondAnimator.get()) d->set_enabled(false);
  isSpinning = false;
}

// Unlike ForceFullyStopWheel, also acts when idle, and leaves the disk's angle and both animators
// as they are.
void RouletteWheelController::ResetWheel() {
  StopMotion();
  show(ball, false);
  isSpinning = false;
}

}  // namespace Roulette::Gameplay
