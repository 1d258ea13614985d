/*
 * Runs a ten-digit betting board on a countdown kept by the device. Start wires the buttons, chip
 * toggles and server events; "OnTimerStart" leads through WaitThenTimer to Timer, which opens the
 * board at 60 and locks it at 5. In between AddBet changes betHolder, the stakes per digit, and
 * OnBetCalculation confirms them into previousBet. currentTime ties the routines together: a new
 * countdown and a round's end both wait until it is 0. A separate component listens on a socket
 * for forced exits.
 */
#include "FunTargetScripts/Gameplay/FunTargetTimerGameScreen.h"

#include "Shared/Points.h"

#include <chrono>
#include <algorithm>
#include <numeric>

#include "FunTargetScripts/FunTarget_ServerStuff.h"
#include "FunTargetScripts/Gameplay/SpinWheelWithoutPlugin.h"
#include "Shared/GetObjectOfType.h"
#include "Shared/SocketRequest.h"
#include "engine/log.h"
#include "engine/number_text.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/world.h"
#include "net/socket_client.h"

namespace FunTarget::GamePlay {

using namespace std::chrono_literals;

namespace {
int sum(const std::array<int, 10>& a) { return std::accumulate(a.begin(), a.end(), 0); }
}  // namespace

void FunTargetTimerGameScreen::Start() {
  if (auto* b = exitBtn.get()) {
    b->onClick.connect([] { engine::world().load_scene("MainScene"); });
    b->onClick.connect([this] { ResetAllBets(); });
  }
  if (auto* b = betOkBtn.get()) {
    b->onClick.connect([this] {
      OnBetCalculation();
      for (auto& d : digitBtns)
        if (auto* btn = d.get()) btn->set_interactable(false);
      SetBoard(false);
    });
  }
  if (auto* b = clearBtn.get()) b->onClick.connect([this] { ResetAllBets(); });
  if (auto* b = doubleBtn.get()) b->onClick.connect([this] { OnClickOnDoubleBetBtn(); });
  if (auto* b = repeatBtn.get()) b->onClick.connect([this] { RepeatBets(); });
  for (int d = 0; d < 10; ++d)
    if (auto* b = digitBtns[static_cast<std::size_t>(d)].get())
      b->onClick.connect([this, d, b] { AddBet(d, b->gameObject()); });
  for (auto& [toggle, value] : chipToggles)
    if (auto* t = toggle.get())
      t->onValueChanged.connect([this, v = value](bool on) {
        if (on) currentlySectedChip = v;
      });

  if (auto* request = FunTarget::ServerStuff::FunTarget_ServerRequest::instance.get()) {
    // Handlers hold the screen weakly, because the server object can still deliver an event after
    // the screen is gone; the event is then dropped.
    const engine::Weak<FunTargetTimerGameScreen> self(this);
    request->ListenEvent("OnWinNo", [self](const std::string& payload) {
      if (auto* s = self.get()) s->StartCoroutine(s->OnRoundEnd(payload));
    });
    request->ListenEvent("OnTimerStart", [self](const std::string&) {
      if (auto* s = self.get()) s->OnTimerStart();
    });
    request->ListenEvent("OnPlayerWin", [self](const std::string& payload) {
      if (auto* s = self.get()) s->OnWinAmount(payload);
    });
    request->ListenEvent("OnTimeUp", [self](const std::string&) {
      if (auto* s = self.get()) s->isTimeUp = true;
    });
  }
  balance = 10000;
  Refresh();
}

void FunTargetTimerGameScreen::OnTimerStart() {
  if (auto* w = WaitPanel.get()) w->SetActive(false);
  engine::log_info("timer started");
  StartCoroutine(WaitThenTimer());
}

engine::Routine FunTargetTimerGameScreen::WaitThenTimer() {
  // A start that arrives while the clock still reads 12 is held until it reaches 0, so the running
  // countdown is not cut short.
  co_await engine::wait_until([this] { return currentTime <= 0; });
  co_await Timer(60);
}

// Shows the counter, waits a second and lowers it, so a start at 60 leaves 55 seconds before the
// lock at 5. The flags are set before the first tick, because AddBet refuses chips unless
// isdataLoaded and canPlaceBet are true and isTimeUp is false.
engine::Routine FunTargetTimerGameScreen::Timer(int counter) {
  isdataLoaded = true;
  canPlaceBet = true;
  isTimeUp = false;
  isUserPlacedBets = false;
  canStopTimer = false;
  SetBoard(true);
  engine::log_info("timer started");
  for (;;) {
    if (counter <= 0) {
      // WaitThenTimer and OnRoundEnd wait for this 0, so it has to be written before the routine
      // ends.
      currentTime = 0;
      if (auto* t = timerText.get()) t->set_text("0");
      co_return;
    }
    if (canStopTimer) co_return;
    if (auto* t = timerText.get()) t->set_text(std::to_string(counter));
    currentTime = counter;
    if (counter <= 5) {
      isTimeUp = true;
      for (auto& d : digitBtns)
        if (auto* btn = d.get()) btn->set_interactable(false);
      LockBoard();
      canPlaceBet = false;
      if (!isBetConfirmed) OnBetCalculation();
    }
    co_await engine::wait(1s);
    --counter;
  }
}

void FunTargetTimerGameScreen::SetBoard(bool on) {
  for (auto* b : {repeatBtn.get(), doubleBtn.get(), clearBtn.get(), betOkBtn.get()})
    if (b) b->set_interactable(on);
}

void FunTargetTimerGameScreen::LockBoard() {
  canPlaceBet = false;
  SetBoard(false);
}

// The caption doubles as state: UpdateRoundData writes "Pre", OnBetCalculation reads it back to
// choose its branch, and AddBet returns it to "BET OK". Changing the wording in one place breaks
// the comparison.
std::string FunTargetTimerGameScreen::BetOkCaption() const {
  auto* b = betOkBtn.get();
  auto* t = b ? b->label() : nullptr;
  return t ? t->text() : std::string();
}

void FunTargetTimerGameScreen::SetBetOkCaption(const std::string& caption) {
  if (auto* b = betOkBtn.get())
    if (auto* t = b->label()) t->set_text(caption);
}

void FunTargetTimerGameScreen::ShowStakes() {
  for (std::size_t d = 0; d < 10; ++d)
    if (auto* b = digitBtns[d].get())
      if (auto* t = b->label()) t->set_text(betHolder[d] > 0 ? std::to_string(betHolder[d]) : "");
}

void FunTargetTimerGameScreen::Refresh() {
  if (auto* t = balanceText.get()) t->set_text(engine::format_number(balance));
  if (auto* t = totalBetText.get()) t->set_text(engine::format_number(totalBet));
  if (auto* t = winnigText.get()) t->set_text(winningAmount);
}

void FunTargetTimerGameScreen::AddBet(int digit, engine::GameObject* /*btn*/) {
  if (digit < 0 || digit > 9) return;
  const auto d = static_cast<std::size_t>(digit);
  engine::log_info(std::string("isdataLoaded ") + (isdataLoaded ? "True" : "False"));
  if (!isdataLoaded) return engine::log_info("please wait data to load");
  engine::log_info(std::string("canPlaceBet ") + (canPlaceBet ? "True" : "False"));
  if (!canPlaceBet || isTimeUp) return;
  const int chip = currentlySectedChip;
  if (chip == 0) return engine::log_info("please select a chip first");
  // Stakes are not taken off the balance when placed, so those on the board count along with the
  // new chip. With 10000 and 9980 staked, a chip of 10 passes, while 50 gives 10030 and is
  // refused.
  if (balance < static_cast<double>(chip) || balance < static_cast<double>(chip + sum(betHolder))) {
    engine::log_info("not enough balanc");
    engine::log_info("return here ");
    return;
  }
  // The limit itself is allowed: 4990 plus 10 makes 5000 and passes, 4990 plus 50 does not.
  if (chip + betHolder[d] > SINGLE_BET_LIMIT) return engine::log_info("reached the limit");
  if (chip == -1) {
    if (betHolder[d] != 0) betHolder[d] = 0;
  } else {
    betHolder[d] += chip;
  }
  SetBetOkCaption("BET OK");
  if (auto* b = clearBtn.get()) b->set_interactable(true);
  // Once the player has touched the board, OnBetCalculation must not replace it with the previous
  // stakes; this flag blocks that branch.
  isPreviousBetPlaced = true;
  totalBet = static_cast<double>(sum(betHolder));
  ShowStakes();
  currentComment = commenstArray[1];
  Refresh();
}

void FunTargetTimerGameScreen::OnBetCalculation() {
  if (!isdataLoaded) return engine::log_info("please wait data to load");
  if (sum(previousBet) != 0 && !isPreviousBetPlaced && BetOkCaption() == "Pre") {
    PlacePreviousBets();
    SetBetOkCaption("BET OK");
  } else if (sum(betHolder) > 0 && canPlaceBet) {
    // Cleared so that a repeated call cannot confirm the same stakes twice; Timer or
    // UpdateRoundData sets it again.
    canPlaceBet = false;
    isUserPlacedBets = true;
    currentComment = commenstArray[2] + engine::format_number(totalBet);
    SetBoard(false);
    // Copied only on confirmation, so stakes cleared or left unconfirmed do not become the ones
    // "Pre" restores.
    previousBet = betHolder;
  } else if (sum(betHolder) == 0) {
    currentComment = commenstArray[0];
  }
  Refresh();
}

void FunTargetTimerGameScreen::PlacePreviousBets() {
  // The balance must exceed the stakes, not just match them: 300 against 300 is refused, 301
  // passes. On refusal this method leaves the board as it was.
  if (!(balance > static_cast<double>(sum(previousBet)))) return engine::log_info("not enough balance");
  betHolder = previousBet;
  ShowStakes();
  isPreviousBetPlaced = true;
  totalBet = static_cast<double>(sum(betHolder));
  Refresh();
}

void FunTargetTimerGameScreen::RepeatBets() {
  for (std::size_t d = 0; d < 10; ++d) betHolder[d] += PreviousbetHolder[d];
  PlacePreviousBets();
  Refresh();
}

void FunTargetTimerGameScreen::OnClickOnDoubleBetBtn() {
  for (std::size_t d = 0; d < 10; ++d) {
    betHolder[d] *= 2;
    engine::log_info(std::to_string(d) + " " + std::to_string(betHolder[d]));
  }
  ShowStakes();
  totalBet = static_cast<double>(sum(betHolder));
  Refresh();
}

void FunTargetTimerGameScreen::ResetAllBets() {
  for (auto& d : digitBtns)
    if (auto* b = d.get()) b->set_interactable(true);
  SetBoard(true);
  if (auto* t = totalBetText.get()) t->set_text("0");
  // Taken before the stakes are zeroed, or the copy would hold only zeros. Resetting an empty
  // board therefore stores zeros too.
  PreviousbetHolder = betHolder;
  betHolder = {};
  ShowStakes();
  totalBet = 0;
  isUserPlacedBets = false;
  Refresh();
}

// The payload is taken by value because the routine can suspend before reading it, and a reference
// to the event handler's string could dangle by then.
engine::Routine FunTargetTimerGameScreen::OnRoundEnd(std::string payload) {
  co_await engine::wait_until([this] { return currentTime <= 0; });
  (void)Shared::GetObjectOfType<FunTargetSocketClasses::Weel>(payload);  // read and set aside
  lastwinNo = engine::random_range(0, 10);
  engine::log_info("no " + std::to_string(lastwinNo));
  if (auto* wheel = SpinWheelWithoutPlugin::instane.get()) wheel->onSpinComplete = [] {};
}

void FunTargetTimerGameScreen::OnWinAmount(const std::string& payload) {
  const auto win = Shared::GetObjectOfType<FunTargetSocketClasses::OnWinAmount>(payload);
  if (!win) return;
  if (!win->data.win_points) return;  // no figure: the win shown stays
  winningAmount = Shared::WholePointsText(*win->data.win_points);
  if (auto* t = winnigText.get()) t->set_text(winningAmount);
}

void FunTargetTimerGameScreen::OnApplicationPause(bool paused) {
  if (paused) return;
  // Comes before SetDefaults, which starts Bulb: the other way round the new Bulb would be stopped
  // as well, and without the stop each return from pause would add one more.
  StopAllCoroutines();
  isSomethingWentWrong = true;
  SetDefaults();
  balance = 0;
  totalBet = 0;
  previousWinAmount = 0;
  Refresh();
  engine::log_info("something went wrong called");
}

void FunTargetTimerGameScreen::SetDefaults() {
  // Must be true before Bulb starts, because its loop tests this first and would end at once.
  isActive = true;
  StartCoroutine(Bulb());
  currentComment = commenstArray[1];
  canPlaceBet = false;
  isLastGameWinAmountReceived = true;
  isSomethingWentWrong = false;
  isCurrentBetPlace = false;
  lastwinNo = -1;
  isthisisAFirstRound = true;
  isTimerStarted = false;
  // Makes AddBet and OnBetCalculation refuse until Timer or UpdateRoundData sets it again.
  isdataLoaded = false;
  winningAmount.clear();
}

engine::Routine FunTargetTimerGameScreen::Bulb() {
  bool lit = false;
  while (isActive) {
    lit = !lit;
    co_await engine::wait(0.25s);
  }
}

void FunTargetTimerGameScreen::SendBets() {
  if (sum(betHolder) == 0) {
    currentComment = commenstArray[0];
    return;
  }
  FunTargetSocketClasses::Bet bet;
  bet.gameId = 6;
  // A round text that does not parse goes into the bet as 0.
  bet.round_count = engine::parse_int_tolerant(roundcount).value_or(0);
  bet.device = engine::platform().device_name();
  bet.playerId = "Test1";
  bet.points = engine::format_number(totalBet);
  bet.betArray.assign(betHolder.begin(), betHolder.end());
  engine::log_info("data  " + engine::dump_general(bet));
  lastBet_ = bet;
  canPlaceBet = false;
  PostBet(bet);
}

void FunTargetTimerGameScreen::UpdateRoundData(const FunTargetSocketClasses::CurrenRoundInfo& info, bool isFirstARound) {
  engine::log_info("Update round");
  // Too little of the round is left to bet in. With the default of 6, a gametimer of 5, the count
  // at which Timer locks, is turned away and 6 goes on. Zeroing currentTime lets a waiting
  // countdown start; the early return leaves flags and balance untouched.
  if (info.gametimer < minmumTimeAllowed) {
    engine::log_info("Please wait");
    currentTime = 0;
    Refresh();
    return;
  }
  isTimeUp = false;
  isPreviousBetPlaced = false;
  isdataLoaded = true;
  canPlaceBet = true;
  roundcount = engine::format_number(info.RoundCount);
  totalBet = 0;
  if (info.balance) balance = *info.balance;
  for (std::size_t i = 0; i < previousWinNOsTxt.size() && i < info.previousWinData.size(); ++i)
    if (auto* t = previousWinNOsTxt[i].get()) t->set_text(std::to_string(info.previousWinData[i].winNo));
  std::reverse(previousWinNOsTxt.begin(), previousWinNOsTxt.end());
  engine::log_info(std::string("is a first round ") + (isFirstARound ? "True" : "False"));
  if (!isFirstARound && sum(previousBet) != 0) SetBetOkCaption("Pre");
  currentComment = commenstArray[1];
  tempRoundCount = roundcount;
  Refresh();
}

void FunTargetTimerGameScreen::OnWinTheBet(int winnigNO) {
  canPlaceBet = false;
  isLastGameWinAmountReceived = false;
  SetBetOkCaption("Take");
  currentComment = commenstArray[3];
  engine::log_info("last round won and win no is" + std::to_string(winnigNO));
  Refresh();
}

void FunTargetTimerGameScreen::OnInvalidUser(const std::string& /*msg*/) { engine::log_info("invalid user"); }

engine::Routine FunTargetTimerGameScreen::ResetAll() {
  co_await engine::wait(2s);
  for (auto& d : digitBtns)
    if (auto* b = d.get()) b->set_interactable(true);
  SetBoard(true);
  if (auto* t = totalBetText.get()) t->set_text("0");
  Refresh();
  for (auto& d : digitBtns)
    if (auto* b = d.get())
      if (auto* t = b->label()) t->set_text("0");
  // Skips the wait that WaitThenTimer makes, so it must be used with no countdown running: two
  // would both write currentTime. Awaiting it keeps this routine alive until the clock ends.
  co_await Timer(60);
}

}  // namespace FunTarget::GamePlay

