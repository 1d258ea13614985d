// The locally stored profile (device id, balance, picture, name): loaded by the app shell
// when its scene starts, shown and saved by the Dragon vs Tiger table. Static; main thread.
#pragma once
#include <optional>
#include <string>

class LocalPlayer {
 public:
  // Set by LoadGame and by callers; no store access until SaveGame.
  static inline std::string deviceId;
  static inline std::string balance;
  static inline std::optional<std::string> profilePic;  // none until a picture is stored
  static inline std::string userName;

  // Logs "Load", then reads "deviceId" ("1"), "_profilePic" (none), "_userName"
  // ("Guest:" + the device's unique identifier) and "_balance" ("10000").
  static void LoadGame();
  // Writes the four as text (no picture as "") and flushes the store.
  static void SaveGame();

  // A stable identifier of this device: the digest of its model and name.
  static std::string DeviceUniqueIdentifier();
};
