/*
 * Mixes the engine's playing clips into one mono float stream for SDL's audio device. The calls
 * that start a clip append a voice, and SDL's callback adds the voices up on its own thread, so
 * both sides take the device lock around the voices and the per-source states. Sample buffers are
 * looked up or generated before the lock is taken, which keeps that work from holding up the
 * callback. Opening builds the object first, then the device, then hands over the device id and
 * only then starts playback.
 */
#include "engine/sdl/sound.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr int kRate = 22050;

struct Voice {
  const void* source;
  std::shared_ptr<const std::vector<float>> samples;
  std::size_t pos = 0;
  float volume = 1;
  bool loop = false;
  bool one_shot = false;
};

struct SourceState {
  bool muted = false;
  bool paused = false;
  float volume = 1;
};

class SdlSound final : public AudioOutput {
 public:
  SdlSound() = default;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;
  ~SdlSound() override {
    // A zero id means no device was handed over; the failed opening has then already quit the
    // audio subsystem itself.
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  void attach(SDL_AudioDeviceID device) { device_ = device; }

  void play(const void* source, const AudioClip& clip, float volume, bool loop, bool muted) override {
    auto samples = tone(clip, loop);
    Lock lock(device_);
    // A source plays one clip of its own: a new one replaces it; its one-shots go on.
    std::erase_if(voices_, [&](const Voice& v) { return v.source == source && !v.one_shot; });
    voices_.push_back({source, std::move(samples), 0, 1, loop, false});
    auto& s = sources_[source];
    s.muted = muted;
    s.paused = false;
    s.volume = volume;
  }
  void one_shot(const void* source, const AudioClip& clip, float volume, bool muted) override {
    auto samples = tone(clip, false);
    Lock lock(device_);
    // Relative to the source's volume, which scales everything the source plays.
    auto& s = sources_[source];
    s.muted = muted;
    // The mixer multiplies by the source's volume again, so it is divided out here: a shot at 0.4
    // on a source at 0.8 is stored as 0.5 and heard at 0.4. The clamp keeps a shot from exceeding
    // its source's volume, and a base of 1 avoids dividing by zero.
    const float base = s.volume > 0 ? s.volume : 1;
    voices_.push_back({source, std::move(samples), 0, std::clamp(volume / base, 0.f, 1.f), false, true});
  }
  void stop(const void* source) override {
    Lock lock(device_);
    std::erase_if(voices_, [&](const Voice& v) { return v.source == source; });
    sources_.erase(source);
  }
  void pause(const void* source, bool paused) override {
    Lock lock(device_);
    sources_[source].paused = paused;
  }
  void set_mute(const void* source, bool muted) override {
    Lock lock(device_);
    sources_[source].muted = muted;
  }
  void set_volume(const void* source, float volume) override {
    Lock lock(device_);
    sources_[source].volume = volume;
  }

  static void mix(void* self, Uint8* stream, int bytes) {
    static_cast<SdlSound*>(self)->mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
  }

 private:
  struct Lock {
    explicit Lock(SDL_AudioDeviceID d) : d_(d) { SDL_LockAudioDevice(d_); }
    ~Lock() { SDL_UnlockAudioDevice(d_); }
    SDL_AudioDeviceID d_;
  };

  // Tones are made on the main thread, once per clip and kind.
  std::shared_ptr<const std::vector<float>> tone(const AudioClip& clip, bool loop) {
    // The key is the clip's name and the loop flag, so two clips of one name share a buffer.
    auto& slot = tones_[{clip.name, loop}];
    if (!slot) slot = std::make_shared<const std::vector<float>>(stand_in_samples(clip, kRate, loop));
    return slot;
  }

  void mix(float* out, std::size_t n) {
    std::fill(out, out + n, 0.f);
    for (auto& v : voices_) {
      // Looked up with find, so the callback does not add states for unknown sources.
      const auto it = sources_.find(v.source);
      const SourceState s = it == sources_.end() ? SourceState{} : it->second;
      // A paused voice keeps its position. An empty buffer must be skipped, or a looping voice
      // would read its first sample from nothing.
      if (s.paused || v.samples->empty()) continue;
      // A muted voice still moves on, so it is heard further along once unmuted.
      const float gain = s.muted ? 0.f : s.volume * v.volume;
      const auto& data = *v.samples;
      for (std::size_t i = 0; i < n; ++i) {
        if (v.pos >= data.size()) {
          if (!v.loop) break;
          v.pos = 0;
        }
        out[i] += gain * data[v.pos++];
      }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.pos >= v.samples->size(); });
    for (std::size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
  }

  SDL_AudioDeviceID device_ = 0;
  std::vector<Voice> voices_;                      // guarded by the device lock
  std::map<const void*, SourceState> sources_;     // guarded by the device lock
  std::map<std::pair<std::string, bool>, std::shared_ptr<const std::vector<float>>> tones_;  // main thread
};

}  // namespace

std::unique_ptr<AudioOutput> open_sdl_sound(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &SdlSound::mix;
  // The object must exist before the device calls back into it.
  auto sound = std::make_unique<SdlSound>();
  want.userdata = sound.get();
  SDL_AudioSpec got{};
  // No changes are allowed, so SDL converts to the device's own format and the callback can count
  // on mono floats at kRate.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device == 0) {
    why = std::string("no audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  sound->attach(device);
  SDL_PauseAudioDevice(device, 0);
  return sound;
}

}  // namespace engine
