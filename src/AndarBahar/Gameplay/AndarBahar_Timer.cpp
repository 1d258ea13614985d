/*
 * Turns the server's round events into a countdown that drives the table. A join goes through
 * StartWaiting(), which picks the betting Countdown() or a display-only wait, while OnTimerStart()
 * runs Countdown() for the full betting time. At fixed seconds Countdown() calls the UI, card and
 * round result handlers. gamestate, left_ and is_a_FirstRound carry the phase between these
 * routines, and countrounds lasts from round to round.
 */
#include "AndarBahar/Gameplay/AndarBahar_Timer.h"

#include <chrono>

#include "AndarBahar/AndarBahar_Server/AndarBahar_ServerStuff.h"
#include "AndarBahar/Gameplay/AndarBahar_CardHandler.h"
#include "AndarBahar/Gameplay/AndarBahar_RoundWinnerHandlercs.h"
#include "AndarBahar/UI/AndarBahar_UiHandler.h"
#include "AndarBahar/Utility/AndarBahar_Records.h"
#include "AndarBahar/Utility/Fuction.h"
#include "LobbyScripts/LobbySettings.h"
#include "engine/log.h"
#include "engine/number_text.h"
#include "engine/prefs.h"

namespace AndarBahar::Gameplay {
namespace {

using namespace std::chrono_literals;

engine::Preferences& prefs() { return engine::Preferences::instance(); }

}  // namespace

void AndarBahar_Timer::Start() {
  instance = this;
  gamestate = Utility::gameState::cannotBet;
  if (!onTimeUp.empty()) onTimeUp.emit();
}

void AndarBahar_Timer::SetStripe(float fill) {
  if (auto* s = yellowstripe.get()) s->set_fill_amount(fill);
}

void AndarBahar_Timer::OnCurrentTime(const std::string& data) {
  if (auto* c = countdowncircle.get()) c->SetActive(false);
  is_a_FirstRound = true;
  if (!onTimeUp.empty()) onTimeUp.emit();

  std::string error;
  InitialData initial = Utility::ReadWithoutNul<InitialData>(data, &error).value_or(InitialData{});
  if (!error.empty()) engine::log_error("OnCurrentTimer: unreadable payload (" + error + "); joining with 0 s left");

  SetStripe(static_cast<float>(initial.gametimer) * 0.02f);
  andarround = initial.RoundCount;
  // Cleared before the pause check below, since throwout() sets the flag to 1 and that value has
  // to outlast this join.
  prefs().set_int("athrownout", 0);

  if (prefs().get_string("andarpaused") == "true") {
    // Back from a pause: a later round throws the player out, the same one goes on.
    prefs().set_string("andarpaused", "false");
    if (prefs().get_int("andarrounds") != initial.RoundCount) throwout();
  }
  StartWaiting(initial.gametimer);
  if (auto* t = roundcount.get()) t->set_text(std::to_string(initial.RoundCount));

  if (auto* r = AndarBahar_RoundWinnerHandlercs::Instance.get()) {
    StartCoroutine(r->onwinresponse());
    r->started = true;
  }
}

void AndarBahar_Timer::StartWaiting(int left) {
  auto* ui = uiHandler.get();
  // Countdown() closes betting when it reaches 10, so a join needs more: 11 s left still gives one
  // open step, 10 s left only shows the wait message.
  if (left > 10) {
    if (ui) ui->HideMessage();
    StartCoroutine(Countdown(left));
  } else {
    if (ui) ui->ShowMessage("Please Wait for next round");
    StartCoroutine(Countdown_before_round(left));
  }
}

void AndarBahar_Timer::firsttimer(int value) {
  if (auto* c = countdowncircle.get()) c->SetActive(false);
  is_a_FirstRound = true;
  if (auto* ui = uiHandler.get()) ui->ShowMessage("please wait for next round...");
  StartWaiting(value);
}

void AndarBahar_Timer::StartCoundown() { StartCoroutine(Countdown(bettingTime)); }

void AndarBahar_Timer::OnTimerStart() {
  is_a_FirstRound = false;
  auto* ui = uiHandler.get();
  if (ui) {
    ui->HideMessage();
    // Must run before andarround goes up, as it opens the stakes for andarround + 1 when no win
    // waits: at 7 it opens round 8, then the counter becomes 8.
    ui->OpenRound();
  }
  ++andarround;
  StartCoroutine(Countdown(-1));
  SetStripe(1);
  if (auto* t = roundcount.get()) t->set_text(std::to_string(andarround));
  if (auto* b = exitbtn.get()) b->set_interactable(true);
  if (auto* r = rounds.get()) r->SetActive(true);
}

engine::Routine AndarBahar_Timer::Countdown(int time) {
  if (auto* c = countdowncircle.get()) c->SetActive(true);
  if (auto* s = yellowstripe.get()) s->set_color(engine::Color::white());
  gamestate = Utility::gameState::canBet;
  onTimerStart.emit();
  const int from = time == -1 ? bettingTime : time;
  for (int n = from; n >= 0; --n) {
    if (auto* s = yellowstripe.get()) {
      // The drop starts from the fill the image has now; 0.02 is one of 50 steps, so a stripe set
      // to 0.6 for 30 s falls to 0.58 first.
      stripefill = s->fill_amount();
      s->set_fill_amount(stripefill - 0.02f);
    }
    if (auto* t = countdownTxt.get()) t->set_text("0:" + std::to_string(n));
    // From 10 down BettingOpen() is false, so a bet given back from here on does not open the
    // board again.
    left_ = n;
    if (n <= 9)
      if (auto* s = yellowstripe.get()) s->set_color(engine::Color::red());
    auto* ui = uiHandler.get();
    if (n == 10 && ui) {
      // Once per round: a BET OK pressed on an empty board already sent its message.
      if (!ui->isBetConfirmed() && (ui->roundStakes().HasPlaced() || ui->BetOkOpen())) ui->OnBetsOk();
      // Comes after OnBetsOk(), so stakes sent there are already in flight and only those still
      // merely placed are given back.
      ui->CloseBetting();
      if (ui->canPlaceBet)
        if (auto* w = ui->WinText.get()) w->set_text("Bet Time Over");
    }
    if (n == 5) {
      auto* cards = AndarBahar_CardHandler::Instance.get();
      if (cards) cards->_runbool = true;
      auto* results = AndarBahar_RoundWinnerHandlercs::Instance.get();
      if (results) {
        results->StopBlinking();
        results->nextrounddelete();
      }
      if (cards && (!results || results->spinnow())) StartCoroutine(cards->Start_CardAnimation());
      const std::string total = ui && ui->Total_Bets_Text.get() ? ui->Total_Bets_Text->text() : std::string();
      // A missing, unreadable or zero total counts as an idle round; the third in a row throws the
      // player out, and a nonzero total starts the count over.
      if (engine::parse_int_tolerant(total).value_or(0) != 0) {
        countrounds = 0;
      } else if (++countrounds >= 3) {
        throwout();
      }
    }
    if (n != 0) {
      if (auto* a = funABCountDownAudio.get()) a->Play();
      if (n == 2)
        if (auto* r = rounds.get()) r->SetActive(false);
    }
    co_await engine::wait_realtime(1s);
  }
  left_ = -1;
  onTimerEnd.emit();
}

// Writes only the text: left_, gamestate and the signals stay untouched, so this wait does not
// open betting.
engine::Routine AndarBahar_Timer::Countdown_before_round(int time) {
  if (auto* c = countdowncircle.get()) c->SetActive(true);
  for (int n = time; n >= 0; --n) {
    if (auto* t = countdownTxt.get()) t->set_text(std::to_string(n));
    co_await engine::wait_realtime(1s);
  }
}

void AndarBahar_Timer::OnTimeUp(const std::string& /*data*/) {
  // A join sets is_a_FirstRound until the next OnTimerStart(), so the time-up of a round joined
  // midway is dropped here.
  if (!is_a_FirstRound) StartCoroutine(TimpUpCountdown());
}

engine::Routine AndarBahar_Timer::TimpUpCountdown() {
  gamestate = Utility::gameState::cannotBet;
  left_ = -1;
  onTimeUp.emit();
  co_await engine::wait_realtime(1s);
}

void AndarBahar_Timer::throwout() {
  engine::log_info("thrown out of the Andar Bahar room");
  // Through the one logout path, so the user it named goes with the stored login.
  LobbyScripts::DeleteAllPreferences();
  // Written after the logout call, so nothing cleared there can take this flag along.
  prefs().set_int("athrownout", 1);
  countrounds = 0;
  if (auto* room = ServerStuff::AndarBahar_ServerResponse::Instance.get()) room->LeaveRoom();
}

}  // namespace AndarBahar::Gameplay
