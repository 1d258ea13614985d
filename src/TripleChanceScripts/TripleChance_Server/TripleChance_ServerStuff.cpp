#include "TripleChanceScripts/TripleChance_Server/TripleChance_ServerStuff.h"

#include "engine/log.h"

namespace TripleChance::ServerStuff {

const Shared::RoomConfig& TripleChanceRoom() {
  static const Shared::RoomConfig config = [] {
    Shared::RoomConfig c;
    c.gameId = "6";
    c.events = {
        {"OnTimerStart", "Timer Start"},
        {"OnCurrentTimer", "currunt data "},
        {"OnWinNo", "OnWIn "},
        {"OnWinAmount", "OnWinAmount Collected"},
        {"OnTimeUp", "on timeUp "},
        {"OnBetsPlaced", "OnBetsPlaced"},
        {"onleaveRoom", "left the room"},
        {"OnPlayerWin", "win something "},
    };
    c.reloadKey = "treload";
    c.thrownOutKey = "tthrownout";
    return c;
  }();
  return config;
}

void TripleChance_ServerRequest::Awake() {
  intance = this;
  RoomRequest::Awake();
}

void TripleChance_ServerResponse::Start() {
  instance = this;
  RoomResponse::Start();
}

void TripleChance_ServerResponse::OnRoomEvent(const Shared::RoomEvent& event, const std::string& data) {
  if (event.name == "OnCurrentTimer" && !on_current) fromtriplecurrent = true;
  RoomResponse::OnRoomEvent(event, data);
  if (event.name == "OnTimerStart") {
    ++tripleround;
    TimerStart = true;
    if (auto* text = roundcount.get()) text->set_text(std::to_string(tripleround));
  } else if (event.name == "OnTimeUp") {
    engine::log_info("on timeUp ");
  }
}

}  // namespace TripleChance::ServerStuff
