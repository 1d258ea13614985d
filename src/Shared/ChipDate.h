// One recorded chip placement: where it lands, its value, its spot and spawn number.
// Plain record; any thread.
#pragma once
#include <cstdint>

#include "Shared/Chip.h"
#include "Shared/Spot.h"
#include "engine/object.h"

namespace Shared {

struct ChipDate {
  engine::Vec3 target;
  Chip chip = Chip::Chip10;
  Spot spot = Spot::left;
  std::int32_t spawnNo = 0;
  friend bool operator==(const ChipDate&, const ChipDate&) = default;
};

}  // namespace Shared
