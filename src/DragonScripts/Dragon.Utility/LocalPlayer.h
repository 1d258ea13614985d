// The table's own copy of the local profile, under the shared profile's keys; only its
// device id default differs. Nothing on the table uses it. Static; main thread.
#pragma once
#include <optional>
#include <string>

namespace Dragon::Utility {

class LocalPlayer {
 public:
  static inline std::string deviceId;
  static inline std::string balance;
  static inline std::optional<std::string> profilePic;
  static inline std::string userName;

  // "deviceId" (the device's identifier), "_profilePic" (none), "_userName" ("Guest:" and
  // the identifier), "_balance" ("10000").
  static void LoadGame();
  static void SaveGame();  // the four as text, then flushed
};

}  // namespace Dragon::Utility