namespace Server::FuntargetTimer {

void TF_ServerResponse::Awake() {
  intance = this;
  if (!socket) return;
  socket->on("open", {this, "open"}, [](const std::string&, const nlohmann::json&) { engine::log_info("connected"); });
  // OnForceExit runs on every "disconnect" event, not only on a forced exit. The handler holds a
  // raw this, so OnDestroy has to take it off.
  socket->on("disconnect", {this, "disconnect"}, [this](const std::string&, const nlohmann::json&) {
    if (OnForceExit) OnForceExit();
    engine::log_info("dissconnect");
  });
  socket->on("OnForceExit", {this, "OnForceExit"}, [this](const std::string&, const nlohmann::json&) { ForceExit(); });
}

void TF_ServerResponse::OnDestroy() {
  if (!socket) return;
  // The owner and name pair must match what Awake passed to on, so a handler added there must be
  // listed here too.
  for (const char* e : {"open", "disconnect", "OnForceExit"}) socket->off(e, {this, e});
}

void TF_ServerResponse::ForceExit() {
  engine::log_info("someone connected from different location");
  engine::log_info("force exit");
  // The link is closed before the owner is told. If that raises "disconnect" on this socket,
  // OnForceExit runs a second time, so the callback must bear repetition.
  if (auto* wrapper = Shared::SocketRequest::intance.get()) wrapper->Disconnect();
  if (OnForceExit) OnForceExit();
}

void TF_ServerResponse::CurrentRoundInfo(const std::string& payload) { engine::log_info("current round info" + payload); }
void TF_ServerResponse::OnBetPlaced(const std::string& payload) { engine::log_info("OnBetPlaced " + payload); }
void TF_ServerResponse::OnWinAmount(const std::string& payload) { engine::log_info("OnWinAmount " + payload); }

}  // namespace Server::FuntargetTimer
