// The in-house plugin's sound shell: a looping background music on one source and short
// effects on another, obeying the stored music and sound settings; the settings panel and
// the in-game menu flip those settings through it. Scene component; main thread.
#pragma once
#include <cstdint>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/weak.h"

namespace MarloPlugin {

class UtilitySound : public engine::Component {
 public:
  // A clip with the number of its plays now running. Kept on the scene object, so it
  // outlives every play of it.
  struct Sound {
    const engine::AudioClip* clip = nullptr;
    std::int32_t simultaneousPlayCount = 0;
  };

  static inline engine::Weak<UtilitySound> Instance;  // the one that woke last

  bool ismusic = false;  // whether this instance starts the background music
  std::int32_t maxSimultaneousSounds = 10;
  Sound Background;
  Sound ButtonSound;
  Sound addbet, addchip, VSsound, TigerRoar, DragonRoar, Cardflip;
  engine::Weak<engine::AudioSource> AudioSource;       // music
  engine::Weak<engine::AudioSource> OtherAudioSource;  // effects and the clock

  void Awake() override { Instance = this; }
  void Start() override;

  // Nothing when the music source already holds a clip of that name.
  void PlayMusic(Sound& music, bool loop);
  // Only while the sound setting is on: one play of the clip, on top of what plays, unless
  // maxSimultaneousSounds plays of it are running; with autoScaleVolume the n-th overlapping
  // play gets maxVolumeScale / n. A play counts as running for 0.7 of the clip's length.
  void PlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale);
  void PlayClockSound(Sound& sound, bool isLoop);  // on the effects source, while sound is on
  void StopClockSound();
  void ToggleSound();
  void ToggleMusic();  // the stored mute flag flips; the music mutes, or unmutes and plays
  void ToggleVibration();
  void SetVolume(float highvol);  // both sources

  void addbetsound() { PlaySound(addbet, true, 1); }
  void addchipsound() { PlaySound(addchip, true, 1); }
  void VSsoundbtn() { PlaySound(VSsound, true, 1); }
  void TigerRoarsound() { PlaySound(TigerRoar, true, 1); }
  void DragonRoarsound() { PlaySound(DragonRoar, true, 1); }
  void Cardflipsound() { PlaySound(Cardflip, true, 1); }
  void ButtonClickSound() {}  // the buttons' click plays nothing
  void SetMixer(bool /*isSet*/) {}

 private:
  void SetMusic(bool isMuted);
  engine::Routine CRPlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale);
};

}  // namespace MarloPlugin
