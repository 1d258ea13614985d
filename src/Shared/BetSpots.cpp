/*
 * Converts the recorded chip placements to JSON text and back by way of private row records that
 * mirror ChipDate. Writing copies each placement into a row and dumps the rows. Reading parses the
 * rows first, then checks chip and spot of each one before it is copied into a new store. Loading
 * is all or nothing: one bad entry discards the whole list, so a caller gets either a complete
 * store or none.
 */
#include "Shared/BetSpots.h"

#include <cstdint>

#include "engine/json_record.h"
#include "engine/log.h"

namespace Shared {

namespace {

// Vec3 is an engine type, so the asset form spells its three members out here.
struct TargetRecord {
  float x = 0, y = 0, z = 0;
  ENGINE_RECORD(TargetRecord, x, y, z)
};
// Member names are the JSON keys, so renaming one here breaks the reading of lists already
// written.
struct ChipDateRecord {
  TargetRecord target;
  Chip chip = Chip::Chip10;
  Spot spot = Spot::left;
  std::int32_t spawnNo = 0;
  ENGINE_RECORD(ChipDateRecord, target, chip, spot, spawnNo)
};

// An enumeration with a fixed underlying type can hold any 32-bit number, so a value such as 30
// has to be tested against the named chips. A chip added to the enumeration must be added here
// too, or lists that use it are refused.
bool known_chip(Chip c) {
  switch (c) {
    case Chip::Chip10: case Chip::Chip20: case Chip::Chip25: case Chip::Chip50:
    case Chip::Chip100: case Chip::Chip200: case Chip::Chip500: case Chip::Chip1000:
    case Chip::Chip2000: case Chip::Chip5000: case Chip::Chip10000:
      return true;
  }
  return false;
}

}  // namespace

std::string BetSpots::ToJson() const {
  std::vector<ChipDateRecord> rows;
  rows.reserve(chipDetails.size());
  for (const auto& d : chipDetails) rows.push_back({{d.target.x, d.target.y, d.target.z}, d.chip, d.spot, d.spawnNo});
  return engine::dump_ordered(rows);
}

std::optional<BetSpots> BetSpots::FromJson(std::string_view text) {
  std::string error;
  const auto rows = engine::parse_record<std::vector<ChipDateRecord>>(text, &error);
  if (!rows) {
    engine::log_error("BetSpots: unreadable chip list, none loaded: " + error);
    return std::nullopt;
  }
  BetSpots out;
  out.chipDetails.reserve(rows->size());
  for (std::size_t i = 0; i < rows->size(); ++i) {
    const auto& r = (*rows)[i];
    // Compared as a number because the value comes from text and may match no named spot: 0 to 2
    // pass, while -1 or 3 refuses the list.
    const auto spot = static_cast<std::int32_t>(r.spot);
    if (!known_chip(r.chip) || spot < 0 || spot > 2) {
      // A replayed entry with no chip object or spot would have nowhere to go.
      engine::log_error("BetSpots: entry " + std::to_string(i) + " has an unknown chip or spot, none loaded");
      return std::nullopt;
    }
    out.chipDetails.push_back({{r.target.x, r.target.y, r.target.z}, r.chip, r.spot, r.spawnNo});
  }
  return out;
}

}  // namespace Shared
