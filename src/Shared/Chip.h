// Chip values shared by the card tables; a value is the chip's stake in points.
// Plain enumeration; any thread.
#pragma once
#include <cstdint>

namespace Shared {

enum class Chip : std::int32_t {
  Chip10 = 10,
  Chip20 = 20,
  Chip25 = 25,
  Chip50 = 50,
  Chip100 = 100,
  Chip200 = 200,
  Chip500 = 500,
  Chip1000 = 1000,
  Chip2000 = 2000,
  Chip5000 = 5000,
  Chip10000 = 10000,
};

// The stake a chip stands for.
constexpr std::int32_t ChipValue(Chip c) { return static_cast<std::int32_t>(c); }

}  // namespace Shared
