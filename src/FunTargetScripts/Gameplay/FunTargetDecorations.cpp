/*
 * Steps sprites through endless coroutines and plays single clips. Each coroutine sets a sprite,
 * waits, then takes the next, wrapping at the list's end; a missing image skips the drawing but
 * not the wait.
 */
#include "FunTargetScripts/Gameplay/FunTargetDecorations.h"

#include "engine/log.h"
#include "engine/object.h"

namespace FunTarget::GamePlay {

void FunTargetLogoAnimation::Start() {
  // An image already assigned is kept; the lookup only fills an empty one.
  if (!logoImage) logoImage = gameObject()->GetComponent<engine::Image>();
  StartCoroutine(Cycle());
}

engine::Routine FunTargetLogoAnimation::Cycle() {
  // Nothing to show: the cycle ends rather than turning without a wait.
  if (logoSprites.empty()) co_return;
  for (;;) {
    for (const std::string& sprite : logoSprites) {
      if (auto* image = logoImage.get()) image->set_sprite(sprite);
      co_await engine::wait(interval);
    }
  }
}

void FunTarget_UiAnimation::Start() { StartCoroutine(Start_BgAnimation()); }

// The coroutine keeps a reference to the list, not a copy, so the list must outlive it and stay
// unchanged while it waits.
engine::Routine FunTarget_UiAnimation::Loop(const std::vector<std::string>& frames, engine::Weak<engine::Image> image) {
  if (frames.empty()) co_return;  // an empty list never spins the frame loop
  if (auto* img = image.get()) img->gameObject()->SetActive(true);
  for (;;) {
    for (const std::string& frame : frames) {
      if (auto* img = image.get()) img->set_sprite(frame);
      co_await engine::wait(frameTime);
    }
  }
}

void funtarget_Sounds::Start() {
  if (!audioSource) audioSource = gameObject()->GetComponent<engine::AudioSource>();
}

void funtarget_Sounds::play(const engine::AudioClip* clip) {
  auto* source = audioSource.get();
  if (!source || !clip) return;
  source->PlayOneShot(clip);
}

}  // namespace FunTarget::GamePlay
