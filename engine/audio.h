// Audio stand-in: clips by name with their lengths, sources on scene objects, and a
// backend that records every play, which tests and a front end read. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/time.h"

namespace engine {

struct AudioClip {
  std::string name;
  Seconds length{0};
};

// Registers a clip (or updates its length); the pointer stays valid for the program's life.
const AudioClip* audio_clip(std::string name, Seconds length);
const AudioClip* find_audio_clip(std::string_view name);  // null when not registered

struct PlayRecord {
  std::string clip;
  float volume = 1;  // the source volume, times the scale of a one-shot
  bool one_shot = false;
  bool loop = false;
  bool muted = false;
  Seconds at{0};  // real time since start
  std::string source;  // name of the source's object
};

// What the sources played, in order; a world reset starts a fresh record.
class AudioBackend {
 public:
  static AudioBackend& get();
  void record(PlayRecord r);
  const std::vector<PlayRecord>& recorded();
  void clear() { records_.clear(); }

 private:
  void forget_earlier_world();
  std::vector<PlayRecord> records_;
  std::uint64_t generation_ = 0;
};
inline AudioBackend& audio_backend() { return AudioBackend::get(); }

// Where sources are heard: the window's sound device. Without one they only record.
// Each call names the source, so a source's clip, its one-shots and its mute go together.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void play(const void* source, const AudioClip& clip, float volume, bool loop, bool muted) = 0;
  virtual void one_shot(const void* source, const AudioClip& clip, float volume, bool muted) = 0;
  virtual void stop(const void* source) = 0;  // its clip and its one-shots
  virtual void pause(const void* source, bool paused) = 0;
  virtual void set_mute(const void* source, bool muted) = 0;
  virtual void set_volume(const void* source, float volume) = 0;
};
void set_audio_output(AudioOutput* output);  // null: silent
AudioOutput* audio_output();

// The stand-in sound of a clip, mono at `rate` samples a second: each clip name has a tone
// of its own; a one-shot is a short note (at most the clip's length), a loop a soft phrase
// that repeats without a click.
std::vector<float> stand_in_samples(const AudioClip& clip, int rate, bool loop);

// Plays on real time (the time scale does not slow sound); hiding its object stops it.
class AudioSource : public Component {
 public:
  const AudioClip* clip() const { return clip_; }
  void set_clip(const AudioClip* c) { clip_ = c; }
  bool loop() const { return loop_; }
  void set_loop(bool on) { loop_ = on; }
  bool mute() const { return mute_; }
  void set_mute(bool on);
  float volume() const { return volume_; }
  void set_volume(float v);
  float pitch() const { return pitch_; }
  void set_pitch(float p) { pitch_ = p; }
  void set_play_on_awake(bool on) { play_on_awake_ = on; }

  void Play();  // from the start of the clip
  void Stop();  // the clip and every one-shot
  void Pause();
  void UnPause();
  // Plays a clip once on top of whatever plays; the source's clip is unchanged.
  void PlayOneShot(const AudioClip* c, float volume_scale = 1);
  bool isPlaying() const;
  Seconds time() const;  // position in the clip

  void OnEnable() override;
  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }

 private:
  double now() const;
  double span(const AudioClip* c) const;
  const AudioClip* clip_ = nullptr;
  bool loop_ = false;
  bool mute_ = false;
  float volume_ = 1;
  float pitch_ = 1;
  bool play_on_awake_ = false;
  bool playing_ = false;
  bool paused_ = false;
  double started_ = 0;
  double paused_at_ = 0;  // position when paused
  double one_shots_end_ = -1;
};

}  // namespace engine
