// The Dragon vs Tiger room's socket event names. Constants; any thread.
#pragma once
#include <string>

#include "Shared/RoomEvents.h"

namespace Dragon::Utility {

struct Events : Shared::RoomEvents {};

}  // namespace Dragon::Utility
