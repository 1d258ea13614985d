/*
 * Named clips share _audioSource, so a new PlayClip replaces the clip set there, while the
 * background music and the countdown use their own sources and do not look at canPlaySound.
 */
#include "Shared/SoundManager.h"

void SoundManager::PlayBackgroundMusic() {
  if (auto* src = backgroundAudio.get()) {
    src->set_clip(backgroundMusic);
    src->Play();
  }
}

void SoundManager::PlayCountdown() {
  if (auto* src = countdownAudio.get()) {
    src->set_clip(countdonwnMusic);
    src->Play();
  }
}

void SoundManager::StopBackgroundMusic() {
  if (auto* src = backgroundAudio.get()) src->Stop();
}

// Null entries are skipped in the search, but the fallback is the first entry as it stands, so
// callers must still check the result for null.
const engine::AudioClip* SoundManager::find(std::string_view clipName) const {
  for (const auto* c : _audioClips)
    if (c && c->name == clipName) return c;
  return _audioClips.empty() ? nullptr : _audioClips.front();
}

void SoundManager::PlayClip(std::string_view clipName) {
  if (!canPlaySound) return;
  const auto* clip = find(clipName);
  auto* src = _audioSource.get();
  if (!clip || !src) return;
  src->set_clip(clip);
  src->Play();
}

void SoundManager::StopClip(std::string_view clipName) {
  const auto* clip = find(clipName);
  auto* src = _audioSource.get();
  if (!clip || !src) return;
  src->set_clip(clip);
  src->Stop();
}
