// The room's older socket layer and its local round clock. No live scene carries them: the
// live room link replaced them. Scene components; main thread only.
#pragma once
#include <string>

#include "Shared/Points.h"
#include "engine/component.h"
#include "engine/json_record.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace net {
class SocketClient;
}

namespace TripleChance::GamePlay {
class TripleFunScreen;
class TripleFunWheel;
}  // namespace TripleChance::GamePlay

namespace DoubleChanceClasses {

struct OnWinAmount {
  std::int64_t RoundCount = 0;
  int win_no = 0;
  Shared::ServerPoints winPoints;  // a win: read by the one points reader
  ENGINE_RECORD(OnWinAmount, RoundCount, win_no, winPoints)
};

struct BetConfirmation {
  std::string status;
  std::string message;
  ENGINE_RECORD(BetConfirmation, status, message)
};

}  // namespace DoubleChanceClasses

namespace TripleFun {

class Timer_TripleFun;

namespace ServerStuff {

struct Info {
  std::string playerId;
  ENGINE_RECORD(Info, playerId)
};

class TripleFun_ServerRequest : public engine::Component {
 public:
  static inline engine::Weak<TripleFun_ServerRequest> instance;
  net::SocketClient* socket = nullptr;

  void Start() override;
  void JoinGame();  // nothing calls it: this layer joins no room by itself

 private:
  engine::Routine Idle();
};

class TripleFun_ServerResponse : public engine::Component {
 public:
  static inline engine::Weak<TripleFun_ServerResponse> instance;
  static inline bool TimerStart = false;  // the local clock runs while set
  net::SocketClient* socket = nullptr;
  engine::Weak<Timer_TripleFun> timer;

  void Start() override;
  void OnDestroy() override;  // its handlers go with its object
  void onleaveRoom();         // removes its handlers (not "OnWinAmount")

 private:
  void on(const std::string& event, std::function<void(const std::string&)> fn);
  void OnTimeUp();
  bool registered_ = false;
};

}  // namespace ServerStuff

// The local round clock: a 30 s countdown, random digits on the wheels when it runs out, and
// the grids open again 12 s later.
class Timer_TripleFun : public engine::Component {
 public:
  static inline double time = 30;  // seconds left
  int minutes = 0, seconds = 0;
  engine::Weak<engine::Text> timerTxt;
  int currentTime = 0;
  engine::Weak<engine::GameObject> WaitPanel;
  bool canPlaceBet = false, isLastGameWinAmountReceived = false, isdataLoaded = false;
  bool isTimeUp = false;
  bool canStopTimer = false;
  engine::Weak<TripleChance::GamePlay::TripleFunScreen> TFS;
  engine::Weak<TripleChance::GamePlay::TripleFunWheel> TFW;

  void Update() override;
  void Reset();

 private:
  engine::Routine NextRound();
};

// A scene script with nothing to do.
class Triple_ButtonPress : public engine::Component {
 public:
  void Start() override {}
};

}  // namespace TripleFun
