/*
 * Links the Dragon vs Tiger table to its room: ServerRequest sends, ServerResponse receives, and
 * both use the one configuration DragonRoom() builds on first use. The response constructor binds
 * each configured event to a component, which is looked up through its static instance when the
 * event arrives. OnTimerStart and OnCurrentTimer have handlers of their own, because a round start
 * also picks a prediction and a join fills the bots and the win strip ahead of the timer.
 */
#include "DragonScripts/Dragon.ServerStuff/ServerStuff.h"

#include "DragonScripts/Gameplay/Bots.h"
#include "DragonScripts/Gameplay/Chips.h"
#include "DragonScripts/Gameplay/RoundWinningHandler.h"
#include "DragonScripts/Gameplay/Timer.h"
#include "DragonScripts/UI/UiHandler.h"
#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "engine/log.h"
#include "engine/random.h"
#include "net/socket_client.h"

namespace Dragon::ServerStuff {

namespace G = Dragon::Gameplay;

const Shared::RoomConfig& DragonRoom() {
  static const Shared::RoomConfig config = [] {
    Shared::RoomConfig c;
    c.gameId = "2";
    // Deliver looks names up in this list, so an event left out here is logged and dropped there
    // even if a receiver was set for it.
    c.events = {
        {"OnChipMove", ""},
        {"OnGameStart", "OnGameStart "},
        {"OnAddNewPlayer", "OnAddNewPlayer "},
        {"OnPlayerExit", "OnPlayerExit "},
        {"OnTimerStart", "on timer start "},
        {"OnWait", "on wait "},
        {"OnTimeUp", "on timeUp "},
        {"OnCurrentTimer", "currunt data "},
        {"OnWinNo", ""},
        {"OnBotsData", ""},
        {"OnPlayerWin", "win something "},
        {"OnHistoryRecord", "OnHistoryRecord "},
    };
    c.joinOnOpen = true;
    c.everyCurrentTimer = true;
    return c;
  }();
  return config;
}

void ServerRequest::Awake() {
  instance = this;
  RoomRequest::Awake();
}

void ServerRequest::OnChipMove(engine::Vec3 position, Shared::Chip chip, Shared::Spot spot) {
  Utility::OnChipMove move;
  move.playerId = std::to_string(UserDetail::UserId);
  move.chip = chip;
  move.spot = spot;
  move.position = Utility::Position::of(position);
  // The caller gets no result back. ChipController has booked the stake by now, and its answer
  // timeout is what gives an unsent chip back.
  if (!socket) {
    engine::log_error("OnChipMove not sent: no socket connection");
    return;
  }
  socket->emit_text("OnChipMove", engine::dump_ordered(move));
}

void ServerRequest::OnHistoryRecordGame() { SendEvent("OnHistoryRecord"); }

void ServerRequest::OnTest() { SendEvent("test"); }

namespace {

// Each receiver reaches its component through the component's static instance; one that
// is gone (the table is closing) takes nothing.
template <class T, class Fn>
Shared::RoomResponse::Receiver to(engine::Weak<T>& instance, Fn fn) {
  // The static Weak is captured by reference, so the component is looked up at every event; a copy
  // taken here would stay bound to whatever existed at construction.
  return [&instance, fn](const std::string& payload) {
    if (auto* c = instance.get()) (c->*fn)(payload);
  };
}

}  // namespace

ServerResponse::ServerResponse() : RoomResponse(DragonRoom()) {
  const auto chip_move = to(G::ChipController::Instance, &G::ChipController::OnOtherPlayerMove);
  // Four events share one receiver, which sorts them by content: a status makes an answer, a real
  // chip makes a move, and a notice with neither places nothing.
  for (const char* name : {"OnChipMove", "OnGameStart", "OnAddNewPlayer", "OnPlayerExit"}) Handle(name, chip_move);
  Handle("OnTimerStart", [this](const std::string& payload) {
    if (auto* timer = G::Timer::Instance.get()) timer->OnTimerStart(payload);
    ShowPrediction();
  });
  Handle("OnTimeUp", to(G::Timer::Instance, &G::Timer::OnTimeUp));
  Handle("OnWait", to(G::Timer::Instance, &G::Timer::OnWait));
  Handle("OnCurrentTimer", [this](const std::string& payload) { OnCurrentTimer(payload); });
  Handle("OnWinNo", to(G::RoundWinningHandler::Instance, &G::RoundWinningHandler::OnWin));
  Handle("OnBotsData", to(G::BetsHandler::Instance, &G::BetsHandler::AddBotsData));
  Handle("OnPlayerWin", to(UI::UiHandler::Instance, &UI::UiHandler::OnPlayerWin));
  Handle("OnHistoryRecord", to(UI::UiHandler::Instance, &UI::UiHandler::ShowHistoryGame));
}

void ServerResponse::Deliver(const std::string& event, const std::string& payload) {
  for (const auto& e : config().events)
    if (e.name == event) return OnRoomEvent(e, payload);
  engine::log_error("Dragon table: no room event " + event);
}

void ServerResponse::OnCurrentTimer(const std::string& payload) {
  // The bots' step stands alone; a strip that cannot be read ends the join before the timer.
  if (auto* bots = G::BotsManager::Instance.get()) bots->UpdateBotData(payload);
  auto* strip = G::RoundWinningHandler::Instance.get();
  if (strip && !strip->SetWinNumbers(payload)) return;
  if (auto* timer = G::Timer::Instance.get()) timer->OnCurrentTime(payload);
}

void ServerResponse::ShowPrediction() {
  auto* ui = UI::UiHandler::Instance.get();
  if (!ui) return;
  // The prediction is drawn locally and owes nothing to the payload: an odd draw such as 7 shows
  // the tiger, an even one such as 4 the dragon.
  const bool tiger = engine::random_range(0, 10) % 2 == 1;
  if (auto* o = ui->PredictionDragon.get()) o->SetActive(!tiger);
  if (auto* o = ui->PredictionTiger.get()) o->SetActive(tiger);
}

}  // namespace Dragon::ServerStuff
