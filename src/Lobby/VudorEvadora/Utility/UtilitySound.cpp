#include "Lobby/VudorEvadora/Utility/UtilitySound.h"

#include "Lobby/VudorEvadora/Utility/UtilityModel.h"
#include "engine/log.h"

namespace MarloPlugin {

void UtilitySound::Start() {
  if (!ismusic) return;
  SetMusic(UtilityModel::GetMusic());
  PlayMusic(Background, true);
}

void UtilitySound::SetMusic(bool isMuted) {
  auto* src = AudioSource.get();
  if (!src) return;
  src->set_mute(isMuted);
  // At start the clip is set just after this: nothing to play yet.
  if (!isMuted && src->clip()) src->Play();
}

void UtilitySound::PlayMusic(Sound& music, bool loop) {
  auto* src = AudioSource.get();
  if (!src) return;
  if (src->clip() && music.clip && src->clip()->name == music.clip->name) return;
  src->set_clip(music.clip);
  src->set_loop(loop);
  src->Play();
}

void UtilitySound::PlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
  if (UtilityModel::GetSound()) StartCoroutine(CRPlaySound(sound, autoScaleVolume, maxVolumeScale));
}

engine::Routine UtilitySound::CRPlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
  // A sound without a clip has nothing to play, and must not hold a place in the count.
  if (!sound.clip) co_return;
  const std::int32_t n = sound.simultaneousPlayCount;
  if (n >= maxSimultaneousSounds) co_return;
  sound.simultaneousPlayCount = n + 1;
  // The place is given back however the play ends: a routine stopped with a hidden object
  // would otherwise keep it for good, and after ten such the effect would never play again.
  struct Release {
    engine::Weak<UtilitySound> owner;
    Sound* sound;
    ~Release() {
      if (owner) --sound->simultaneousPlayCount;
    }
  } release{engine::Weak<UtilitySound>(this), &sound};

  const float scale = autoScaleVolume ? maxVolumeScale / static_cast<float>(n + 1) : maxVolumeScale;
  engine::log_info("Sound Clip Name " + sound.clip->name);
  if (auto* src = OtherAudioSource.get()) src->PlayOneShot(sound.clip, scale);
  // Sources play on real time, so the count follows the sound, not the game clock.
  co_await engine::wait_realtime(sound.clip->length * 0.7);
}

void UtilitySound::PlayClockSound(Sound& sound, bool isLoop) {
  if (!UtilityModel::GetSound()) return;
  auto* src = OtherAudioSource.get();
  if (!src) return;
  src->set_loop(isLoop);
  src->set_clip(sound.clip);
  src->Play();
}

void UtilitySound::StopClockSound() {
  if (auto* src = OtherAudioSource.get()) src->Stop();
}

void UtilitySound::ToggleSound() { UtilityModel::SetSound(!UtilityModel::GetSound()); }

void UtilitySound::ToggleMusic() {
  const bool muted = !UtilityModel::GetMusic();
  UtilityModel::SetMusic(muted);
  SetMusic(muted);
}

void UtilitySound::ToggleVibration() { UtilityModel::SetVibration(!UtilityModel::GetVibration()); }

void UtilitySound::SetVolume(float highvol) {
  if (auto* src = AudioSource.get()) src->set_volume(highvol);
  if (auto* src = OtherAudioSource.get()) src->set_volume(highvol);
}

}  // namespace MarloPlugin
