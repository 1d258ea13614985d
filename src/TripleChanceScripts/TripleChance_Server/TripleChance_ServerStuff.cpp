/*
 * Ties the room's socket events to the round screen. The constructor attaches receivers that pass
 * payloads on to the screen, while "OnCurrentTimer" goes through FirstSync, which settles a paused
 * visit before it restores the bets, the countdown and the result histories. OnRoomEvent wraps the
 * base handling to keep the round number, which the sync sets and later "OnTimerStart" events
 * raise.
 */
#include "TripleChanceScripts/TripleChance_Server/TripleChance_ServerStuff.h"

#include <stdexcept>

#include "TripleChanceScripts/TripleChance_Server/Events.h"
#include "TripleFun/TripleFunScreen.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace TripleChance::ServerStuff {

// Built on the first call and then shared by reference, so the component constructors can use it
// whatever the order of static initialisation.
const Shared::RoomConfig& TripleChanceRoom() {
  static const Shared::RoomConfig config = [] {
    Shared::RoomConfig c;
    c.gameId = "6";
    c.events = {
        {"OnTimerStart", "Timer Start"},
        {"OnCurrentTimer", "currunt data "},
        {"OnWinNo", "OnWIn "},
        {"OnWinAmount", "OnWinAmount Collected"},
        {"OnTimeUp", "on timeUp "},
        {"OnBetsPlaced", "OnBetsPlaced"},
        {"onleaveRoom", "left the room"},
        {"OnPlayerWin", "win something "},
    };
    c.reloadKey = "treload";
    c.thrownOutKey = "tthrownout";
    return c;
  }();
  return config;
}

void TripleChance_ServerRequest::Awake() {
  intance = this;
  RoomRequest::Awake();
}

namespace {
GamePlay::TripleFunScreen* screen() { return GamePlay::TripleFunScreen::Instance.get(); }
}  // namespace

TripleChance_ServerResponse::TripleChance_ServerResponse() : RoomResponse(TripleChanceRoom()) {
  Handle(Utility::Events::OnTimerStart, [](const std::string& data) {
    if (auto* s = screen()) {
      s->canPlaceBet = true;
      s->OnTimerStart(data);
    }
  });
  Handle(Utility::Events::OnCurrentTimer, [this](const std::string& data) { FirstSync(data); });
  Handle(Utility::Events::OnWinNo, [this](const std::string& data) {
    // The routine runs on this component, not on the screen. OnRoundEnd takes its payload by
    // value, so the text outlives this callback.
    if (auto* s = screen()) StartCoroutine(s->OnRoundEnd(data));
  });
  Handle(Utility::Events::OnTimeUp, [](const std::string&) {
    if (auto* s = screen()) s->isTimeUp = true;
  });
  Handle(Utility::Events::OnBetsPlaced, [](const std::string& data) {
    if (auto* s = screen()) s->SendBets_Response(data);
  });
}

void TripleChance_ServerResponse::Start() {
  instance = this;
  RoomResponse::Start();
}

void TripleChance_ServerResponse::FirstSync(const std::string& data) {
  const auto timer = Shared::GetObjectOfType<CurrentTimer>(data);
  // Thrown back to the link, which syncs again on the next "OnCurrentTimer".
  if (!timer) throw std::runtime_error("unreadable OnCurrentTimer");
  auto* s = screen();
  // Both throws come before any change, so a failed attempt leaves the preferences and the tables
  // as they were.
  if (!s) throw std::runtime_error("no round screen");
  s->SetTablesOnTop(true, false);
  tripleround = timer->RoundCount;
  auto& prefs = engine::Preferences::instance();
  prefs.set_int("tthrownout", 0);
  if (prefs.get_string("triplepaused") == "true") {
    engine::log_info("triple chance was paused in round " + std::to_string(prefs.get_int("tripletrounds")));
    // A pause is forgiven only within its own round: paused in 41 and synced in 41 goes on to the
    // restore, but synced in 42 clears the mark and throws the player out.
    if (prefs.get_int("tripletrounds") != timer->RoundCount) {
      prefs.set_string("triplepaused", "false");
      s->throwout();
      return;  // the echo takes the player to "Login"; nothing of this round is shown
    }
  }
  s->triplerestoration(timer->RoundCount);
  s->SetTablesOnTop(true, true);
  s->StartTimer(timer->gametimer);
  s->setprevious(timer->previousWins, timer->previousWinsDouble, timer->previousWinsTriple);
  if (auto* text = roundcount.get()) text->set_text(std::to_string(timer->RoundCount));
}

void TripleChance_ServerResponse::OnRejoined(const std::string&) {
  if (auto* s = screen()) s->Relinked();
}

void TripleChance_ServerResponse::OnRoomEvent(const Shared::RoomEvent& event, const std::string& data) {
  // Tested ahead of the base call, so on_current is read as it stood before this event.
  if (event.name == "OnCurrentTimer" && !on_current) fromtriplecurrent = true;
  RoomResponse::OnRoomEvent(event, data);
  if (event.name == "OnTimerStart") {
    // Counted locally, without reading the payload: a sync at round 41 makes the next start show
    // 42.
    ++tripleround;
    TimerStart = true;
    if (auto* text = roundcount.get()) text->set_text(std::to_string(tripleround));
  } else if (event.name == "OnTimeUp") {
    engine::log_info("on timeUp ");
  }
}

}  // namespace TripleChance::ServerStuff
