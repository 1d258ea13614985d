// Names both constant tables share: stored-data keys, two account texts and the
// socket event names. Compile-time only.
#pragma once

namespace Shared::detail {

// Gives several constant tables one common base, so a table that derives from it, as Constant
// does, offers these texts as its own members and adds further ones beside them. The texts are
// data keys, messages and event names, and callers pass them on as plain C strings.
// GameRoomLink.cpp spells the event names it handles as literals, so a text changed here does not
// change there and the two must be kept in step.
struct BackendNames {
  static constexpr const char* EMAIL_DATA_KEY = "EMAIL";
  static constexpr const char* PASSWORD_DATA_KEY = "PASSWORD";
  // The line break is part of the message, so whatever shows it needs room for two lines.
  static constexpr const char* PASSWORD_NOT_MATCHED = "Password not matched!\nPlease enter same Password and retry.";
  static constexpr const char* PASSWORD_UPDATE_COMPLETE = "Password Changed Successfully.";

  static constexpr const char* RegisterPlayer = "RegisterPlayer";
  static constexpr const char* OnLogin = "OnLogin";
  static constexpr const char* OnPlaceBet = "OnPlaceBet";
  static constexpr const char* OnWinNo = "OnWinNo";
  static constexpr const char* OnWinAmount = "OnWinAmount";
  static constexpr const char* OnTakeAmount = "OnTakeAmount";
  static constexpr const char* OnChipMove = "OnChipMove";
  static constexpr const char* OnPlayerExit = "OnPlayerExit";
  static constexpr const char* OnJoinRoom = "OnJoinRoom";
  static constexpr const char* OnTimeUp = "OnTimeUp";
  static constexpr const char* OnTimerStart = "OnTimerStart";
  static constexpr const char* OnDrawCompleted = "OnDrawCompleted";
  static constexpr const char* OnWait = "OnWait";
  static constexpr const char* OnGameStart = "OnGameStart";
  static constexpr const char* OnAddNewPlayer = "OnAddNewPlayer";
  static constexpr const char* OnCurrentTimer = "OnCurrentTimer";
  static constexpr const char* OnBetsPlaced = "OnBetsPlaced";
  static constexpr const char* OnBotsData = "OnBotsData";
  static constexpr const char* OnPlayerWin = "OnPlayerWin";
  static constexpr const char* onEnterLobby = "onEnterLobby";
  // Spelled with a small o and a small l; the room link compares the event name exactly, so other
  // capitals would not match.
  static constexpr const char* onleaveRoom = "onleaveRoom";
  static constexpr const char* OnForceLogin = "OnForceLogin";
  static constexpr const char* OnTimer = "OnTimer";
  // The one event entry whose text differs from its identifier. It is also not the "disconnected"
  // that the room link registers for.
  static constexpr const char* OnDissconnect = "disconnect";
  static constexpr const char* OnUserInfo = "OnUserInfo";
  static constexpr const char* OnChangePassword = "OnChangePassword";
  static constexpr const char* OnNotification = "OnNotification";
  static constexpr const char* OnSendPoints = "OnSendPoints";
  static constexpr const char* OnAcceptPoints = "OnAcceptPoints";
  static constexpr const char* OnRejectPoints = "OnRejectPoints";
  static constexpr const char* OnReturnPoints = "OnReturnPoints";
  static constexpr const char* OnUserProfile = "OnUserProfile";
  static constexpr const char* OnLogout = "OnLogout";
  static constexpr const char* OnPreBet = "OnPreBet";
};

}  // namespace Shared::detail
