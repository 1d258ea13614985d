// Andar Bahar's room link: the shared game room link set up for room "3", with its own
// handler and removal orders, notices registered last and "disconnected" leaving the
// table as its back button does. Scene components of "AndarBahar 1"; main thread only.
#pragma once
#include <string>

#include "Shared/GameRoomLink.h"
#include "engine/json_record.h"
#include "engine/weak.h"

namespace AndarBahar::ServerStuff {

using AndarBahar_SocketHandler = Shared::RoomSocketHandler;

struct Info {
  std::string playerId;
  ENGINE_RECORD(Info, playerId)
};

const Shared::RoomConfig& AndarBaharRoom();

class AndarBahar_ServerRequest : public Shared::RoomRequest {
 public:
  AndarBahar_ServerRequest() : RoomRequest(AndarBaharRoom()) {}
  static inline engine::Weak<AndarBahar_ServerRequest> instance;
  std::string username;  // the joined player id

  void Awake() override;
  void JoinGame() override;
};

// The "disconnected" receiver (Handle("disconnected", ...)) is the table's back button.
class AndarBahar_ServerResponse : public Shared::RoomResponse {
 public:
  AndarBahar_ServerResponse() : RoomResponse(AndarBaharRoom()) {}
  static inline engine::Weak<AndarBahar_ServerResponse> Instance;
  engine::Weak<Shared::RoomRequest>& ABserverRequest = serverRequest;  // set in the scene

  void Start() override;
};

}  // namespace AndarBahar::ServerStuff
