// Dragon vs Tiger's room link: the shared game room link set up for room "2": it joins
// again on every "open", handles every "OnCurrentTimer" and has no leave echo, so its
// handlers go when its response side is destroyed. The response side hands each event to
// the table's components. Scene components of "DragonScene"; main thread only.
// SocketHandler is also the lobby socket handler's base.
#pragma once
#include <string>

#include "DragonScripts/Dragon.Utility/Events.h"
#include "DragonScripts/Dragon.Utility/Utility.h"
#include "Shared/Chip.h"
#include "Shared/GameRoomLink.h"
#include "Shared/Spot.h"
#include "engine/object.h"
#include "engine/weak.h"

namespace Dragon::ServerStuff {

using SocketHandler = Shared::RoomSocketHandler;

const Shared::RoomConfig& DragonRoom();

class ServerRequest : public Shared::RoomRequest {
 public:
  ServerRequest() : RoomRequest(DragonRoom()) {}
  static inline engine::Weak<ServerRequest> instance;

  void Awake() override;
  // Announces one chip of this player; its playerId is the numeric user id as text.
  void OnChipMove(engine::Vec3 position, Shared::Chip chip, Shared::Spot spot);
  void OnHistoryRecordGame();  // "OnHistoryRecord" without payload; answered with the history
  void OnTest();               // "test" without payload
};

class ServerResponse : public Shared::RoomResponse {
 public:
  // Hands the room's events to the table's components (a scene may set other receivers).
  ServerResponse();
  // One room event handled as if the connection had handed it over now.
  void Deliver(const std::string& event, const std::string& payload);

 private:
  void OnCurrentTimer(const std::string& payload);
  void ShowPrediction();
};

}  // namespace Dragon::ServerStuff
