#include "FunTargetScripts/FunTarget_ServerStuff.h"

#include "engine/log.h"

namespace FunTarget::ServerStuff {

const Shared::RoomConfig& FunTargetRoom() {
  static const Shared::RoomConfig config = [] {
    Shared::RoomConfig c;
    c.gameId = "8";
    c.joinLog = false;
    c.events = {
        {"OnTimerStart", ""},  // its line carries the new round count: written below
        {"OnTimeUp", "on timeUp "},
        {"OnCurrentTimer", "currunt data "},
        {"OnWinNo", "OnWin no", true},
        {"OnPlayerWin", "win something "},
        {"OnBetsPlaced", "OnBetsPlace"},
        {"OnWinAmount", "OnWinAmount"},
        {"onleaveRoom", "left the room"},
    };
    c.sweepOnSocketoff = {"OnWinNo"};
    c.reloadKey = "reload";
    c.thrownOutKey = "thrownout";
    c.activateOnFirstSync = "Fun Target";
    return c;
  }();
  return config;
}

void FunTarget_ServerRequest::Awake() {
  instance = this;
  RoomRequest::Awake();
}

void FunTarget_ServerResponse::Awake() {
  instance = this;
  RoomResponse::Awake();
}

void FunTarget_ServerResponse::OnRoomEvent(const Shared::RoomEvent& event, const std::string& data) {
  if (event.name == "OnCurrentTimer" && !on_current) fromcurrent = true;
  RoomResponse::OnRoomEvent(event, data);
  if (event.name == "OnTimerStart") {
    ++roundcounttillnow;
    if (auto* text = roundCount.get()) text->set_text(std::to_string(roundcounttillnow));
    engine::log_info("on timer start " + data + "ROundCount: " + std::to_string(roundcounttillnow));
  }
}

}  // namespace FunTarget::ServerStuff
