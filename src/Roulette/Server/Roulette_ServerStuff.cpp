/*
 * Sets up the shared room link for roulette and adds what the table needs on top of it. Each
 * override calls its base version, and the work placed before or after that call depends on the
 * order. The response side counts rounds and signals a lost link or a rejoined room.
 */
#include "Roulette/Server/Roulette_ServerStuff.h"

namespace Roulette::ServerStuff {

// Built on the first call and then shared by the request and the response, so both work from the
// same settings.
const Shared::RoomConfig& RouletteRoom() {
  static const Shared::RoomConfig config = [] {
    Shared::RoomConfig c;
    c.gameId = "7";
    c.events = {
        {"OnTimerStart", "----------Timer Start is Called-----------"},
        {"OnWait", "----------On Wait is Called-----------"},
        {"OnTimeUp", "----------Time Up is Called-----------"},
        {"OnCurrentTimer", "currunt data "},
        {"OnWinNo", "OnWinNo   "},
        {"OnBetsPlaced", "OnBetsPlaced:"},
        {"OnWinAmount", "OnWinAmount"},
        {"onleaveRoom", "leaving room Roullete"},
    };
    c.disconnected = Shared::OnDisconnected::LoadMainScene;
    c.reloadKey = "rreload";
    c.thrownOutKey = "rthrownout";
    c.activateOnFirstSync = "New_RouletteGame";
    return c;
  }();
  return config;
}

void Roulette_ServerRequest::Awake() {
  intance = this;
  RoomRequest::Awake();
}

void Roulette_ServerResponse::Awake() {
  // Before any Start of the scene: the table registers its receivers in its own Start.
  instance = this;
  RoomResponse::Awake();
}

void Roulette_ServerResponse::OnConnected() {
  auto* request = serverRequest.get();
  // Link and sync state are read before the base call, which may change them; the test below
  // compares old with new.
  const std::string before = request ? request->joinedOn() : std::string();
  const bool synced = on_current;
  RoomResponse::OnConnected();
  // A visit that had synced and joins on another link: the same table, back in its room.
  if (request && synced && request->joinedOn() != before && !request->joinedOn().empty()) onRejoined.emit();
}

void Roulette_ServerResponse::OnDisconnected() {
  onServerDisconnected.emit();
  RoomResponse::OnDisconnected();
}

void Roulette_ServerResponse::OnRoomEvent(const Shared::RoomEvent& event, const std::string& data) {
  // Tested before the base handler sees the event, so a sync that arrives once on_current is set
  // does not raise the flag.
  if (event.name == "OnCurrentTimer" && !on_current) fromroulettecurrent = true;
  RoomResponse::OnRoomEvent(event, data);
  if (event.name == "OnTimerStart") {
    ++rouletterounds;
    if (auto* text = RoundCount.get()) text->set_text(std::to_string(rouletterounds));
  }
}

}  // namespace Roulette::ServerStuff
