// Triple Chance's small helpers: the static texts of the room's older protocol, the tolerant
// record reader, and the chip-move records of that protocol. Static; main thread.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "Shared/Chip.h"
#include "Shared/GetObjectOfType.h"
#include "Shared/Spot.h"
#include "engine/json_record.h"
#include "engine/object.h"

namespace TripleChance::Utility {

class Utility {
 public:
  // Nothing reads these; the server names they once carried are gone, so all are empty.
  static inline std::optional<std::string> DOMAIN;  // none
  static inline const std::string ON_CHIP_MOVE = DOMAIN.value_or("");
  static inline const std::string JOIN_GAME = DOMAIN.value_or("");
  static inline const std::string ADD_PLAYER = DOMAIN.value_or("");
  static inline const std::string ON_TIME_UP = DOMAIN.value_or("");
  static inline const std::string ON_COUNTDOWN_START = DOMAIN.value_or("");
  static inline const std::string ON_GAME_START = DOMAIN.value_or("");
  static inline const std::string ON_PLAYER_EXIT = DOMAIN.value_or("");
  static inline std::optional<std::string> playerId;  // none

  // The JSON text read as T with the general reader; none (after a console line) on failure.
  template <class T>
  static std::optional<T> GetObjectOfType(std::string_view json) {
    return Shared::GetObjectOfType<T>(json);
  }
};

enum class Spots { Spade = 0, Club = 1, Diamond = 2, Heart = 3, Spade_club = 4, Diamond_Heart = 5, Joker = 6 };

struct Vector3Record {
  float x = 0, y = 0, z = 0;
  ENGINE_RECORD(Vector3Record, x, y, z)
};

struct OnChipMove {
  std::string playerId;
  Shared::Chip chip{};
  Spots spot{};
  Vector3Record position;
  ENGINE_RECORD(OnChipMove, playerId, chip, spot, position)
};

struct CurrentGameData {
  std::string playerId;
  Shared::Chip chip{};
  Shared::Spot spot{};
  Vector3Record position;
  ENGINE_RECORD(CurrentGameData, playerId, chip, spot, position)
};

}  // namespace TripleChance::Utility
