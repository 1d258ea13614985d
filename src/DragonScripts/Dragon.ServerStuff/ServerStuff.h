// Dragon vs Tiger's room link: the shared game room link set up for room "2": it joins
// again on every "open", handles every "OnCurrentTimer" and has no leave echo, so its
// handlers go when its response side is destroyed. Scene components of "DragonScene";
// main thread only. SocketHandler is also the lobby socket handler's base.
#pragma once
#include <string>

#include "Shared/Chip.h"
#include "Shared/GameRoomLink.h"
#include "Shared/Spot.h"
#include "engine/json_record.h"
#include "engine/object.h"
#include "engine/weak.h"

namespace Dragon::Utility {

struct Position {
  float x = 0, y = 0, z = 0;
  ENGINE_RECORD(Position, x, y, z)
};

// "OnChipMove": one chip placed, sent by this player or another.
struct OnChipMove {
  std::string playerId;
  Shared::Chip chip = Shared::Chip::Chip10;
  Shared::Spot spot = Shared::Spot::left;
  Position position;
  ENGINE_RECORD(OnChipMove, playerId, chip, spot, position)
};

}  // namespace Dragon::Utility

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
  ServerResponse() : RoomResponse(DragonRoom()) {}
};

}  // namespace Dragon::ServerStuff
