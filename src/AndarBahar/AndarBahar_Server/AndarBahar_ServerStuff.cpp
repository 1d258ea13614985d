/*
 * Connects room "3" to the Andar Bahar table. The constructor registers a handler per room event,
 * Start finds the table components those handlers use, and incoming payloads then go straight to
 * the clock, the bots, the winner display or the UI. A receiver that is absent makes its event a
 * no-op. Leaving is a small handshake: LeaveRoom emits the event, and either the server's echo or
 * a timed fallback finishes it, with two flags keeping that to one run.
 */
#include "AndarBahar/AndarBahar_Server/AndarBahar_ServerStuff.h"

#include <chrono>

#include "AndarBahar/Gameplay/AndarBahar_BotsManager.h"
#include "AndarBahar/Gameplay/AndarBahar_CardHandler.h"
#include "AndarBahar/Gameplay/AndarBahar_ChipController.h"
#include "AndarBahar/Gameplay/AndarBahar_RoundWinnerHandlercs.h"
#include "AndarBahar/Gameplay/AndarBahar_Timer.h"
#include "AndarBahar/UI/AndarBahar_UiHandler.h"
#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "Shared/AppSettings.h"
#include "engine/log.h"

namespace AndarBahar::ServerStuff {

// Built on the first call and kept for the life of the program, so the request and response can
// both hold on to the same settings.
const Shared::RoomConfig& AndarBaharRoom() {
  static const Shared::RoomConfig config = [] {
    Shared::RoomConfig c;
    c.gameId = "3";
    c.events = {
        {"OnWait", "on wait "},
        {"onleaveRoom", "OnLevaeRoom:"},
        {"OnTimeUp", "OnTimerUp:"},
        {"OnCurrentTimer", "OnCurrentTImer:"},
        {"OnBotsData", ""},
        {"OnTimerStart", "OnTimerStart:"},
        {"OnWinAmount", "OnWinAmount:"},
        {"OnWinNo", "OnWin:"},
        {"OnBetsPlaced", "OnBetsPlaced:"},
        {"OnHistoryRecord", "OnHistoryRecord:"},
    };
    c.noticesFirst = false;
    // The same ten names as in the events list, but with "onleaveRoom" moved to the end. An event
    // added to one list needs its place in the other.
    c.removalOrder = {"OnWait",  "OnTimeUp",     "OnCurrentTimer",  "OnBotsData",  "OnTimerStart",
                      "OnWinAmount", "OnWinNo", "OnBetsPlaced", "OnHistoryRecord", "onleaveRoom"};
    c.disconnectedLog = "disconnected Andar bahar game";
    c.disconnected = Shared::OnDisconnected::Receiver;
    c.reloadKey = "areload";
    c.thrownOutKey = "athrownout";
    return c;
  }();
  return config;
}

void AndarBahar_ServerRequest::Awake() {
  instance = this;
  RoomRequest::Awake();
}

// The name is taken after the base join, so it is refreshed on each join and not just on the
// first.
void AndarBahar_ServerRequest::JoinGame() {
  RoomRequest::JoinGame();
  username = UserDetail::playerId_Local();
}

// The lambdas read the weak links when an event arrives, not when they are registered. That
// matters because the clock and bot links stay empty until Start fills them.
AndarBahar_ServerResponse::AndarBahar_ServerResponse() : RoomResponse(AndarBaharRoom()) {
  Handle("disconnected", [this](const std::string&) {
    if (auto* ui = uiHandler.get()) ui->BackButton();
  });
  Handle("OnTimeUp", [this](const std::string& d) {
    if (auto* t = timer.get()) t->OnTimeUp(d);
  });
  Handle("OnCurrentTimer", [this](const std::string& d) { OnFirstCurrentTimer(d); });
  Handle("OnBotsData", [this](const std::string& d) {
    if (auto* b = botManager.get()) b->AddBotsBets(d);
  });
  Handle("OnTimerStart", [this](const std::string&) {
    if (auto* ui = uiHandler.get()) ui->CheckRoundInactivity();
    if (auto* t = timer.get()) t->OnTimerStart();
  });
  Handle("OnWinAmount", [](const std::string& d) {
    if (auto* ui = UI::AndarBahar_UiHandler::Instance.get()) ui->Take_Bet_response(d);
  });
  Handle("OnWinNo", [](const std::string& d) {
    if (auto* r = Gameplay::AndarBahar_RoundWinnerHandlercs::Instance.get()) r->OnWin(d);
  });
  Handle("OnBetsPlaced", [](const std::string& d) {
    if (auto* ui = UI::AndarBahar_UiHandler::Instance.get()) ui->SendBets_Response(d);
  });
}

// Without a main unit the component links stay empty and their events are dropped. The links are
// filled before the base Start runs.
void AndarBahar_ServerResponse::Start() {
  Instance = this;
  if (auto* unit = mainUnit.get()) {
    timer = unit->GetComponent<Gameplay::AndarBahar_Timer>();
    chipController = unit->GetComponent<Gameplay::AndarBahar_ChipController>();
    botManager = unit->GetComponent<Gameplay::AndarBahar_BotsManager>();
    cardHandler = unit->GetComponent<Gameplay::AndarBahar_CardHandler>();
  }
  RoomResponse::Start();
}

void AndarBahar_ServerResponse::OnFirstCurrentTimer(const std::string& data) {
  auto* t = timer.get();
  if (!t) return;
  // The clock must take the payload first, because the round number read from it below comes from
  // this sync.
  t->OnCurrentTime(data);
  if (auto* r = Gameplay::AndarBahar_RoundWinnerHandlercs::Instance.get()) r->Start_Previouswin(data);
  if (auto* ui = uiHandler.get()) {
    ui->lastActiveRound = t->andarround;
    engine::log_info("Initialized lastActiveRound to: " + std::to_string(t->andarround));
    ui->RestoreConfirmedRound(t->andarround);
  }
}

void AndarBahar_ServerResponse::OnConnected() {
  auto* request = serverRequest.get();
  // Read before the base call, which may join again and change it. "A" before and "B" after
  // triggers Relinked; "A" both times, or an empty value after, does not.
  const std::string before = request ? request->joinedOn() : std::string();
  RoomResponse::OnConnected();
  // Joined again on a new link: whatever the server booked, refused or lost meanwhile, only
  // its balance tells, and this room's sync carries none.
  if (!request || request->joinedOn().empty() || request->joinedOn() == before) return;
  if (auto* ui = uiHandler.get()) ui->Relinked();
}

// A repeated call emits the event again but starts no second fallback timer.
void AndarBahar_ServerResponse::LeaveRoom() {
  auto* request = serverRequest.get();
  if (request) request->SendEvent("onleaveRoom");
  if (leaving_) return;
  leaving_ = true;
  StartCoroutine(EchoFallback());
}

// Waits in real time, so a paused or slowed game clock can't hold the player at the table.
engine::Routine AndarBahar_ServerResponse::EchoFallback() {
  co_await engine::wait_realtime(Shared::AppSettings::Get().http_timeout);
  if (left_) co_return;
  engine::log_error("onleaveRoom: no echo within the request time-out; leaving without it");
  OnLeaveRoom("");
}

void AndarBahar_ServerResponse::OnLeaveRoom(const std::string& data) {
  if (left_) return;
  // Set before the base call, so whichever comes second, echo or fallback, returns above and the
  // scene change isn't run twice.
  left_ = true;
  RoomResponse::OnLeaveRoom(data);
}

}  // namespace AndarBahar::ServerStuff
