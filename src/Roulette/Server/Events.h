// The roulette room's socket event names. Constants; any thread.
#pragma once
#include <string>

#include "Shared/RoomEvents.h"

namespace Roulette::Utility {

struct Events : Shared::RoomEvents {
  static inline const std::string IS_INVALID_USER = "401";
  static constexpr const char* OnBetsPlaced = "OnBetsPlaced";
  static constexpr const char* OnWinAmount = "OnWinAmount";
  static constexpr const char* OnTakeAmount = "OnTakeAmount";
};

}  // namespace Roulette::Utility
