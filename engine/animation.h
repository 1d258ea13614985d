// Animation stand-ins on game time, advanced in the Systems phase: an animator state
// machine with parameters, transitions and clip events; a sprite flip-book on the object's
// Image; a skeletal-animation player with named animations and tracks. Main thread only.
#pragma once
#include <deque>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/signal.h"
#include "engine/time.h"

namespace engine {

class Image;

// One test of a transition on a parameter; triggers use If.
struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  std::string parameter;
  Mode mode = Mode::If;
  float threshold = 0;

  static AnimatorCondition when(std::string p) { return {std::move(p), Mode::If, 0}; }
  static AnimatorCondition when_not(std::string p) { return {std::move(p), Mode::IfNot, 0}; }
  static AnimatorCondition greater(std::string p, float v) { return {std::move(p), Mode::Greater, v}; }
  static AnimatorCondition less(std::string p, float v) { return {std::move(p), Mode::Less, v}; }
  static AnimatorCondition equals(std::string p, float v) { return {std::move(p), Mode::Equals, v}; }
  static AnimatorCondition not_equal(std::string p, float v) { return {std::move(p), Mode::NotEqual, v}; }
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  // Taken only once the state's normalized time reaches exit_time (1 = one clip length).
  bool has_exit_time = false;
  float exit_time = 1;
};

// States with clip lengths; the first state added is the default, entered on enable.
// A transition fires at most once per frame; triggers it tests are consumed.
class Animator : public Component {
 public:
  // Built by the scene builder.
  Animator& add_state(std::string name, Seconds length, bool loop = false, float speed = 1);
  Animator& add_transition(AnimatorTransition t);
  Animator& add_transition(std::string from, std::string to, std::vector<AnimatorCondition> conditions);
  // An animation event: fn runs when the state's clip passes time at (each loop).
  Animator& add_event(std::string_view state, Seconds at, std::function<void()> fn);
  void set_default_state(std::string_view state);

  void Play(std::string_view state, float normalized_time = 0);
  void SetBool(std::string_view p, bool v) { set_param(p, v ? 1.0f : 0.0f, false); }
  bool GetBool(std::string_view p) const { return param(p) != 0; }
  void SetTrigger(std::string_view p) { set_param(p, 1, true); }
  void ResetTrigger(std::string_view p) { set_param(p, 0, true); }
  void SetInteger(std::string_view p, int v) { set_param(p, static_cast<float>(v), false); }
  int GetInteger(std::string_view p) const { return static_cast<int>(param(p)); }
  void SetFloat(std::string_view p, float v) { set_param(p, v, false); }
  float GetFloat(std::string_view p) const { return param(p); }

  const std::string& current_state() const { return current_; }
  bool is_in(std::string_view state) const { return current_ == state; }
  // Clip time over clip length; goes past 1 as a clip loops or holds its end.
  float normalized_time() const;
  Seconds state_time() const { return Seconds(time_); }
  float speed() const { return speed_; }
  void set_speed(float s) { speed_ = s; }

  Signal<std::string> onStateEntered;

  void OnEnable() override;
  void OnDisable() override;
  ~Animator() override;
  void advance(double dt);  // called by the frame; tests may call it directly

 private:
  struct Event {
    double at;
    std::function<void()> fn;
  };
  struct State {
    double length = 0;
    bool loop = false;
    float speed = 1;
    std::vector<Event> events;
  };
  struct Param {
    float value = 0;
    bool trigger = false;
  };
  void enter(const std::string& state, double time);
  void set_param(std::string_view p, float v, bool trigger);
  float param(std::string_view p) const;
  bool holds(const AnimatorTransition& t) const;
  void fire_events(const State& s, double from, double to);
  bool try_transitions();

  std::map<std::string, State, std::less<>> states_;
  std::vector<AnimatorTransition> transitions_;
  std::map<std::string, Param, std::less<>> params_;
  std::string default_;
  std::string current_;
  double time_ = 0;
  float speed_ = 1;
  std::uint64_t entries_ = 0;  // counts state entries, so an event that changes state stops the rest
  bool just_entered_ = false;  // events at the entry time still fire on the first advance
};

// A flip-book: shows frames (sprite names) on an Image, fps frames per second.
class SpriteAnimation : public Component {
 public:
  SpriteAnimation() = default;
  SpriteAnimation(std::vector<std::string> frames, float fps, bool loop = true)
      : frames_(std::move(frames)), fps_(fps), loop_(loop) {}

  void set_frames(std::vector<std::string> frames) { frames_ = std::move(frames); }
  const std::vector<std::string>& frames() const { return frames_; }
  void set_fps(float fps) { fps_ = fps; }
  void set_loop(bool on) { loop_ = on; }
  void set_play_on_enable(bool on) { play_on_enable_ = on; }
  void set_image(Image* img);  // default: the Image on this object

  void play();  // from the first frame
  void stop();  // keeps the frame it shows
  bool is_playing() const { return playing_; }
  int frame() const { return frame_; }
  Signal<> on_finished;  // a non-looping book reached its end

  void OnEnable() override;
  void OnDisable() override;
  ~SpriteAnimation() override;
  void advance(double dt);

 private:
  Image* image() const;
  void show(int frame);
  std::vector<std::string> frames_;
  float fps_ = 12;
  bool loop_ = true;
  bool play_on_enable_ = false;
  bool playing_ = false;
  int frame_ = -1;
  double elapsed_ = 0;
  Weak<Image> image_;
};

// A skeletal-animation player: animations by name with their durations, on tracks.
class SkeletonAnimation : public Component {
 public:
  SkeletonAnimation& add_animation_data(std::string name, Seconds duration);
  bool has_animation(std::string_view name) const { return durations_.contains(name); }

  // Replaces what the track plays; false (and a log line) for an unknown name.
  bool SetAnimation(int track, std::string_view name, bool loop);
  // Queues after the track's current entry: delay <= 0 counts from its end, > 0 from its start.
  bool AddAnimation(int track, std::string_view name, bool loop, Seconds delay = Seconds(0));
  void ClearTrack(int track);
  void ClearTracks();
  std::string current_animation(int track = 0) const;
  bool current_loop(int track = 0) const;
  Seconds track_time(int track = 0) const;
  float time_scale = 1;

  Signal<int, std::string> Start;     // track, animation: an entry began
  Signal<int, std::string> Complete;  // track, animation: an entry reached its end (each loop)

  void OnEnable() override;
  void OnDisable() override;
  ~SkeletonAnimation() override;
  void advance(double dt);

 private:
  struct Entry {
    std::string name;
    bool loop = false;
    double duration = 0;
    double time = 0;
    double delay = 0;
  };
  struct Track {
    bool has_current = false;
    Entry current;
    std::deque<Entry> queue;
  };
  Track& track(int index);
  void begin(int index, Entry e);
  std::map<std::string, double, std::less<>> durations_;
  std::vector<Track> tracks_;
};

}  // namespace engine
