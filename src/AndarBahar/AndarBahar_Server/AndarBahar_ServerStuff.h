// Andar Bahar's room link: the shared game room link set up for room "3", with its own
// handler and removal orders, notices registered last and "disconnected" leaving the
// table as its back button does. Scene components of "AndarBahar 1"; main thread only.
#pragma once
#include <string>

#include "AndarBahar/Utility/AndarBahar_Records.h"
#include "Shared/GameRoomLink.h"
#include "engine/json_record.h"
#include "engine/weak.h"

namespace AndarBahar::UI {
class AndarBahar_UiHandler;
}
namespace AndarBahar::Gameplay {
class AndarBahar_Timer;
class AndarBahar_ChipController;
class AndarBahar_BotsManager;
class AndarBahar_CardHandler;
}  // namespace AndarBahar::Gameplay

namespace AndarBahar::ServerStuff {

using AndarBahar_SocketHandler = Shared::RoomSocketHandler;

// The room's "OnCurrentTimer" record: the seconds left, earlier results, the round.
using CurrentTimer = ::InitialData;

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

// Hands each room event to the table component that owns it; "disconnected" leaves as the
// table's back button does.
class AndarBahar_ServerResponse : public Shared::RoomResponse {
 public:
  // The table's receivers go in first, so a scene may set its own in their place.
  AndarBahar_ServerResponse();
  static inline engine::Weak<AndarBahar_ServerResponse> Instance;
  engine::Weak<Shared::RoomRequest>& ABserverRequest = serverRequest;  // set in the scene
  engine::Weak<engine::GameObject> mainUnit;  // carries the clock, chips, bots and cards
  engine::Weak<UI::AndarBahar_UiHandler> uiHandler;

  void Start() override;
  // Emits "onleaveRoom"; when no echo comes within the request time-out the table leaves
  // as the echo would have made it.
  void LeaveRoom();
  bool leaving() const { return leaving_; }

 protected:
  void OnConnected() override;
  void OnLeaveRoom(const std::string& data) override;

 private:
  engine::Routine EchoFallback();
  void OnFirstCurrentTimer(const std::string& data);
  engine::Weak<Gameplay::AndarBahar_Timer> timer;
  engine::Weak<Gameplay::AndarBahar_ChipController> chipController;
  engine::Weak<Gameplay::AndarBahar_BotsManager> botManager;
  engine::Weak<Gameplay::AndarBahar_CardHandler> cardHandler;
  bool leaving_ = false;
  bool left_ = false;  // the echo (or its stand-in) chose the next scene
};

}  // namespace AndarBahar::ServerStuff
