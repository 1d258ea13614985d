// What a row's own controls last took (amount, id, row object), shared by the transfer
// lists. Static; main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "engine/object.h"
#include "engine/weak.h"

struct storage {
  static inline std::int32_t amount = 0;
  static inline std::string notification;
  static inline engine::Weak<engine::GameObject> temp;
};
