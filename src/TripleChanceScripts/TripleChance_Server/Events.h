// The Triple Chance room's two tables of socket event names (same values). Constants;
// any thread.
#pragma once
#include <string>

namespace TripleChance::Utility {

struct Events {
  static inline const std::string IS_INVALID_USER = "401";
  static inline const std::string OnChipMove = "OnChipMove";
  static inline const std::string OnTest = "test";
  static constexpr const char* OnPlaceBet = "OnPlaceBet";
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
  static constexpr const char* OnWinAmount = "OnWinAmount";
  static inline const std::string OnBotsData = "OnBotsData";
  static inline const std::string OnPlayerWin = "OnPlayerWin";
  static constexpr const char* OnTakeAmount = "OnTakeAmount";
  static inline const std::string onleaveRoom = "onleaveRoom";
  static inline const std::string OnHistoryRecord = "OnHistoryRecord";
};

}  // namespace TripleChance::Utility

namespace TFU {

struct Triple_Util {
  struct TF_Events {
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
    static constexpr const char* OnWinAmount = "OnWinAmount";
  };
};

}  // namespace TFU
