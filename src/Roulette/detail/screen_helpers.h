// Small helpers the roulette table's source files share: scene references that may be
// unset are skipped. Internal to src/Roulette; main thread only.
#pragma once
#include "Roulette/Utility/Utility.h"
#include "engine/audio.h"
#include "engine/object.h"
#include "engine/prefs.h"
#include "engine/weak.h"

namespace Roulette::Gameplay::detail {

using Texts = Roulette::Utility::Utility;

inline engine::Preferences& prefs() { return engine::Preferences::instance(); }

template <class T>
void set_interactable(const engine::Weak<T>& b, bool on) {
  if (auto* x = b.get()) x->set_interactable(on);
}
inline void show(const engine::Weak<engine::GameObject>& o, bool on) {
  if (auto* g = o.get()) g->SetActive(on);
}
inline void play(const engine::Weak<engine::AudioSource>& s) {
  if (auto* a = s.get()) a->Play();
}
inline void stop(const engine::Weak<engine::AudioSource>& s) {
  if (auto* a = s.get()) a->Stop();
}

}  // namespace Roulette::Gameplay::detail
