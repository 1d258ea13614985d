// The socket event names every live room shares; each game's `Events` table adds its own
// on top (and may give one a name of another type). Constants; any thread.
#pragma once
#include <string>

namespace Shared {

struct RoomEvents {
  static inline const std::string OnChipMove = "OnChipMove";
  static inline const std::string OnTest = "test";
  static inline const std::string OnPlayerExit = "OnPlayerExit";
  static inline const std::string OnJoinRoom = "OnJoinRoom";
  static inline const std::string OnTimeUp = "OnTimeUp";
  static inline const std::string OnWait = "OnWait";
  static inline const std::string OnTimerStart = "OnTimerStart";
  static inline const std::string OnDrawCompleted = "OnDrawCompleted";
  static inline const std::string RegisterPlayer = "RegisterPlayer";
  static inline const std::string OnGameStart = "OnGameStart";
  static inline const std::string OnAddNewPlayer = "OnAddNewPlayer";
  static inline const std::string OnCurrentTimer = "OnCurrentTimer";
  static inline const std::string OnBetsPlaced = "OnBetsPlaced";
  static inline const std::string OnWinNo = "OnWinNo";
  static inline const std::string OnBotsData = "OnBotsData";
  static inline const std::string OnPlayerWin = "OnPlayerWin";
  static inline const std::string onleaveRoom = "onleaveRoom";
  static inline const std::string OnHistoryRecord = "OnHistoryRecord";
};

}  // namespace Shared
