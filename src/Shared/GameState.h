// Betting states of a table round. Plain enumeration; any thread.
#pragma once
#include <cstdint>

namespace Shared {

enum class GameState : std::int32_t { canBet = 0, cannotBet = 1, wait = 2 };

}  // namespace Shared
