/*
 * Keeps named clips and tracks what each source plays from real-time timestamps, with or without a
 * sound device. A play goes into the backend's record and, if an output is set, on to that output.
 * A source works out whether it is playing, and where in the clip it is, from its start time, the
 * clip length and the pitch, without a per-frame step. The record empties itself when the world
 * generation changes, and stand_in_samples makes a tone from a clip's name.
 */
#include "engine/audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

namespace {
// Nothing erases an entry, so the clip pointers handed out stay valid.
std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& clips() {
  static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> c;
  return c;
}
}  // namespace

const AudioClip* audio_clip(std::string name, Seconds length) {
  auto& all = clips();
  auto it = all.find(name);
  if (it == all.end()) it = all.emplace(name, std::make_unique<AudioClip>(AudioClip{name, length})).first;
  // Sources share the clip object, so a new length reaches those already holding it.
  it->second->length = length < Seconds(0) ? Seconds(0) : length;
  return it->second.get();
}

const AudioClip* find_audio_clip(std::string_view name) {
  auto it = clips().find(name);
  return it == clips().end() ? nullptr : it->second.get();
}

// ---- backend --------------------------------------------------------------

AudioBackend& AudioBackend::get() {
  static AudioBackend b;
  return b;
}

void AudioBackend::forget_earlier_world() {
  if (generation_ == world().generation()) return;
  generation_ = world().generation();
  records_.clear();
}

void AudioBackend::record(PlayRecord r) {
  forget_earlier_world();
  records_.push_back(std::move(r));
}

const std::vector<PlayRecord>& AudioBackend::recorded() {
  forget_earlier_world();
  return records_;
}

// ---- output ---------------------------------------------------------------

namespace {
AudioOutput*& output_slot() {
  static AudioOutput* o = nullptr;
  return o;
}
}  // namespace

// The output is not owned here; set null before destroying it, since sources would still call it.
void set_audio_output(AudioOutput* output) { output_slot() = output; }
AudioOutput* audio_output() { return output_slot(); }

std::vector<float> stand_in_samples(const AudioClip& clip, int rate, bool loop) {
  // FNV-1a of the name picks the notes: the same clip always sounds the same.
  std::uint32_t h = 2166136261u;
  for (unsigned char c : clip.name) h = (h ^ c) * 16777619u;
  auto note = [](int semitones) { return 261.63 * std::pow(2.0, semitones / 12.0); };
  constexpr double kPi = 3.14159265358979323846;
  std::vector<float> out;
  if (rate <= 0) return out;
  if (!loop) {
    // A clip with no length counts as 0.15 s, and the note stays within 0.05 to 0.35 s: a 2 s clip
    // sounds for 0.35 s.
    const double len = std::clamp(clip.length.count() > 0 ? clip.length.count() : 0.15, 0.05, 0.35);
    const double f = note(static_cast<int>(h % 24));
    const auto n = static_cast<std::size_t>(len * rate);
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / rate;
      const double attack = std::min(1.0, t / 0.005);
      const double decay = std::exp(-5.0 * t / len);
      out[i] = static_cast<float>(0.25 * attack * decay * std::sin(2 * kPi * f * t));
    }
    return out;
  }
  // Four notes of half a second each; every note starts and ends at zero, so the phrase loops.
  constexpr double kNote = 0.5;
  const auto per = static_cast<std::size_t>(kNote * rate);
  out.resize(per * 4);
  for (int k = 0; k < 4; ++k) {
    // Each note shifts the hash 5 bits further before the modulo, so the four can differ.
    const double f = note(static_cast<int>((h >> (k * 5)) % 12));
    for (std::size_t i = 0; i < per; ++i) {
      const double t = static_cast<double>(i) / rate;
      const double env = std::sin(kPi * t / kNote);
      out[k * per + i] = static_cast<float>(0.08 * env * std::sin(2 * kPi * f * t));
    }
  }
  return out;
}

// ---- source ---------------------------------------------------------------

double AudioSource::now() const { return Time::realtimeSinceStartup; }

// Real seconds a clip lasts: 3 s at pitch 2 takes 1.5 s. At pitch 0 it never ends, and a negative
// pitch counts by its size.
double AudioSource::span(const AudioClip* c) const {
  if (!c) return 0;
  const double p = std::abs(pitch_);
  return p <= 0 ? std::numeric_limits<double>::infinity() : c->length.count() / p;
}

void AudioSource::Play() {
  if (!clip_) {
    log_error("AudioSource on '" + name() + "' has no clip; nothing plays");
    return;
  }
  if (!isActiveAndEnabled()) return;  // a hidden source makes no sound
  playing_ = true;
  paused_ = false;
  started_ = now();
  audio_backend().record({clip_->name, volume_, false, loop_, mute_, Seconds(now()), name()});
  if (auto* out = audio_output()) out->play(this, *clip_, volume_, loop_, mute_);
}

void AudioSource::set_mute(bool on) {
  if (mute_ == on) return;
  mute_ = on;
  if (auto* out = audio_output()) out->set_mute(this, on);
}

void AudioSource::set_volume(float v) {
  volume_ = v < 0 ? 0 : (v > 1 ? 1 : v);
  if (auto* out = audio_output()) out->set_volume(this, volume_);
}

void AudioSource::Stop() {
  // Read before the fields are cleared, so the output hears of a stop only if something was
  // started since the last one.
  const bool sounding = playing_ || one_shots_end_ >= 0;
  playing_ = false;
  paused_ = false;
  one_shots_end_ = -1;
  if (auto* out = audio_output(); out && sounding) out->stop(this);
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_at_ = now() - started_;
  paused_ = true;
  if (auto* out = audio_output()) out->pause(this, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // The start moves forward by the length of the pause: started at 10, paused at 13 and resumed at
  // 20 gives 17, so 3 s have still elapsed.
  started_ = now() - paused_at_;
  if (auto* out = audio_output()) out->pause(this, false);
}

void AudioSource::PlayOneShot(const AudioClip* c, float volume_scale) {
  if (!c) {
    log_error("AudioSource on '" + name() + "': PlayOneShot without a clip; nothing plays");
    return;
  }
  if (!isActiveAndEnabled()) return;
  // Only the latest end is kept, so overlapping one-shots count as playing until the last is over.
  one_shots_end_ = std::max(one_shots_end_, now() + span(c));
  audio_backend().record({c->name, volume_ * volume_scale, true, false, mute_, Seconds(now()), name()});
  if (auto* out = audio_output()) out->one_shot(this, *c, volume_ * volume_scale, mute_);
}

// playing_ stays true after a clip runs out, so the end is found from the elapsed time.
bool AudioSource::isPlaying() const {
  if (now() < one_shots_end_) return true;
  if (!playing_ || paused_ || !clip_) return false;
  return loop_ || now() - started_ < span(clip_);
}

Seconds AudioSource::time() const {
  if (!playing_ || !clip_) return Seconds(0);
  const double pos = (paused_ ? paused_at_ : now() - started_) * std::abs(pitch_);
  const double len = clip_->length.count();
  if (len <= 0) return Seconds(0);
  // After 5 s at pitch 1, a looping 2 s clip is at 1 s, while a single play stays at 2 s.
  return Seconds(loop_ ? std::fmod(pos, len) : std::min(pos, len));
}

void AudioSource::OnEnable() {
  if (play_on_awake_ && clip_) Play();
}

}  // namespace engine
