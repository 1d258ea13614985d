#include "DragonScripts/Dragon.ServerStuff/ServerStuff.h"

#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "engine/log.h"
#include "net/socket_client.h"

namespace Dragon::ServerStuff {

const Shared::RoomConfig& DragonRoom() {
  static const Shared::RoomConfig config = [] {
    Shared::RoomConfig c;
    c.gameId = "2";
    c.events = {
        {"OnChipMove", ""},
        {"OnGameStart", "OnGameStart "},
        {"OnAddNewPlayer", "OnAddNewPlayer "},
        {"OnPlayerExit", "OnPlayerExit "},
        {"OnTimerStart", "on timer start "},
        {"OnWait", "on wait "},
        {"OnTimeUp", "on timeUp "},
        {"OnCurrentTimer", "currunt data "},
        {"OnWinNo", ""},
        {"OnBotsData", ""},
        {"OnPlayerWin", "win something "},
        {"OnHistoryRecord", "OnHistoryRecord "},
    };
    c.joinOnOpen = true;
    c.everyCurrentTimer = true;
    return c;
  }();
  return config;
}

void ServerRequest::Awake() {
  instance = this;
  RoomRequest::Awake();
}

void ServerRequest::OnChipMove(engine::Vec3 position, Shared::Chip chip, Shared::Spot spot) {
  Utility::OnChipMove move;
  move.playerId = std::to_string(UserDetail::UserId);
  move.chip = chip;
  move.spot = spot;
  move.position = {position.x, position.y, position.z};
  if (!socket) {
    engine::log_error("OnChipMove not sent: no socket connection");
    return;
  }
  socket->emit_text("OnChipMove", engine::dump_ordered(move));
}

void ServerRequest::OnHistoryRecordGame() { SendEvent("OnHistoryRecord"); }

void ServerRequest::OnTest() { SendEvent("test"); }

}  // namespace Dragon::ServerStuff
