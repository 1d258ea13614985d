// The roulette's room link: the shared game room link set up for room "7", with the
// roulette's handler order, flag keys and round counter. Scene components of
// "New_RouletteGame"; main thread only.
#pragma once
#include <string>
#include <vector>

#include "Shared/GameRoomLink.h"
#include "engine/json_record.h"
#include "engine/signal.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace Roulette::ServerStuff {

using Roulette_SocketHandler = Shared::RoomSocketHandler;

// Payload of "OnCurrentTimer" (read with the field-order reader).
struct CurrentTimer {
  int gametimer = 0;
  std::vector<std::string> previousWins;  // "37" is the double zero
  int RoundCount = 0;
  ENGINE_RECORD(CurrentTimer, gametimer, previousWins, RoundCount)
};

struct Info {
  std::string playerId;
  ENGINE_RECORD(Info, playerId)
};

const Shared::RoomConfig& RouletteRoom();

class Roulette_ServerRequest : public Shared::RoomRequest {
 public:
  Roulette_ServerRequest() : RoomRequest(RouletteRoom()) {}
  static inline engine::Weak<Roulette_ServerRequest> intance;
  void Awake() override;
};

class Roulette_ServerResponse : public Shared::RoomResponse {
 public:
  Roulette_ServerResponse() : RoomResponse(RouletteRoom()) {}
  static inline engine::Weak<Roulette_ServerResponse> instance;
  bool fromroulettecurrent = false;  // set by the first "OnCurrentTimer"; the screen clears it
  int rouletterounds = 0;            // the room's round: set by the sync, +1 per "OnTimerStart"
  engine::Weak<engine::Text> RoundCount;  // shows the round; set in the scene
  // The server's "disconnected", heard before the lobby is loaded: the table keeps its round.
  engine::Signal<> onServerDisconnected;
  // The room was joined again on a new link (a drop, a server restart): what the server
  // said meanwhile may be lost, so the table asks for its figures again.
  engine::Signal<> onRejoined;

  void Awake() override;

 protected:
  void OnRoomEvent(const Shared::RoomEvent& event, const std::string& data) override;
  void OnConnected() override;
  void OnDisconnected() override;
};

}  // namespace Roulette::ServerStuff
