/*
 * Runs a socket layer and a local round clock that meet in the static TimerStart flag. Socket
 * events set the flag, and Timer_TripleFun::Update counts down while it is set. When the countdown
 * ends, the clock spins the wheels itself and starts its next cycle, without waiting for the
 * server. Results and time-up events from the socket go to the round screen instead.
 */
#include "TripleFun/ServerStuff/TripleFun_ServerStuff.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "Shared/LocalPlayer.h"
#include "Shared/Player.h"
#include "Shared/SocketLookup.h"
#include "TripleChanceScripts/TripleChance_Server/Events.h"
#include "TripleFun/TripleFunScreen.h"
#include "TripleFun/TripleFunWheel.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/world.h"
#include "net/socket_client.h"

namespace TripleFun {
namespace ServerStuff {

using Events = TFU::Triple_Util::TF_Events;
using namespace std::chrono_literals;

void TripleFun_ServerRequest::Start() {
  instance = this;
  socket = Shared::FindSocketClient();
  StartCoroutine(Idle());
}

engine::Routine TripleFun_ServerRequest::Idle() { co_await engine::wait(2s); }

void TripleFun_ServerRequest::JoinGame() {
  engine::log_info("Join");
  Shared::Player player;
  player.playerId = std::to_string(UserDetail::UserId);
  player.profilePic = LocalPlayer::profilePic.value_or("");
  player.balance = LocalPlayer::balance;
  player.gameId = "6";
  if (socket) socket->emit_text(Events::RegisterPlayer, player.ToJson());
}

// Registers under the pair of this object and the event name, and the same pair must be given to
// off() to remove the handler. A null payload reaches fn as an empty string, anything else as JSON
// text.
void TripleFun_ServerResponse::on(const std::string& event, std::function<void(const std::string&)> fn) {
  socket->on(event, {this, event}, [fn = std::move(fn)](const std::string&, const nlohmann::json& data) {
    fn(data.is_null() ? std::string() : engine::dump(data));
  });
}

void TripleFun_ServerResponse::Start() {
  instance = this;
  socket = Shared::FindSocketClient();
  timer = gameObject()->GetComponent<Timer_TripleFun>();
  // Without a socket, registered_ stays false, so onleaveRoom later has nothing to remove.
  if (!socket) {
    engine::log_error("older Triple Chance layer: no socket connection");
    return;
  }
  registered_ = true;
  on("open", [](const std::string&) { engine::log_info("connected"); });
  on("disconnected", [](const std::string&) { engine::log_info("disconnected"); });
  on("startTimer", [](const std::string&) {
    engine::log_info("GameStart");
    TimerStart = true;
  });
  on("OnWinNo", [this](const std::string& data) {
    engine::log_info("OnWIn ");
    if (auto* s = TripleChance::GamePlay::TripleFunScreen::Instance.get()) StartCoroutine(s->OnRoundEnd(data));
  });
  on(Events::OnTimerStart, [](const std::string&) {
    engine::log_info("Timer Start");
    TimerStart = true;
  });
  on(Events::OnWait, [](const std::string&) { engine::log_info("on wait "); });
  on(Events::OnTimeUp, [this](const std::string&) { OnTimeUp(); });
  on("OnWinAmount", [](const std::string& data) { engine::log_info("ONwinAmount" + data); });
}

void TripleFun_ServerResponse::OnTimeUp() {
  engine::log_info("on timeUp ");
  Info info;
  info.playerId = "VQ" + engine::Preferences::instance().get_string("email");
  auto* request = TripleFun_ServerRequest::instance.get();
  // Sent through the request component's own socket pointer. If that component or its socket is
  // absent, nothing is sent, but the screen is still marked as out of time.
  if (request && request->socket) request->socket->emit_text(Events::OnWinNo, engine::dump_general(info));
  if (auto* s = TripleChance::GamePlay::TripleFunScreen::Instance.get()) s->isTimeUp = true;
}

// Asks whether the client is gone before touching the pointer, which is held raw. Clearing
// registered_ makes a second call do nothing.
void TripleFun_ServerResponse::onleaveRoom() {
  if (!registered_ || !socket || Shared::SocketClientGone(socket)) return;
  for (const char* e : {"open", "disconnected", "startTimer", "OnWinNo", "OnTimerStart", "OnWait", "OnTimeUp"})
    socket->off(e, {this, e});
  registered_ = false;
}

void TripleFun_ServerResponse::OnDestroy() {
  onleaveRoom();
  // onleaveRoom keeps this one handler, so it is removed here, even when the room was left
  // earlier.
  if (socket && !Shared::SocketClientGone(socket)) socket->off("OnWinAmount", {this, "OnWinAmount"});
}

}  // namespace ServerStuff

void Timer_TripleFun::Update() {
  if (!ServerStuff::TripleFun_ServerResponse::TimerStart) return;
  if (auto* p = WaitPanel.get()) p->SetActive(false);
  // While isTimeUp is set the time stands still and the text is not rewritten, so " Time Up" stays
  // visible through the pause between rounds.
  if (!isTimeUp) {
    time -= engine::Time::deltaTime;
    // Whole minutes and the rest: 95.4 seconds left gives 1 and 35, shown as "01:35".
    minutes = static_cast<int>(std::floor(time / 60));
    seconds = static_cast<int>(std::floor(std::fmod(time, 60.0)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
    if (auto* t = timerTxt.get()) t->set_text(buf);
  }
  // The round ends below 1, not at 0, so a countdown from 30 lasts just over 29 seconds.
  if (time < 1) {
    isTimeUp = true;
    ServerStuff::TripleFun_ServerResponse::TimerStart = false;
    if (auto* t = timerTxt.get()) t->set_text(" Time Up");
    const int inner = engine::random_range(0, 9);
    const int middle = engine::random_range(0, 9);
    const int outer = engine::random_range(0, 9);
    if (auto* w = TFW.get()) w->Spin(inner, middle, outer);
    Reset();
  }
}

// Refilling the time at once keeps the next frame from seeing it below 1 and spinning again.
// TimerStart goes back on here, but isTimeUp holds the clock until NextRound clears it, so one
// cycle takes about 29 + 12 = 41 seconds.
void Timer_TripleFun::Reset() {
  time = 30;
  StartCoroutine(NextRound());
  ServerStuff::TripleFun_ServerResponse::TimerStart = true;
}

engine::Routine Timer_TripleFun::NextRound() {
  co_await engine::wait(std::chrono::seconds(12));
  // Lets Update count again from the 30 that Reset stored.
  isTimeUp = false;
  if (auto* s = TFS.get())
    for (auto* grid : {&s->singleGridBtns, &s->doubleGridBtns, &s->tripleGridBtns})
      for (auto& b : *grid)
        if (auto* btn = b.get()) btn->set_interactable(true);
}

}  // namespace TripleFun
