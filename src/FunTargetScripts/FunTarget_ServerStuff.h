// Fun Target's room link: the shared game room link set up for room "8" (no join line), its
// handlers calling the round screen, and the first sync that makes the scene the active one.
// Scene components of "Fun Target"; main thread only.
#pragma once
#include <string>
#include <vector>

#include "Shared/GameRoomLink.h"
#include "engine/json_record.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace FunTarget::ServerStuff {

using FunTarget_SocketHandler = Shared::RoomSocketHandler;

// Payload of "OnCurrentTimer" (read with the field-order reader).
struct CurrentTimer {
  int gametimer = 0;
  std::vector<int> previousWins;
  int RoundCount = 0;
  std::vector<int> ImageGlobalArr;  // only the last face is used
  ENGINE_RECORD(CurrentTimer, gametimer, previousWins, RoundCount, ImageGlobalArr)
};

struct Info {
  std::string playerId;
  ENGINE_RECORD(Info, playerId)
};

const Shared::RoomConfig& FunTargetRoom();

class FunTarget_ServerRequest : public Shared::RoomRequest {
 public:
  FunTarget_ServerRequest() : RoomRequest(FunTargetRoom()) {}
  static inline engine::Weak<FunTarget_ServerRequest> instance;
  void Awake() override;
};

class FunTarget_ServerResponse : public Shared::RoomResponse {
 public:
  // Hands the room's events to the round screen; a scene may set receivers of its own.
  FunTarget_ServerResponse();
  static inline engine::Weak<FunTarget_ServerResponse> instance;
  bool fromcurrent = false;    // set with on_current; the screen's countdown clears it
  int roundcounttillnow = 0;   // the room's round: set by the sync, +1 per "OnTimerStart"
  engine::Weak<engine::Text> roundCount;  // shows the round; set in the scene

  void Awake() override;

  // The first "OnCurrentTimer" of a visit; throws on a payload it cannot read, so the
  // next one syncs again.
  void FirstSync(const std::string& data);

 protected:
  void OnConnected() override;
  void OnRoomEvent(const Shared::RoomEvent& event, const std::string& data) override;
};

}  // namespace FunTarget::ServerStuff
