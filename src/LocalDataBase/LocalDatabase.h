// A small player record kept as JSON text under "PlayerData" in the preferences.
// Static; main thread.
#pragma once
#include <optional>
#include <string>

#include "engine/json_record.h"

class LocalDatabase {
 public:
  struct LocalData {
    std::optional<std::string> mobileNumber;  // none is written as null
    std::optional<std::string> username;
    std::optional<std::string> playerId;
    ENGINE_RECORD(LocalData, mobileNumber, username, playerId)
    friend bool operator==(const LocalData&, const LocalData&) = default;
  };

  static constexpr const char* KEY = "PlayerData";
  static inline std::optional<LocalData> data;  // none until LoadGame

  // The stored record; a fresh one from the device when none (or "null") is stored, or when
  // the stored text is not such a record (logged; the entry is left as it is).
  static void LoadGame();
  // The record's JSON text ("null" when none is loaded); not flushed, as it runs every frame.
  static void SaveGame();
};
