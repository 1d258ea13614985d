/*
 * Connects the sound model to two audio sources, one for effects and one for music, with the
 * model's switches muting them rather than stopping playback, and gives objects a start-up tween
 * that grows them into view.
 */
#include "Common/TableRoulette/PlayerSound.h"

#include "Scripts/Assets.h"
#include "engine/tween.h"

namespace Controllers {

void PlayerSound::Start() {
  // Only the instance that won Awake subscribes; a second copy would play each event again.
  if (Instance() != this) return;
  if (!gameSound) gameSound = &Scripts::assets().sound;
  subs_ += gameSound->OnSound.subscribe([this](const std::shared_ptr<const ViewModel::AudioEvent>& e) {
    if (auto* src = _audioSourceFx.get(); src && e) e->Play(*src);
  });
  subs_ += gameSound->OnMusic.subscribe([this](const std::shared_ptr<const ViewModel::AudioEvent>& e) {
    if (auto* src = _audioSourceMusic.get(); src && e) {
      e->Play(*src);
      src->set_loop(true);
    }
  });
  subs_ += gameSound->isFxOn.subscribe([this](bool on) {
    if (auto* src = _audioSourceFx.get()) src->set_mute(!on);
  });
  subs_ += gameSound->isMusicOn.subscribe([this](bool on) {
    if (auto* src = _audioSourceMusic.get()) src->set_mute(!on);
  });
  gameSound->isFxOn = true;
  if (!gameSound->audioReferences.empty() && gameSound->audioReferences[0])
    gameSound->OnMusic.push(gameSound->audioReferences[0]);
}

}  // namespace Controllers

void ScaleInTween::Start() {
  // The scale drops to zero first, so the object stays unseen through _delay.
  gameObject()->rect().scale = {0, 0, 0};
  engine::tween::scale(gameObject(), _scaleXYZ, engine::Seconds(_duration)).delay(engine::Seconds(_delay));
}
