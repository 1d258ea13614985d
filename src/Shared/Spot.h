// The three betting spots of the Dragon vs Tiger table. Plain enumeration; any thread.
#pragma once
#include <cstdint>

namespace Shared {

enum class Spot : std::int32_t { left = 0, middle = 1, right = 2 };

}  // namespace Shared
