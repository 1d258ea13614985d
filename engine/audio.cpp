#include "engine/audio.h"

#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

namespace {
std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& clips() {
  static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> c;
  return c;
}
}  // namespace

const AudioClip* audio_clip(std::string name, Seconds length) {
  auto& all = clips();
  auto it = all.find(name);
  if (it == all.end()) it = all.emplace(name, std::make_unique<AudioClip>(AudioClip{name, length})).first;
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

// ---- source ---------------------------------------------------------------

double AudioSource::now() const { return Time::realtimeSinceStartup; }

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
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  one_shots_end_ = -1;
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_at_ = now() - started_;
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  started_ = now() - paused_at_;
}

void AudioSource::PlayOneShot(const AudioClip* c, float volume_scale) {
  if (!c) {
    log_error("AudioSource on '" + name() + "': PlayOneShot without a clip; nothing plays");
    return;
  }
  if (!isActiveAndEnabled()) return;
  one_shots_end_ = std::max(one_shots_end_, now() + span(c));
  audio_backend().record({c->name, volume_ * volume_scale, true, false, mute_, Seconds(now()), name()});
}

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
  return Seconds(loop_ ? std::fmod(pos, len) : std::min(pos, len));
}

void AudioSource::OnEnable() {
  if (play_on_awake_ && clip_) Play();
}

}  // namespace engine
