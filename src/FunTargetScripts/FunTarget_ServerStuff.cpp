/*
 * Connects the room's socket events to the game screen. The constructor registers a handler per
 * event, most of which pass the payload on to the screen. The join's OnCurrentTimer goes to
 * FirstSync, which sets up strip, timer, wheel and round number, then compares the round stored in
 * the preferences with the server's to decide whether the player is thrown out, asks for a win or
 * just plays on. After that the round number is counted locally, one per OnTimerStart.
 */
#include "FunTargetScripts/FunTarget_ServerStuff.h"

#include <stdexcept>

#include "FunTargetScripts/Gameplay/FunTargetGamePlay.h"
#include "FunTargetScripts/Gameplay/SpinWheelWithoutPlugin.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace FunTarget::ServerStuff {

using GamePlay::FunTargetGamePlay;

const Shared::RoomConfig& FunTargetRoom() {
  // Built on the first call and shared afterwards, so the returned reference stays valid for the
  // rest of the run.
  static const Shared::RoomConfig config = [] {
    Shared::RoomConfig c;
    c.gameId = "8";
    c.joinLog = false;
    c.events = {
        {"OnTimerStart", ""},  // its line carries the new round count: written below
        {"OnTimeUp", "on timeUp "},
        {"OnCurrentTimer", "currunt data "},
        {"OnWinNo", "OnWin no", true},
        {"OnPlayerWin", "win something "},
        {"OnBetsPlaced", "OnBetsPlace"},
        {"OnWinAmount", "OnWinAmount"},
        {"onleaveRoom", "left the room"},
    };
    // socketoff removes this room's own handlers only: another room's "OnWinNo" stays.
    c.reloadKey = "reload";
    c.thrownOutKey = "thrownout";
    c.activateOnFirstSync = "Fun Target";
    return c;
  }();
  return config;
}

void FunTarget_ServerRequest::Awake() {
  // Set before the base runs, so that whatever its Awake reaches can already find this instance.
  instance = this;
  RoomRequest::Awake();
}

void FunTarget_ServerResponse::Awake() {
  instance = this;
  RoomResponse::Awake();
}

FunTarget_ServerResponse::FunTarget_ServerResponse() : RoomResponse(FunTargetRoom()) {
  // Each handler finds the screen when the event comes: after an idle logout there is none.
  auto screen = [] { return FunTargetGamePlay::Instance.get(); };
  Handle("OnTimerStart", [screen](const std::string& data) {
    if (auto* s = screen()) s->OnTimerStart(data);
  });
  Handle("OnTimeUp", [screen](const std::string&) {
    if (auto* s = screen()) s->isTimeUp = true;
  });
  Handle("OnCurrentTimer", [this](const std::string& data) { FirstSync(data); });
  Handle("OnWinNo", [this, screen](const std::string& data) {
    // The screen supplies the routine, but this component starts it.
    if (auto* s = screen()) StartCoroutine(s->OnRoundEnd(data));
  });
  Handle("OnBetsPlaced", [screen](const std::string& data) {
    if (auto* s = screen()) s->SendBets_Response(data);
  });
}

void FunTarget_ServerResponse::FirstSync(const std::string& data) {
  FunTargetGamePlay* screen = FunTargetGamePlay::Instance.get();
  if (!screen) {
    engine::log_error("OnCurrentTimer: no round screen in this scene");
    return;
  }
  std::string error;
  const auto current = engine::parse_record<CurrentTimer>(data, &error);
  // Thrown before anything on the screen has changed, so a bad payload leaves no half-made sync
  // behind.
  if (!current) throw std::runtime_error("unreadable OnCurrentTimer: " + error);

  screen->setinitialarray(current->previousWins);
  // The old timer is stopped first, or a repeated sync would leave two counting at once. The new
  // one starts from the server's gametimer.
  if (screen->activeTimerRoutine) screen->StopCoroutine(std::exchange(screen->activeTimerRoutine, 0));
  screen->activeTimerRoutine = screen->StartCoroutine(screen->Timer(current->gametimer));
  if (auto* wheel = GamePlay::SpinWheelWithoutPlugin::instane.get())
    wheel->initialimage(current->ImageGlobalArr.empty() ? 3 : current->ImageGlobalArr.back());
  roundcounttillnow = current->RoundCount;
  screen->lastActiveRound = current->RoundCount;

  auto& prefs = engine::Preferences::instance();
  prefs.set_int("thrownout", 0);
  // Mark and stored round are read before the mark is reset below. Paused in round 41 and back in
  // round 42, the player is thrown out and the rest of the setup is skipped; back while it is
  // still 41, the setup goes on.
  const bool paused = prefs.get_string("funpaused") == "true";
  const int storedRound = prefs.get_int("funtargetround");
  // The pause mark answers one return only.
  prefs.set_string("funpaused", "false");
  if (paused && storedRound != current->RoundCount) {
    engine::log_info("ROundcount" + std::to_string(storedRound));
    screen->throwout();
    engine::log_info("thrownout because roundcount did not match");
    return;
  }
  // In the stored round a win is asked for only if funwin is above 0. In any other round, reached
  // here only without the pause mark, it is asked for regardless.
  if (storedRound == current->RoundCount) {
    if (prefs.get_int("funwin") > 0) {
      engine::log_info("Get the win responce val is this round count and funwiz is more then 0");
      StartCoroutine(screen->funtargetwinresponse());
    }
  } else {
    engine::log_info("Get the win responce and val is not current round count");
    StartCoroutine(screen->funtargetwinresponse());
  }
  screen->funrestoration();
  if (auto* text = roundCount.get()) text->set_text(std::to_string(current->RoundCount));
  // Switched over last, when the restored figures are already in place.
  if (auto* o = screen->turnonDisplay.get()) o->SetActive(false);
  if (auto* o = screen->cam.get()) o->SetActive(true);
  if (auto* o = screen->eventhandler.get()) o->SetActive(true);
  prefs.save();
  engine::log_info("Setting Diaplay done");
}

void FunTarget_ServerResponse::OnConnected() {
  auto* request = serverRequest.get();
  // Taken before the base call, because the comparison below needs the link as it was.
  // BackOnNewLink runs only if the room had already synced and the id is now a different,
  // non-empty one; a first join does not count.
  const std::string before = request ? request->joinedOn() : std::string();
  RoomResponse::OnConnected();
  // A join on a new link after the sync: the server's figures may have moved meanwhile.
  if (!request || !on_current || request->joinedOn() == before || request->joinedOn().empty()) return;
  if (auto* screen = FunTargetGamePlay::Instance.get()) screen->BackOnNewLink();
}

void FunTarget_ServerResponse::OnRoomEvent(const Shared::RoomEvent& event, const std::string& data) {
  // Tested before the base handles the event, so the flag marks a sync that arrives while
  // on_current is still false.
  if (event.name == "OnCurrentTimer" && !on_current) fromcurrent = true;
  RoomResponse::OnRoomEvent(event, data);
  if (event.name == "OnTimerStart") {
    // Counted after the event's own handling. FirstSync sets the base value: a sync at round 41
    // makes the next start 42 on the label.
    ++roundcounttillnow;
    if (auto* text = roundCount.get()) text->set_text(std::to_string(roundcounttillnow));
    engine::log_info("on timer start " + data + "ROundCount: " + std::to_string(roundcounttillnow));
  }
}

}  // namespace FunTarget::ServerStuff
