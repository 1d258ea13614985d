// The Dragon vs Tiger table's message records of its own, its JSON reading and the route
// texts kept beside them. Plain records and constants; any thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Shared/Chip.h"
#include "Shared/GetObjectOfType.h"
#include "Shared/Points.h"
#include "Shared/Spot.h"
#include "engine/json_record.h"
#include "engine/object.h"

namespace Dragon::Utility {

struct Position {
  float x = 0, y = 0, z = 0;
  ENGINE_RECORD(Position, x, y, z)
  engine::Vec3 vec() const { return {x, y, z}; }
  static Position of(engine::Vec3 v) { return {v.x, v.y, v.z}; }
};

// "OnChipMove": one chip placed, sent by this player or another. A move without a chip
// (the room's join notices carry none) reads as chip 0, which no chip stands for.
struct OnChipMove {
  std::string playerId;
  Shared::Chip chip = static_cast<Shared::Chip>(0);
  Shared::Spot spot = Shared::Spot::left;
  Position position;
  ENGINE_RECORD(OnChipMove, playerId, chip, spot, position)
};

// The server's answer to this player's own chip, on the same event: a move that carries a
// status. 200 took the chip, anything else refused it; `balance` is the account's now.
struct ChipAnswerData {
  Shared::ServerPoints balance;
  ENGINE_RECORD(ChipAnswerData, balance)
};
struct ChipAnswer {
  std::optional<std::int32_t> status;
  std::string message;
  std::optional<ChipAnswerData> data;
  ENGINE_RECORD(ChipAnswer, status, message, data)
};

struct CurrentGameData {
  std::string playerId;
  Shared::Chip chip = static_cast<Shared::Chip>(0);
  Shared::Spot spot = Shared::Spot::left;
  Position position;
  ENGINE_RECORD(CurrentGameData, playerId, chip, spot, position)
};

class Utility {
 public:
  // Route texts of an older server; all empty, and nothing reads them.
  static inline const char* DOMAIN = nullptr;
  static inline const std::string ON_CHIP_MOVE = DOMAIN ? DOMAIN : "";
  static inline const std::string JOIN_GAME = DOMAIN ? DOMAIN : "";
  static inline const std::string ADD_PLAYER = DOMAIN ? DOMAIN : "";
  static inline const std::string ON_TIME_UP = DOMAIN ? DOMAIN : "";
  static inline const std::string ON_COUNTDOWN_START = DOMAIN ? DOMAIN : "";
  static inline const std::string ON_GAME_START = DOMAIN ? DOMAIN : "";
  static inline const std::string ON_PLAYER_EXIT = DOMAIN ? DOMAIN : "";
  static inline const char* playerId = nullptr;

  // The payload read as T, or none after one console line with the reader's message.
  template <class T>
  static std::optional<T> GetObjectOfType(std::string_view payload) {
    return Shared::GetObjectOfType<T>(payload);
  }
};

}  // namespace Dragon::Utility
