// The Andar Bahar room's socket event names. Constants; any thread.
#pragma once
#include <string>

#include "Shared/RoomEvents.h"

namespace AndarBahar::Utility {

struct Events : Shared::RoomEvents {
  static constexpr const char* OnWinAmount = "OnWinAmount";
};

}  // namespace AndarBahar::Utility
