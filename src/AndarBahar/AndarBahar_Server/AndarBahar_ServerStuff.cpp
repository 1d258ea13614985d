#include "AndarBahar/AndarBahar_Server/AndarBahar_ServerStuff.h"

#include "Lobby/VudorEvadora/Scripts/UserDetail.h"

namespace AndarBahar::ServerStuff {

const Shared::RoomConfig& AndarBaharRoom() {
  static const Shared::RoomConfig config = [] {
    Shared::RoomConfig c;
    c.gameId = "3";
    c.events = {
        {"OnWait", "on wait "},
        {"onleaveRoom", "OnLevaeRoom:"},
        {"OnTimeUp", "OnTimerUp:"},
        {"OnCurrentTimer", "OnCurrentTImer:"},
        {"OnBotsData", ""},
        {"OnTimerStart", "OnTimerStart:"},
        {"OnWinAmount", "OnWinAmount:"},
        {"OnWinNo", "OnWin:"},
        {"OnBetsPlaced", "OnBetsPlaced:"},
        {"OnHistoryRecord", "OnHistoryRecord:"},
    };
    c.noticesFirst = false;
    c.removalOrder = {"OnWait",  "OnTimeUp",     "OnCurrentTimer",  "OnBotsData",  "OnTimerStart",
                      "OnWinAmount", "OnWinNo", "OnBetsPlaced", "OnHistoryRecord", "onleaveRoom"};
    c.disconnectedLog = "disconnected Andar bahar game";
    c.disconnected = Shared::OnDisconnected::Receiver;
    c.reloadKey = "areload";
    c.thrownOutKey = "athrownout";
    return c;
  }();
  return config;
}

void AndarBahar_ServerRequest::Awake() {
  instance = this;
  RoomRequest::Awake();
}

void AndarBahar_ServerRequest::JoinGame() {
  RoomRequest::JoinGame();
  username = UserDetail::playerId_Local();
}

void AndarBahar_ServerResponse::Start() {
  Instance = this;
  RoomResponse::Start();
}

}  // namespace AndarBahar::ServerStuff
