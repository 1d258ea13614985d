// Numeric ids of the card games. The ids on the wire are texts ("2", "3", "6", "7", "8"),
// set by each room; this enumeration is kept for the records that name a game by number.
#pragma once
#include <cstdint>

namespace Shared {

enum class GameId : std::int32_t { SevenUpDown = 1, DragonVsTiger = 2, AndarBhar = 3 };

}  // namespace Shared
