// Fun Target's helper texts and its generic JSON reading. Static; main thread.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "Shared/GetObjectOfType.h"

namespace FunTarget::Utility {

struct Utility {
  // No address is configured here: every derived text is empty.
  static inline const char* DOMAIN = nullptr;
  static inline const std::string ON_CHIP_MOVE = DOMAIN ? DOMAIN : "";
  static inline const std::string JOIN_GAME = DOMAIN ? DOMAIN : "";
  static inline const std::string ADD_PLAYER = DOMAIN ? DOMAIN : "";
  static inline const std::string ON_TIME_UP = DOMAIN ? DOMAIN : "";
  static inline const std::string ON_COUNTDOWN_START = DOMAIN ? DOMAIN : "";
  static inline const std::string ON_GAME_START = DOMAIN ? DOMAIN : "";
  static inline const std::string ON_PLAYER_EXIT = DOMAIN ? DOMAIN : "";
  static inline std::optional<std::string> playerId;

  // The text read as T, or none after one console line.
  template <class T>
  static std::optional<T> GetObjectOfType(std::string_view json) {
    return Shared::GetObjectOfType<T>(json);
  }
};

}  // namespace FunTarget::Utility
