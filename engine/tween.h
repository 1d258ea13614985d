// Tweens of object transforms and plain values on game time, advanced once per frame in
// the Systems phase. A tween dies quietly with its target object. Main thread only.
//
//   engine::tween::move(chip, spot->world_position(), 0.25s).ease(engine::Ease::OutQuad)
//       .on_complete([=] { land(chip); });
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/time.h"

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// The eased progress for a linear progress t in 0..1 (0 -> 0, 1 -> 1).
float ease_value(Ease e, float t);

enum class LoopType { Restart, Yoyo, Incremental };
enum class RotateMode { Fast, FastBeyond360 };  // Fast: the shorter way round on each axis
enum class PathSpace { World, Local };

// A handle to a tween or a sequence. Setters apply before the tween starts (the frame
// after it is made, or when its sequence reaches it); calls on a dead tween do nothing.
class Tween {
 public:
  Tween() = default;

  Tween& ease(Ease e);                           // OutQuad unless set
  Tween& delay(Seconds d);
  Tween& loops(int count, LoopType type = LoopType::Restart);  // -1: without end
  Tween& relative(bool on = true);               // the end value is an offset from the start
  Tween& unscaled(bool on = true);               // runs on real time, whatever the time scale
  Tween& on_complete(std::function<void()> fn);
  Tween& on_update(std::function<void()> fn);

  // Sequences only: steps run one after another; join runs with the previous step.
  Tween& append(Tween t);
  Tween& join(Tween t);
  Tween& append_interval(Seconds d);
  Tween& append_callback(std::function<void()> fn);

  // Stops it; with complete, first jumps to the end value and runs on_complete.
  void kill(bool complete = false);
  void complete() { kill(true); }
  bool active() const;
  std::uint64_t id() const { return id_; }
  // co_await handle.wait(): resumes on the frame check after the tween ended.
  WaitAwaiter wait() const;

 private:
  friend struct TweenAccess;
  explicit Tween(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

namespace tween {

Tween move(GameObject* target, Vec3 to, Seconds duration);        // world position
Tween move_local(GameObject* target, Vec3 to, Seconds duration);  // local position
Tween rotate(GameObject* target, Vec3 euler, Seconds duration, RotateMode mode = RotateMode::Fast);
Tween scale(GameObject* target, Vec3 to, Seconds duration);
Tween scale(GameObject* target, float to, Seconds duration);
// Calls setter with the value each frame; dies with owner when one is given.
Tween value(float from, float to, Seconds duration, std::function<void(float)> setter, GameObject* owner = nullptr);
// From the current position through the points, at an even speed along the polyline.
Tween path(GameObject* target, std::vector<Vec3> points, Seconds duration, PathSpace space = PathSpace::World);
// Shakes the scale around its start by punch, dying away, and ends on the start scale.
Tween punch_scale(GameObject* target, Vec3 punch, Seconds duration = Seconds(0.5), int vibrato = 10,
                  float elasticity = 1);
Tween delayed_call(Seconds delay, std::function<void()> fn, GameObject* owner = nullptr);
Tween sequence(GameObject* owner = nullptr);

// Kills every tween on the target; returns how many.
int kill(GameObject* target, bool complete = false);
void kill_all(bool complete = false);
bool is_tweening(const GameObject* target);
std::size_t active_count();

}  // namespace tween
}  // namespace engine
