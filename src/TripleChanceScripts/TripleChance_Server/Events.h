// The Triple Chance room's two tables of socket event names (same values). Constants;
// any thread.
#pragma once
#include <string>

#include "Shared/RoomEvents.h"

namespace TripleChance::Utility {

struct Events : Shared::RoomEvents {
  static inline const std::string IS_INVALID_USER = "401";
  static constexpr const char* OnPlaceBet = "OnPlaceBet";
  static constexpr const char* OnWinAmount = "OnWinAmount";
  static constexpr const char* OnTakeAmount = "OnTakeAmount";
};

}  // namespace TripleChance::Utility

namespace TFU {

struct Triple_Util {
  struct TF_Events : Shared::RoomEvents {
    static constexpr const char* OnWinAmount = "OnWinAmount";
  };
};

}  // namespace TFU
