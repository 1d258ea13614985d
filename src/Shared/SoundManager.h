// Plays clips looked up by name, with a background music and a countdown sound on sources
// of their own; switched off by a flag (Andar Bahar's side menu), not by the stored settings.
// Scene component; main thread.
#pragma once
#include <string_view>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/weak.h"

class SoundManager : public engine::Component {
 public:
  std::vector<const engine::AudioClip*> _audioClips;  // looked up by name
  const engine::AudioClip* backgroundMusic = nullptr;
  const engine::AudioClip* countdonwnMusic = nullptr;
  engine::Weak<engine::AudioSource> _audioSource;
  engine::Weak<engine::AudioSource> backgroundAudio;
  engine::Weak<engine::AudioSource> countdownAudio;
  static inline engine::Weak<SoundManager> instance;  // the one that woke last
  bool canPlaySound = false;                          // true from Start

  void Awake() override { instance = this; }
  void Start() override { canPlaySound = true; }

  void PlayBackgroundMusic();
  void PlayCountdown();
  void StopBackgroundMusic();
  // The clip of that name, else the first clip; nothing with no clips.
  void PlayClip(std::string_view clipName);  // nothing while canPlaySound is false
  void StopClip(std::string_view clipName);

 private:
  const engine::AudioClip* find(std::string_view clipName) const;
};
