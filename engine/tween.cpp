/*
 * Drives tweens from one registry: the makers put a Data record in it and hand back a Tween that
 * carries only the record's id. A hook in the Systems phase calls advance_all, which advances the
 * records outside a sequence, while a sequence passes its frame time on to its own steps. A record
 * captures its start value once its delay has run out, then turns elapsed time into a cycle, an
 * eased progress and a value on the target. Ended and killed records are only marked dead, and
 * advance_all erases them after its loop. A new world generation empties the registry on the next
 * access.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <unordered_map>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

float ease_value(Ease e, float t) {
  constexpr float pi = std::numbers::pi_v<float>;
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  constexpr float c4 = 2 * pi / 3, c5 = 2 * pi / 4.5f;
  auto out_bounce = [](float x) {
    // n1 is d1 squared, so the first parabola reaches exactly 1 at x = 1 / d1. Each later piece is
    // shifted to its own low point, at 0.75, 0.9375 and 0.984375, and meets its neighbours at 1,
    // so the curve has no jumps.
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (x < 1 / d1) return n1 * x * x;
    if (x < 2 / d1) { x -= 1.5f / d1; return n1 * x * x + 0.75f; }
    if (x < 2.5f / d1) { x -= 2.25f / d1; return n1 * x * x + 0.9375f; }
    x -= 2.625f / d1;
    return n1 * x * x + 0.984375f;
  };
  // Pinning the ends makes them exact where the formula is not: InExpo would give 2^-10, about
  // 0.001, at t = 0. Only the ends are bound to 0 and 1; in between, the Back and Elastic curves
  // leave that range.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * pi / 2);
    case Ease::OutSine: return std::sin(t * pi / 2);
    case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The InOut curves join two mirrored halves at 0.5. Here t = 0.25 gives 2 * 0.0625 = 0.125,
    // and t = 0.75 gives 1 - 0.5^2 / 2 = 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    // Overshoots before it settles: t = 0.5 gives 1 - 0.338 + 0.425, about 1.088, so a move runs
    // past its end value and comes back.
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::InElastic: return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    case Ease::InBounce: return 1 - out_bounce(1 - t);
    case Ease::OutBounce: return out_bounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - out_bounce(1 - 2 * t)) / 2 : (1 + out_bounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enumerators, which then runs as linear.
  return t;
}

namespace {

// Call is a callback step without length. Interval is a wait, and delayed_call uses it too.
// Neither writes to an object.
enum class Kind { Move, MoveLocal, Rotate, Scale, Value, Path, Punch, Call, Interval, Sequence };

// One tween or sequence. Value uses only the x of from and to, and Punch reads to as the swing
// added to the start scale, not as an end value.
struct Data {
  std::uint64_t id = 0;
  Kind kind = Kind::Value;
  Weak<GameObject> target;
  // Tells a target that has since gone, which ends the tween, from one that was never given, which
  // does not.
  bool has_target = false;
  Vec3 from, to;
  Vec3 exact_end;  // a Fast rotation ends on the angles asked for, not the unwrapped ones
  bool has_exact_end = false;
  std::function<void(float)> setter;
  std::vector<Vec3> points;    // path, after the start position
  std::vector<float> lengths;  // cumulative from the start, one more than points
  PathSpace space = PathSpace::World;
  RotateMode rotate_mode = RotateMode::Fast;
  int vibrato = 10;
  float elasticity = 1;
  double duration = 0;
  double delay_left = 0;
  double elapsed = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;
  LoopType loop_type = LoopType::Restart;
  bool relative = false;
  bool unscaled = false;
  bool started = false;
  bool dead = false;
  // Set when a sequence takes the tween as a step. From then on advance_all passes over it and the
  // sequence advances it.
  bool in_sequence = false;
  std::function<void()> on_complete, on_update;
  std::vector<std::vector<std::uint64_t>> groups;  // sequence steps
  std::size_t group = 0;
};

// list owns the records and by_id points into them, so a record has to leave both together. Ids
// count up from 1 and are not reset with the world, so an old handle cannot match a later tween; 0
// is the id of an empty handle.
struct Registry {
  std::vector<std::unique_ptr<Data>> list;
  std::unordered_map<std::uint64_t, Data*> by_id;
  std::uint64_t next_id = 0;
  std::uint64_t generation = 0;
  bool hooked = false;
};

Registry& reg() {
  static Registry r;
  return r;
}

void advance_all();

// Called before each lookup or walk through the registry, so tweens of an earlier world are
// dropped before their targets can be used in the new one.
void forget_earlier_world(Registry& r) {
  if (r.generation == world().generation()) return;
  r.generation = world().generation();
  r.list.clear();
  r.by_id.clear();
}

// Null for a dead record as well as for an unknown id, so a handle goes inactive the moment its
// tween ends, even though the record stays in the list until the sweep.
Data* find(std::uint64_t id) {
  Registry& r = reg();
  forget_earlier_world(r);
  auto it = r.by_id.find(id);
  return it == r.by_id.end() || it->second->dead ? nullptr : it->second;
}

// Registers a record that will run by itself unless append or join takes it. The pointer holds
// until the record is swept or the world changes; growth of the list does not move it, because
// each record has its own allocation.
Data* make(Kind kind, GameObject* target, Seconds duration) {
  Registry& r = reg();
  forget_earlier_world(r);
  if (!r.hooked) {
    r.hooked = true;
    world().add_hook(FramePhase::Systems, [] { advance_all(); });
  }
  auto d = std::make_unique<Data>();
  d->id = ++r.next_id;
  d->kind = kind;
  d->target = target;
  d->has_target = target != nullptr;
  // A negative duration becomes 0, which advance treats as ending on its first step.
  d->duration = std::max(0.0, duration.count());
  Data* raw = d.get();
  r.by_id[raw->id] = raw;
  r.list.push_back(std::move(d));
  return raw;
}

Vec3 lerp(Vec3 a, Vec3 b, float k) { return a + (b - a) * k; }
float length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Moves the target angle by whole turns until it lies within 180 degrees of the start. From 350 to
// 10, fmod gives -340, which becomes 20, so the result is 370 and the object turns 20 degrees
// forward instead of 340 back.
float wrap_near(float to, float from) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return from + d;
}

// Has to read the same property that apply writes for the kind, or the tween would jump on its
// first frame.
Vec3 current_of(const Data& t, GameObject* o) {
  switch (t.kind) {
    case Kind::Move: return o->world_position();
    case Kind::Path: return t.space == PathSpace::World ? o->world_position() : o->rect().position;
    case Kind::MoveLocal: return o->rect().position;
    case Kind::Rotate: return o->rect().euler;
    case Kind::Scale:
    case Kind::Punch: return o->rect().scale;
    default: return {};
  }
}

// Point i of a path: 0 is where it started, then the points given.
Vec3 path_at(const Data& t, std::size_t i) { return i == 0 ? t.from : t.points[i - 1]; }

// Captures the start value; false when the target is gone.
bool start(Data& t) {
  t.started = true;
  GameObject* o = t.target.get();
  if (t.has_target && !o) return false;
  if (o) t.from = current_of(t, o);
  // Turns an offset into an absolute end. This can only happen here, because the start value is
  // not known earlier.
  if (t.relative && t.kind != Kind::Value && t.kind != Kind::Path && t.kind != Kind::Punch) t.to = t.from + t.to;
  // A relative rotation keeps its full offset, and FastBeyond360 keeps its angles, so 720 from 0
  // makes two whole turns.
  if (t.kind == Kind::Rotate && t.rotate_mode == RotateMode::Fast && !t.relative) {
    t.exact_end = t.to;
    t.has_exact_end = true;
    t.to = {wrap_near(t.to.x, t.from.x), wrap_near(t.to.y, t.from.y), wrap_near(t.to.z, t.from.z)};
  }
  if (t.kind == Kind::Path) {
    // Running distances along the polyline: a start at 0 with segments of 3 and 4 gives 0, 3, 7.
    t.lengths.assign(t.points.size() + 1, 0);
    for (std::size_t i = 1; i < t.lengths.size(); ++i)
      t.lengths[i] = t.lengths[i - 1] + length(path_at(t, i) - path_at(t, i - 1));
  }
  return true;
}

// Finds the point at share k of the whole length. With lengths 0, 3, 7 and k = 0.5 the distance is
// 3.5, which falls in the second segment at (3.5 - 3) / 4 = 0.125. An ease that overshoots is held
// at the ends of the line by the clamp.
Vec3 path_point(const Data& t, float k) {
  const std::size_t n = t.lengths.size();  // the start, then every point
  // When all points coincide the total is 0 and there is nothing to divide by. points.back()
  // relies on path() refusing an empty list.
  if (n < 2 || t.lengths.back() <= 0) return t.points.back();
  const float at = t.lengths.back() * k;
  std::size_t i = 1;
  while (i + 1 < n && t.lengths[i] < at) ++i;
  const float seg = t.lengths[i] - t.lengths[i - 1];
  const float f = seg > 0 ? (at - t.lengths[i - 1]) / seg : 1;
  return lerp(path_at(t, i - 1), path_at(t, i), std::clamp(f, 0.0f, 1.0f));
}

float punch_curve(const Data& t, float p) {
  if (p <= 0 || p >= 1) return 0;
  const float s = std::sin(p * std::numbers::pi_v<float> * static_cast<float>(std::max(1, t.vibrato)));
  return (1 - p) * (s < 0 ? s * t.elasticity : s);
}

// Puts the tween at eased progress k (linear progress p for the punch); cycle counts
// finished loops for incremental loops.
void apply(Data& t, float k, float p, double cycle) {
  GameObject* o = t.target.get();
  // Each finished loop moves the range on by its own length: from 0 to 10 in cycle 2 at k = 0.5
  // gives 5 + 20 = 25.
  const Vec3 shift = t.loop_type == LoopType::Incremental ? (t.to - t.from) * static_cast<float>(cycle) : Vec3{};
  switch (t.kind) {
    case Kind::Move: o->set_world_position(lerp(t.from, t.to, k) + shift); break;
    case Kind::MoveLocal: o->rect().position = lerp(t.from, t.to, k) + shift; break;
    case Kind::Rotate: o->rect().euler = lerp(t.from, t.to, k) + shift; break;
    case Kind::Scale: o->rect().scale = lerp(t.from, t.to, k) + shift; break;
    // Uses the linear progress p, so the chosen ease has no effect on a punch.
    case Kind::Punch: o->rect().scale = t.from + t.to * punch_curve(t, p); break;
    case Kind::Path:
      if (t.space == PathSpace::World) o->set_world_position(path_point(t, k));
      else o->rect().position = path_point(t, k);
      break;
    case Kind::Value: {
      const float span = t.to.x - t.from.x;
      const float v = t.from.x + span * k + span * static_cast<float>(t.loop_type == LoopType::Incremental ? cycle : 0);
      if (t.setter) t.setter(v);
      break;
    }
    case Kind::Call:
    case Kind::Interval:
    case Kind::Sequence: break;
  }
}

void finish(Data& t) {
  // Marked dead before the callback, so that active() is already false inside it and a kill from
  // there does nothing. Moving the function out also lets its captures go once it has run.
  t.dead = true;
  if (t.on_complete) {
    auto fn = std::move(t.on_complete);
    guarded("tween on_complete", fn);
  }
}

void apply_end(Data& t) {
  // An even number of yoyo loops finishes on the way back, so the tween ends on its start value.
  const bool back = t.loop_type == LoopType::Yoyo && t.loops > 0 && t.loops % 2 == 0;
  // The last cycle counts from 0: three incremental loops end in cycle 2 at k = 1, three spans
  // from the start.
  const double cycles = t.loop_type == LoopType::Incremental && t.loops > 1 ? t.loops - 1 : 0;
  if (t.kind == Kind::Punch) apply(t, 0, 1, 0);
  else apply(t, back ? 0.0f : 1.0f, 1, cycles);
  // Replaces the unwrapped angle with the one asked for, such as 370 with 10, which looks the same
  // but reads back as expected.
  if (t.has_exact_end && !back && t.loop_type != LoopType::Incremental)
    if (GameObject* o = t.target.get()) o->rect().euler = t.exact_end;
  if (t.on_update) guarded("tween on_update", t.on_update);
}

double advance(Data& t, double dt);

// Runs a sequence's steps; returns the time left over when the last step ended, else -1.
double advance_sequence(Data& s, double dt) {
  while (s.group < s.groups.size()) {
    double left = std::numeric_limits<double>::max();
    bool done = true;
    for (auto id : s.groups[s.group]) {
      auto it = reg().by_id.find(id);
      if (it == reg().by_id.end() || it->second->dead) {
        // A step that ended earlier, or was killed, used none of this frame's time.
        left = std::min(left, dt);
        continue;
      }
      const double l = advance(*it->second, dt);
      // The group lasts as long as its longest step, so the smallest remainder is what the next
      // group may use.
      if (l < 0) done = false;
      else left = std::min(left, l);
      if (s.dead) return -1;  // killed from a step's callback
    }
    if (!done) return -1;
    ++s.group;
    dt = left == std::numeric_limits<double>::max() ? dt : left;
  }
  return dt;
}

// Advances by dt; returns the time left over if it ended now (>= 0), else -1.
double advance(Data& t, double dt) {
  if (t.dead) return dt;
  if (t.has_target && !t.target) {
    t.dead = true;  // the target went: no end value, no callback
    return dt;
  }
  if (!t.started) {
    if (t.delay_left > dt) {
      t.delay_left -= dt;
      return -1;
    }
    // Only the part of the frame beyond the delay counts as running time.
    dt -= t.delay_left;
    t.delay_left = 0;
    if (!start(t)) {
      t.dead = true;
      return dt;
    }
    if (t.dead) return dt;
  }
  if (t.kind == Kind::Sequence) {
    const double left = advance_sequence(t, dt);
    // A sequence without steps finishes on its first advance, because there is no group to wait
    // for.
    if (left >= 0 && !t.dead) finish(t);
    return left;
  }
  t.elapsed += dt;
  // A negative count never reaches its total. A count of 0 gives a total of 0 and ends at once on
  // the end value.
  const double total = t.loops < 0 ? std::numeric_limits<double>::infinity() : t.loops * t.duration;
  // A hair's tolerance, so frames of 0.1 s summing to 0.9999999 s end a 1 s tween.
  if (t.duration <= 0 || t.elapsed >= total - 1e-9) {
    apply_end(t);
    // With no duration the whole frame is left over, and the endless total is kept out of the
    // subtraction.
    const double left = t.duration <= 0 ? dt : t.elapsed - total;
    finish(t);
    // The tolerance can leave this slightly below 0, which the caller would read as still running.
    return std::max(0.0, left);
  }
  // With duration 2 and elapsed 3.5, cycle is 1 and p is 0.75. Under Yoyo an odd cycle runs
  // backwards, so lp is 0.25 and the same ease curve is played in reverse.
  const double cycle = std::floor(t.elapsed / t.duration);
  const float p = static_cast<float>((t.elapsed - cycle * t.duration) / t.duration);
  const bool forward = t.loop_type != LoopType::Yoyo || static_cast<long long>(cycle) % 2 == 0;
  const float lp = forward ? p : 1 - p;
  apply(t, ease_value(t.ease, lp), lp, cycle);
  if (t.on_update) guarded("tween on_update", t.on_update);
  return -1;
}

void kill_one(Data& t, bool complete);

// Ends the tween now, skipping any delay still left. An unstarted tween is started first, because
// the end can depend on the start value, as for relative and yoyo tweens.
void complete_now(Data& t) {
  if (t.dead) return;
  if (t.has_target && !t.target) {
    t.dead = true;
    return;
  }
  if (!t.started && !start(t)) {
    t.dead = true;
    return;
  }
  if (t.kind == Kind::Sequence) {
    // Completes the remaining steps in order before the sequence's own on_complete. Steps already
    // dead are passed over by kill_one, so their callbacks do not run again.
    for (; t.group < t.groups.size(); ++t.group)
      for (auto id : t.groups[t.group])
        if (auto it = reg().by_id.find(id); it != reg().by_id.end()) kill_one(*it->second, true);
  } else if (t.kind != Kind::Call && t.kind != Kind::Interval) {
    apply_end(t);
  }
  finish(t);
}

void kill_one(Data& t, bool complete) {
  if (t.dead) return;
  if (complete) {
    complete_now(t);
    return;
  }
  t.dead = true;
  // Steps are passed over by advance_all, so without this they would stay in the list after their
  // sequence stopped.
  if (t.kind == Kind::Sequence)
    for (auto& g : t.groups)
      for (auto id : g)
        if (auto it = reg().by_id.find(id); it != reg().by_id.end()) kill_one(*it->second, false);
}

void advance_all() {
  Registry& r = reg();
  forget_earlier_world(r);
  // The loop goes by index up to a fixed count because a callback may add records and make the
  // list reallocate.
  const std::size_t n = r.list.size();  // tweens made by a callback start next frame
  for (std::size_t i = 0; i < n; ++i) {
    Data& t = *r.list[i];
    if (t.dead || t.in_sequence) continue;
    advance(t, t.unscaled ? Time::unscaledDeltaTime : Time::deltaTime);
  }
  // A sequence that dies with its owner does not pass through kill_one, so its steps are marked
  // here, before the sweep removes the list of their ids.
  for (auto& d : r.list)
    if (d->dead && d->kind == Kind::Sequence)
      for (auto& g : d->groups)
        for (auto id : g)
          if (auto it = r.by_id.find(id); it != r.by_id.end()) it->second->dead = true;
  std::erase_if(r.list, [&](const std::unique_ptr<Data>& d) {
    if (!d->dead) return false;
    r.by_id.erase(d->id);
    return true;
  });
}

}  // namespace

// ---- handle ---------------------------------------------------------------

Tween& Tween::ease(Ease e) {
  if (Data* d = find(id_)) d->ease = e;
  return *this;
}
Tween& Tween::delay(Seconds s) {
  // Ignored once started, since start has already used up the delay; the same goes for relative.
  if (Data* d = find(id_); d && !d->started) d->delay_left = std::max(0.0, s.count());
  return *this;
}
Tween& Tween::loops(int count, LoopType type) {
  if (Data* d = find(id_)) {
    d->loops = count;
    d->loop_type = type;
  }
  return *this;
}
Tween& Tween::relative(bool on) {
  if (Data* d = find(id_); d && !d->started) d->relative = on;
  return *this;
}
Tween& Tween::unscaled(bool on) {
  // Only advance_all reads this flag. A step inside a sequence runs on the time its sequence hands
  // it.
  if (Data* d = find(id_)) d->unscaled = on;
  return *this;
}
Tween& Tween::on_complete(std::function<void()> fn) {
  if (Data* d = find(id_)) d->on_complete = std::move(fn);
  return *this;
}
Tween& Tween::on_update(std::function<void()> fn) {
  if (Data* d = find(id_)) d->on_update = std::move(fn);
  return *this;
}

// The step is already in the registry as a tween of its own; in_sequence is what hands it over. A
// started step is refused because its start value and elapsed time are already set.
Tween& Tween::append(Tween t) {
  Data* s = find(id_);
  Data* step = find(t.id_);
  if (!s || s->kind != Kind::Sequence || !step || step == s || step->in_sequence || step->started) {
    log_error("tween: a step can only be appended once, unstarted, to a sequence; it runs on its own");
    return *this;
  }
  step->in_sequence = true;
  s->groups.push_back({step->id});
  return *this;
}

// Without an earlier group to run beside, the step becomes the first group through append, which
// also logs the invalid cases.
Tween& Tween::join(Tween t) {
  Data* s = find(id_);
  Data* step = find(t.id_);
  if (s && s->kind == Kind::Sequence && !s->groups.empty() && step && step != s && !step->in_sequence &&
      !step->started) {
    step->in_sequence = true;
    s->groups.back().push_back(step->id);
    return *this;
  }
  return append(t);
}

Tween& Tween::append_interval(Seconds d) { return append(Tween(make(Kind::Interval, nullptr, d)->id)); }

Tween& Tween::append_callback(std::function<void()> fn) {
  Data* c = make(Kind::Call, nullptr, Seconds(0));
  c->on_complete = std::move(fn);
  return append(Tween(c->id));
}

void Tween::kill(bool complete) {
  if (Data* d = find(id_)) kill_one(*d, complete);
}

bool Tween::active() const { return find(id_) != nullptr; }

WaitAwaiter Tween::wait() const {
  // Captures the id, not the handle, so the handle may go away while the wait lasts. An empty
  // handle counts as ended.
  return wait_until([id = id_] { return find(id) == nullptr; });
}

struct TweenAccess {
  static Tween handle(Data* d) { return Tween(d->id); }
};

// ---- makers ---------------------------------------------------------------

namespace tween {

namespace {
// Stores only the end value; the start is read when the tween begins, so it picks up from wherever
// the object is by then. The empty handle returned without a target ignores later calls.
Tween to_target(Kind kind, GameObject* target, Vec3 to, Seconds duration) {
  if (!target) {
    log_error("tween: no target object; nothing moves");
    return {};
  }
  Data* d = make(kind, target, duration);
  d->to = to;
  return TweenAccess::handle(d);
}
}  // namespace

Tween move(GameObject* target, Vec3 to, Seconds duration) { return to_target(Kind::Move, target, to, duration); }
Tween move_local(GameObject* target, Vec3 to, Seconds duration) {
  return to_target(Kind::MoveLocal, target, to, duration);
}
Tween rotate(GameObject* target, Vec3 euler, Seconds duration, RotateMode mode) {
  Tween t = to_target(Kind::Rotate, target, euler, duration);
  if (Data* d = find(t.id())) d->rotate_mode = mode;
  return t;
}
Tween scale(GameObject* target, Vec3 to, Seconds duration) { return to_target(Kind::Scale, target, to, duration); }
Tween scale(GameObject* target, float to, Seconds duration) { return scale(target, Vec3{to, to, to}, duration); }

Tween value(float from, float to, Seconds duration, std::function<void(float)> setter, GameObject* owner) {
  Data* d = make(Kind::Value, owner, duration);
  d->from = {from, 0, 0};
  d->to = {to, 0, 0};
  d->setter = std::move(setter);
  return TweenAccess::handle(d);
}

Tween path(GameObject* target, std::vector<Vec3> points, Seconds duration, PathSpace space) {
  if (points.empty()) {
    log_error("tween: a path with no points; the object stays where it is");
    return {};
  }
  Tween t = to_target(Kind::Path, target, points.back(), duration);
  if (Data* d = find(t.id())) {
    d->points = std::move(points);
    d->space = space;
    // Keeps the speed even along the line; another ease set on the handle replaces it.
    d->ease = Ease::Linear;
  }
  return t;
}

Tween punch_scale(GameObject* target, Vec3 punch, Seconds duration, int vibrato, float elasticity) {
  Tween t = to_target(Kind::Punch, target, punch, duration);
  if (Data* d = find(t.id())) {
    d->vibrato = vibrato;
    d->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    d->ease = Ease::Linear;
  }
  return t;
}

// The whole wait sits in delay_left, and the interval itself has no length. If the owner goes
// first, fn is not run.
Tween delayed_call(Seconds delay, std::function<void()> fn, GameObject* owner) {
  Data* d = make(Kind::Interval, owner, Seconds(0));
  d->delay_left = std::max(0.0, delay.count());
  d->on_complete = std::move(fn);
  return TweenAccess::handle(d);
}

Tween sequence(GameObject* owner) { return TweenAccess::handle(make(Kind::Sequence, owner, Seconds(0))); }

int kill(GameObject* target, bool complete) {
  if (!target) return 0;
  Registry& r = reg();
  forget_earlier_world(r);
  // Ids are collected first because completing runs callbacks that can add tweens or end others.
  // The find below passes over those already ended, though they still count in the result.
  std::vector<std::uint64_t> ids;
  for (auto& d : r.list)
    if (!d->dead && d->has_target && d->target.get() == target) ids.push_back(d->id);
  for (auto id : ids)
    if (Data* d = find(id)) kill_one(*d, complete);
  return static_cast<int>(ids.size());
}

void kill_all(bool complete) {
  Registry& r = reg();
  forget_earlier_world(r);
  std::vector<std::uint64_t> ids;
  // Steps are left to their sequence, which completes them in order.
  for (auto& d : r.list)
    if (!d->dead && !d->in_sequence) ids.push_back(d->id);
  for (auto id : ids)
    if (Data* d = find(id)) kill_one(*d, complete);
}

// Also true for a tween still in its delay or waiting its turn in a sequence.
bool is_tweening(const GameObject* target) {
  Registry& r = reg();
  forget_earlier_world(r);
  for (auto& d : r.list)
    if (!d->dead && d->has_target && d->target.get() == target) return true;
  return false;
}

// Counts steps as well as their sequence, so a sequence with two pending steps adds three.
std::size_t active_count() {
  Registry& r = reg();
  forget_earlier_world(r);
  std::size_t n = 0;
  for (auto& d : r.list)
    if (!d->dead) ++n;
  return n;
}

}  // namespace tween
}  // namespace engine
