// A store of recorded chip placements: filled by the chip recorder and replayed for the
// table's bots. Delivered with the scene as JSON text; owned by its seat; main thread.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Shared/ChipDate.h"

namespace Shared {

class BetSpots {
 public:
  std::vector<ChipDate> chipDetails;

  void AddData(const ChipDate& chip) { chipDetails.push_back(chip); }
  // The list itself; callers read it in place.
  std::vector<ChipDate>& GetData() { return chipDetails; }

  // The asset's text form: [{"target":{"x":..,"y":..,"z":..},"chip":10,"spot":0,"spawnNo":1},...]
  std::string ToJson() const;
  // None, after one log line, when the text is not such a list.
  static std::optional<BetSpots> FromJson(std::string_view text);
};

}  // namespace Shared
