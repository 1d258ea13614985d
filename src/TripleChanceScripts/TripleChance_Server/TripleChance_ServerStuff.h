// Triple Chance's room link: the shared game room link set up for room "6"; its scene
// replaces the lobby, so the first sync switches no scene. Scene components of
// "TripleFun2"; main thread only.
#pragma once
#include <string>
#include <vector>

#include "Shared/GameRoomLink.h"
#include "engine/json_record.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace TripleChance::ServerStuff {

using TripleChance_SocketHandler = Shared::RoomSocketHandler;

// Payload of "OnCurrentTimer" (read with the field-order reader).
struct CurrentTimer {
  int gametimer = 0;
  std::vector<int> previousWins;
  std::vector<int> previousWinsDouble;
  std::vector<int> previousWinsTriple;
  int RoundCount = 0;
  ENGINE_RECORD(CurrentTimer, gametimer, previousWins, previousWinsDouble, previousWinsTriple, RoundCount)
};

struct Info {
  std::string playerId;
  ENGINE_RECORD(Info, playerId)
};

const Shared::RoomConfig& TripleChanceRoom();

class TripleChance_ServerRequest : public Shared::RoomRequest {
 public:
  TripleChance_ServerRequest() : RoomRequest(TripleChanceRoom()) {}
  static inline engine::Weak<TripleChance_ServerRequest> intance;
  void Awake() override;
};

class TripleChance_ServerResponse : public Shared::RoomResponse {
 public:
  TripleChance_ServerResponse();  // the room's receivers; a scene may replace them before Start
  static inline engine::Weak<TripleChance_ServerResponse> instance;
  static inline bool TimerStart = false;  // set at every "OnTimerStart"
  bool fromtriplecurrent = false;         // set with on_current
  int tripleround = 0;                    // the room's round: set by the sync, +1 per "OnTimerStart"
  engine::Weak<engine::Text> roundcount;  // shows the round; set in the scene

  void Start() override;

  // The first "OnCurrentTimer" of the visit: throw-out check, restore, countdown, histories.
  void FirstSync(const std::string& data);

 protected:
  void OnRoomEvent(const Shared::RoomEvent& event, const std::string& data) override;
  void OnRejoined(const std::string& data) override;
};

}  // namespace TripleChance::ServerStuff
