/*
 * Advances enabled animation players once per frame on game time. Each player puts itself on a
 * shared list when enabled and leaves it when disabled or destroyed; one world hook walks those
 * lists and calls advance with the frame's delta. An Animator moves its clip clock, fires the
 * events it passed and then tries transitions; a SpriteAnimation turns elapsed time into a frame
 * index; a SkeletonAnimation counts completions per track and starts queued entries. Listeners run
 * in the middle of these steps and may change the player, so Animator and SkeletonAnimation check
 * their state again afterwards.
 */
#include "engine/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace engine {

namespace {

// Enabled players, ticked once per frame in the Systems phase.
struct Players {
  std::vector<Animator*> animators;
  std::vector<SpriteAnimation*> books;
  std::vector<SkeletonAnimation*> skeletons;
  bool hooked = false;
};

Players& players() {
  static Players p;
  return p;
}

// Works from a copy of weak handles, because advance runs listeners that may enable, disable or
// destroy players and so change the list mid-loop. A player added to this list during the pass
// waits for the next frame.
template <class T>
void tick_all(const std::vector<T*>& list, double dt) {
  std::vector<Weak<T>> snapshot(list.begin(), list.end());
  for (auto& w : snapshot)
    if (T* p = w.get(); p && p->isActiveAndEnabled()) guarded("animation", [&] { p->advance(dt); });
}

void tick() {
  Players& p = players();
  const double dt = Time::deltaTime;
  if (!p.animators.empty()) tick_all(p.animators, dt);
  if (!p.books.empty()) tick_all(p.books, dt);
  if (!p.skeletons.empty()) tick_all(p.skeletons, dt);
}

template <class T>
void enlist(std::vector<T*>& list, T* item) {
  Players& p = players();
  // One hook serves all three lists; a hook per player would advance everything several times a
  // frame.
  if (!p.hooked) {
    p.hooked = true;
    world().add_hook(FramePhase::Systems, [] { tick(); });
  }
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void delist(std::vector<T*>& list, T* item) {
  std::erase(list, item);
}

constexpr double kEpsilon = 1e-9;

}  // namespace

// ---- Animator -------------------------------------------------------------

Animator& Animator::add_state(std::string name, Seconds length, bool loop, float speed) {
  State& s = states_[name];
  s.length = std::max(0.0, length.count());
  s.loop = loop;
  s.speed = speed;
  if (default_.empty()) default_ = name;
  // If states are added after OnEnable ran, it found no default, so the first one is entered here.
  if (current_.empty() && woken() && isActiveAndEnabled()) enter(default_, 0);
  return *this;
}

Animator& Animator::add_transition(AnimatorTransition t) {
  transitions_.push_back(std::move(t));
  return *this;
}

Animator& Animator::add_transition(std::string from, std::string to, std::vector<AnimatorCondition> conditions) {
  return add_transition(AnimatorTransition{std::move(from), std::move(to), std::move(conditions), false, 1});
}

Animator& Animator::add_event(std::string_view state, Seconds at, std::function<void()> fn) {
  auto it = states_.find(state);
  if (it == states_.end()) {
    log_error("Animator on '" + name() + "': no state '" + std::string(state) + "' for an event; the event is dropped");
    return *this;
  }
  auto& ev = it->second.events;
  ev.push_back({at.count(), std::move(fn)});
  // fire_events runs the list front to back, so it must stay in time order; events at the same
  // time keep the order they were added in.
  std::stable_sort(ev.begin(), ev.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
  return *this;
}

void Animator::set_default_state(std::string_view state) {
  if (states_.contains(state)) default_ = std::string(state);
}

void Animator::Play(std::string_view state, float normalized_time) {
  auto it = states_.find(state);
  if (it == states_.end()) {
    log_error("Animator on '" + name() + "': no state '" + std::string(state) + "'; it keeps playing '" + current_ +
              "'");
    return;
  }
  enter(it->first, normalized_time * it->second.length);
}

float Animator::normalized_time() const {
  auto it = states_.find(current_);
  if (it == states_.end() || it->second.length <= 0) return 0;
  return static_cast<float>(time_ / it->second.length);
}

// The fields are set before the signal, so a listener sees the new state and may enter another.
// The raised count tells a running fire_events or advance that its state was left.
void Animator::enter(const std::string& state, double time) {
  current_ = state;
  time_ = time;
  ++entries_;
  just_entered_ = true;
  onStateEntered.emit(state);
}

void Animator::set_param(std::string_view p, float v, bool trigger) {
  auto it = params_.find(p);
  if (it == params_.end()) it = params_.emplace(std::string(p), Param{}).first;
  it->second = {v, trigger};
}

float Animator::param(std::string_view p) const {
  auto it = params_.find(p);
  return it == params_.end() ? 0 : it->second.value;
}

// Every condition must hold, and an unset parameter reads as 0. A transition with neither
// conditions nor an exit time is refused, or it would fire every frame.
bool Animator::holds(const AnimatorTransition& t) const {
  if (t.has_exit_time && normalized_time() < t.exit_time) return false;
  for (const auto& c : t.conditions) {
    const float v = param(c.parameter);
    bool ok = false;
    switch (c.mode) {
      case AnimatorCondition::Mode::If: ok = v != 0; break;
      case AnimatorCondition::Mode::IfNot: ok = v == 0; break;
      case AnimatorCondition::Mode::Greater: ok = v > c.threshold; break;
      case AnimatorCondition::Mode::Less: ok = v < c.threshold; break;
      case AnimatorCondition::Mode::Equals: ok = v == c.threshold; break;
      case AnimatorCondition::Mode::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return !t.conditions.empty() || t.has_exit_time;
}

// Takes the first transition that holds, in the order added. Re-entry from any state needs a
// trigger, because a bool left on would restart the state every frame.
bool Animator::try_transitions() {
  auto consumes_trigger = [&](const AnimatorTransition& t) {
    return std::any_of(t.conditions.begin(), t.conditions.end(), [&](const AnimatorCondition& c) {
      auto it = params_.find(c.parameter);
      return it != params_.end() && it->second.trigger;
    });
  };
  auto take = [&](const AnimatorTransition& t) {
    // Triggers are cleared before the state is entered, so one set again by an onStateEntered
    // listener is kept.
    for (const auto& c : t.conditions)
      if (auto it = params_.find(c.parameter); it != params_.end() && it->second.trigger) it->second.value = 0;
    if (!states_.contains(t.to)) {
      log_error("Animator on '" + name() + "': transition to unknown state '" + t.to + "' is skipped");
      return;
    }
    enter(t.to, 0);
  };
  // From any state first; into the state it is in only when a trigger asks for it again.
  for (const auto& t : transitions_)
    if (t.from.empty() && holds(t) && (t.to != current_ || consumes_trigger(t))) {
      take(t);
      return true;
    }
  for (const auto& t : transitions_)
    if (!t.from.empty() && t.from == current_ && holds(t)) {
      take(t);
      return true;
    }
  return false;
}

// Fires events later than from and up to to, so one that falls on a frame boundary fires in one
// frame, not in both.
void Animator::fire_events(const State& s, double from, double to) {
  if (s.events.empty() || to <= from) return;
  const std::uint64_t entries = entries_;
  if (!s.loop || s.length <= 0) {
    for (const auto& e : s.events) {
      if (e.at > from && e.at <= to) guarded("animation event", e.fn);
      if (entries_ != entries) return;
    }
    return;
  }
  // Event times repeat every length. With length 1, a step from 0.9 to 2.1 covers loops 0 to 2,
  // and an event at 0.2 fires for 1.2 only. The clamp keeps a first step that begins just below 0
  // out of loop -1.
  const auto k0 = static_cast<long long>(std::floor(std::max(0.0, from) / s.length));
  const auto k1 = std::min(static_cast<long long>(std::floor(to / s.length)), k0 + 1000);
  for (long long k = k0; k <= k1; ++k)
    for (const auto& e : s.events) {
      const double at = static_cast<double>(k) * s.length + e.at;
      if (at > from && at <= to) guarded("animation event", e.fn);
      if (entries_ != entries) return;
    }
}

void Animator::advance(double dt) {
  auto it = states_.find(current_);
  if (it == states_.end()) return;
  const State& s = it->second;
  // The lower bound is exclusive, so the first step starts slightly early; otherwise an event at 0
  // would be missed. The flag is cleared before events run, as one of them may enter a state and
  // set it again.
  const double from = just_entered_ ? time_ - kEpsilon : time_;
  just_entered_ = false;
  time_ += dt * speed_ * s.speed;
  const std::uint64_t entries = entries_;
  fire_events(s, from, time_);
  // If an event entered a state, transitions wait for the next advance, so the new state gets to
  // play first.
  if (entries_ != entries) return;
  try_transitions();
}

void Animator::OnEnable() {
  enlist(players().animators, this);
  if (!default_.empty()) enter(default_, 0);
}
void Animator::OnDisable() { delist(players().animators, this); }
// The lists hold raw pointers, so destruction must remove this one even if OnDisable did not run.
Animator::~Animator() { delist(players().animators, this); }

// ---- SpriteAnimation ------------------------------------------------------

void SpriteAnimation::set_image(Image* img) { image_ = img; }

Image* SpriteAnimation::image() const {
  if (Image* img = image_.get()) return img;
  return gameObject() ? gameObject()->GetComponent<Image>() : nullptr;
}

void SpriteAnimation::show(int frame) {
  frame_ = frame;
  if (Image* img = image()) img->set_sprite(frames_[static_cast<std::size_t>(frame)]);
}

void SpriteAnimation::play() {
  if (frames_.empty() || fps_ <= 0) {
    log_error("SpriteAnimation on '" + name() + "' has no frames or no frame rate; it does not play");
    playing_ = false;
    return;
  }
  playing_ = true;
  elapsed_ = 0;
  show(0);
}

void SpriteAnimation::stop() { playing_ = false; }

void SpriteAnimation::advance(double dt) {
  if (!playing_ || frames_.empty()) return;
  elapsed_ += dt;
  const auto n = static_cast<long long>(frames_.size());
  // The frame comes from the total time, so a slow frame skips pictures instead of lagging. At 12
  // fps, 0.25 s gives 3; the epsilon stops a sum just under 3 from showing frame 2.
  auto index = static_cast<long long>(std::floor(elapsed_ * fps_ + kEpsilon));
  if (!loop_ && index >= n) {
    if (frame_ != n - 1) show(static_cast<int>(n - 1));
    // Cleared before the signal, so a listener can call play() again.
    playing_ = false;
    on_finished.emit();
    return;
  }
  index %= n;
  if (index != frame_) show(static_cast<int>(index));
}

void SpriteAnimation::OnEnable() {
  enlist(players().books, this);
  if (play_on_enable_) play();
}
void SpriteAnimation::OnDisable() { delist(players().books, this); }
SpriteAnimation::~SpriteAnimation() { delist(players().books, this); }

// ---- SkeletonAnimation ----------------------------------------------------

SkeletonAnimation& SkeletonAnimation::add_animation_data(std::string anim, Seconds duration) {
  durations_[std::move(anim)] = std::max(0.0, duration.count());
  return *this;
}

// A negative index means track 0. Growing the vector may move the tracks, so a reference from here
// must not be used after a call that can grow or clear it.
SkeletonAnimation::Track& SkeletonAnimation::track(int index) {
  const auto i = static_cast<std::size_t>(std::max(0, index));
  if (tracks_.size() <= i) tracks_.resize(i + 1);
  return tracks_[i];
}

void SkeletonAnimation::begin(int index, Entry e) {
  Track& t = track(index);
  t.current = std::move(e);
  t.has_current = true;
  const std::string started = t.current.name;
  Start.emit(index, started);
}

bool SkeletonAnimation::SetAnimation(int index, std::string_view anim, bool loop) {
  auto it = durations_.find(anim);
  if (it == durations_.end()) {
    log_error("SkeletonAnimation on '" + name() + "': no animation '" + std::string(anim) + "'; the track is unchanged");
    return false;
  }
  // Cleared before begin, so entries that a Start listener queues survive.
  track(index).queue.clear();
  begin(index, {it->first, loop, it->second, 0, 0});
  return true;
}

bool SkeletonAnimation::AddAnimation(int index, std::string_view anim, bool loop, Seconds delay) {
  auto it = durations_.find(anim);
  if (it == durations_.end()) {
    log_error("SkeletonAnimation on '" + name() + "': no animation '" + std::string(anim) + "'; nothing is queued");
    return false;
  }
  Track& t = track(index);
  if (!t.has_current) {
    begin(index, {it->first, loop, it->second, 0, 0});
    return true;
  }
  t.queue.push_back({it->first, loop, it->second, 0, delay.count()});
  return true;
}

void SkeletonAnimation::ClearTrack(int index) {
  Track& t = track(index);
  t.has_current = false;
  t.queue.clear();
}

void SkeletonAnimation::ClearTracks() { tracks_.clear(); }

std::string SkeletonAnimation::current_animation(int index) const {
  const auto i = static_cast<std::size_t>(std::max(0, index));
  return i < tracks_.size() && tracks_[i].has_current ? tracks_[i].current.name : std::string();
}

bool SkeletonAnimation::current_loop(int index) const {
  const auto i = static_cast<std::size_t>(std::max(0, index));
  return i < tracks_.size() && tracks_[i].has_current && tracks_[i].current.loop;
}

Seconds SkeletonAnimation::track_time(int index) const {
  const auto i = static_cast<std::size_t>(std::max(0, index));
  return Seconds(i < tracks_.size() && tracks_[i].has_current ? tracks_[i].current.time : 0);
}

void SkeletonAnimation::advance(double dt) {
  dt *= time_scale;
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    const int index = static_cast<int>(i);
    if (!tracks_[i].has_current) continue;
    Entry& c = tracks_[i].current;
    const double before = c.time;
    c.time += dt;
    const double after = c.time;
    const double d = c.duration;
    // Listeners can move or clear tracks_, which leaves c dangling, so the steps after the emits
    // use copies.
    const std::string anim = c.name;
    int completions = 0;
    // A loop counts the multiples of d it passed: with d 0.5, a step from 0.4 to 1.1 gives 2 - 0 =
    // 2. A single play completes only in the step that crosses d.
    if (d <= 0) completions = before == 0 && after >= 0 ? 1 : 0;
    else if (c.loop) completions = static_cast<int>(std::min(1000.0, std::floor(after / d) - std::floor(before / d)));
    else completions = before < d && after >= d ? 1 : 0;
    for (int k = 0; k < completions; ++k) Complete.emit(index, anim);
    // A listener may have replaced the entry or cleared the track.
    if (i >= tracks_.size() || !tracks_[i].has_current || tracks_[i].current.name != anim ||
        tracks_[i].current.time != after || tracks_[i].queue.empty())
      continue;
    Entry& next = tracks_[i].queue.front();
    // A positive delay counts from the current entry's start, any other from its end: with d 2, a
    // delay of -0.5 gives 1.5. A looping entry is also measured by its first pass.
    const double start_at = next.delay > 0 ? next.delay : d + next.delay;
    if (after < start_at) continue;
    Entry e = std::move(next);
    tracks_[i].queue.pop_front();
    // The overshoot carries over: at 1.6 s with a start due at 1.5 s, the entry begins at 0.1 s.
    e.time = after - start_at;
    begin(index, std::move(e));
  }
}

void SkeletonAnimation::OnEnable() { enlist(players().skeletons, this); }
void SkeletonAnimation::OnDisable() { delist(players().skeletons, this); }
SkeletonAnimation::~SkeletonAnimation() { delist(players().skeletons, this); }

}  // namespace engine
