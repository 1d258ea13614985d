// The Fun Target room's socket event names. Constants; any thread.
#pragma once
#include <string>

#include "Shared/RoomEvents.h"

namespace FunTarget::Utility {

struct Events : Shared::RoomEvents {
  static inline const std::string OnPlaceBet = "OnPlaceBet";
  static inline const std::string OnWinAmount = "OnWinAmount";
};

}  // namespace FunTarget::Utility
