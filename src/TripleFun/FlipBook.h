// The one flip-book the room's animations are made of: a list of sprites shown in turn on
// an image at a fixed interval, pass after pass, optionally only while a gate flag is set.
// Settings are plain values; the pass routine runs on the component that owns them. Main thread.
#pragma once
#include <string>
#include <vector>

#include "engine/routine.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace TripleChance::GamePlay {

struct FlipBook {
  std::vector<std::string> frames;  // sprite names, shown in order
  engine::Weak<engine::Image> image;
  engine::Seconds interval{0.08};
  const bool* gate = nullptr;  // read once per pass; none: passes without end
};

// Plays passes of the book until its gate is clear at the start of a pass. A pass shows the
// image's object, then every frame for one interval. A book without frames waits an
// interval per pass instead of spinning.
engine::Routine PlayFlipBook(const FlipBook& book);

}  // namespace TripleChance::GamePlay
