// The round clock of the screen: countdown and its marks, the reply to sent bets, the round
// end and spin, the winning spots' blink, the win request and the take.
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

#include "Shared/AppSettings.h"
#include "Shared/GetObjectOfType.h"
#include "Shared/Points.h"
#include "Shared/WebRequest.h"
#include "Shared/last_round_holders.h"
#include "TripleChanceScripts/TripleChance_Server/Events.h"
#include "TripleChanceScripts/TripleChance_Server/TripleChance_ServerStuff.h"
#include "TripleFun/ServerStuff/TripleFun_ServerStuff.h"
#include "TripleFun/TripleFunScreen.h"
#include "TripleFun/TripleFunWheel.h"
#include "TripleFun/UiAnimation.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "net/socket_client.h"

namespace TripleChance::GamePlay {
namespace {

using namespace std::chrono_literals;

engine::Preferences& prefs() { return engine::Preferences::instance(); }

std::vector<int> last_five(std::vector<int> v) {
  while (v.size() > 5) v.erase(v.begin());
  return v;
}

constexpr const char* kGameId = "6";

int current_round() {
  auto* link = ServerStuff::TripleChance_ServerResponse::instance.get();
  return link ? link->tripleround : 0;
}

// A tenth of the win, the count-up's step: in single precision, as the first design had it,
// while the win fits one exactly; beyond that in double, so no figure is rounded away.
double tenth_of(double win) {
  return win < 16777216.0 ? static_cast<double>(0.1f * static_cast<float>(win)) : 0.1 * win;
}

}  // namespace

UiAnimation* TripleFunScreen::ui() const {
  auto* obj = UiAnimation_Obj.get();
  return obj ? obj->GetComponent<UiAnimation>() : nullptr;
}

void TripleFunScreen::RestartRoutine(engine::RoutineId& id, engine::Routine r) {
  if (id) StopCoroutine(id);
  id = StartCoroutine(std::move(r));
}

bool TripleFunScreen::countdownRunning() const { return countdown_ != 0; }

// ---------------------------------------------------------------------------------------
// Round start and countdown

void TripleFunScreen::OnTimerStart(const std::string& payload) {
  const auto timer = Shared::GetObjectOfType<TimerClass>(payload);
  if (!timer) return;
  // A round that starts while the app is in front ends what an earlier pause or visit held
  // for the room; during a pause the marks must last until the return checks them.
  if (!isPause) {
    if (prefs().get_string("triplepaused") == "true") prefs().set_string("triplepaused", "false");
    Triplewithin::tripleconfirmed = false;
  }
  timer_CountDown = timer->result;
  // The link counts the round after this call. A round that opens with 10 s or less has
  // passed its cut-off already.
  stakes_.Open(current_round() + 1, timer->result > 10);
  StartTimer(timer->result);
  // A board sent between rounds went out for this one: it stays confirmed and takes no more
  // chips.
  canPlaceBet = stakes_.phase() == TripleStakes::Phase::Betting && !isBetConfirmed();
  SetInteractable(closebtn, true);
  PrevBet();
}

void TripleFunScreen::StartTimer(int secondsLeft) { RestartRoutine(countdown_, Timer(secondsLeft)); }

void TripleFunScreen::TenSecondMark(bool atMark) {
  canPlaceBet = false;
  added = true;
  if (atMark && !isBetConfirmed()) {
    // Sent is confirmed: it is stored on leaving and pausing, and OK cannot send it again.
    if (spinnow()) {
      if (stakes_.HasPlaced()) SendBets();
      StopBetokBlink();
      StopPrevAnim();
    }
    // A pending win blocks every chip, so such a round does not count as idle.
    if (stakes_.RoundTotal() <= 0 && spinnow()) {
      ++countrounds;
      if (countrounds == 3) throwout();
    }
  }
  // Nothing sends a stake after the cut-off: what is still placed goes back now.
  if (stakes_.CloseBetting() > 0) ShowStakes();
}

engine::Routine TripleFunScreen::Timer(int counter) {
  isTimeUp = false;
  const double win = WinTextValue();
  if (win == 0) SetInteractable(Repeatbtn, true);
  else if (win > 0) {
    SetInteractable(TakeBtn, true);
    SetInteractable(Repeatbtn, false);
  }
  if (counter <= 9) SetInteractable(Repeatbtn, false);
  if (counter < 10) {
    // Joined after the cut-off: close the board as the mark would, without an idle count.
    SetTablesOnTop(false, false);
    TenSecondMark(false);
  }
  while (counter > 0) {
    minutes = counter / 60;
    seconds = counter % 60;
    if (auto* t = timerTxt.get()) t->set_text("0" + std::to_string(minutes) + " : " + std::to_string(seconds));
    if (auto* a = timer_AudioSource.get()) a->Play();
    currentTime = counter;
    if (counter == 10) {
      SetTablesOnTop(false, false);
      if (_tripletable_zoomout) TripleZoomOut_table();
      if (_doubletable_zoomInOut) DoubleZoomOut_table();
    }
    if (counter == 2) {
      SetTablesOnTop(false, false);
      if (_tripletable_zoomout) TripleZoomOut_table();
      if (_doubletable_zoomInOut) DoubleZoomOut_table();
      SetInteractable(closebtn, false);
    }
    if (counter == 10) {
      TenSecondMark(true);
      for (auto& f : FillerList) Show(f, false);
    }
    co_await engine::wait(1s);
    --counter;
  }
  currentTime = 0;
  if (auto* t = timerTxt.get()) t->set_text("0");
  countdown_ = 0;
}

void TripleFunScreen::AppendLocalHistories() {
  auto* w = wheel.get();
  if (!w) return;
  auto append = [](std::vector<int>& to, const std::vector<int>& from) { to.insert(to.end(), from.begin(), from.end()); };
  append(w->PreviousWin_Single, PreviousWin_singleLocal);
  append(w->PreviousWin_Double, PreviousWin_doubleLocal);
  append(w->PreviousWin_Triple, PreviousWin_tripleLocal);
}

void TripleFunScreen::setprevious(std::vector<int> s, std::vector<int> d, std::vector<int> t) {
  s = last_five(std::move(s));
  d = last_five(std::move(d));
  t = last_five(std::move(t));
  PreviousWin_doubleLocal.insert(PreviousWin_doubleLocal.end(), d.begin(), d.end());
  PreviousWin_singleLocal.insert(PreviousWin_singleLocal.end(), s.begin(), s.end());
  PreviousWin_tripleLocal.insert(PreviousWin_tripleLocal.end(), t.begin(), t.end());
  AppendLocalHistories();
  auto* w = wheel.get();
  if (!w) return;
  // The rows show five slots; a list that grew past them keeps its newest five.
  w->PreviousWin_Single = last_five(w->PreviousWin_Single);
  w->PreviousWin_Double = last_five(w->PreviousWin_Double);
  w->PreviousWin_Triple = last_five(w->PreviousWin_Triple);
  w->SetLastFive();
  if (PreviousWin_tripleLocal.empty()) return;
  const int a = PreviousWin_tripleLocal.back();
  w->setinitialrotation(a % 10, (a / 10) % 10, (a / 100) % 10);
}

// ---------------------------------------------------------------------------------------
// Confirming and the reply

void TripleFunScreen::OnBetsOk() {
  if (isTimeUp) return ShowMessage("Time UP");
  if (!spinnow()) return ShowMessage("Please Collect the Winning Amount first");
  if (!stakes_.HasPlaced() || stakes_.Sending()) return;
  SendBets();
  // With the link down nothing went: the board stays open, and the cut-off sends it.
  if (!stakes_.Sending()) return;
  ShowMessage("Bets have been placed");
  SetInteractable(betOkBtn, false);
  betadded = false;
  UpdateUi();
}

// 200 takes the send; 400, 222 (this round's bet is with the server already, from another
// client of the account) and anything else give it back. Whatever the status, the balance a
// reply carries is the server's. A reply that comes when nothing waits for it (after the
// time-out) still brings the server's figure.
void TripleFunScreen::SendBets_Response(const std::string& payload) {
  const auto reply = Shared::GetObjectOfType<SendBet_Res>(payload);
  if (!reply) {
    engine::log_error("OnBetsPlaced reply unreadable; the send waits for its time-out");
    return;
  }
  std::optional<double> figure;
  if (reply->data) figure = static_cast<const std::optional<double>&>(reply->data->balance);
  // A late reply (its send timed out) while a win waits to be taken: a server that books wins
  // at the result sends a figure that may hold it. The take asks for the balance instead.
  if (figure && !stakes_.Sending() && (winnerAmount > 0 || !spinnow())) {
    engine::log_info("late bet reply's balance left out: a win waits to be taken");
    figure.reset();
  }
  if (replyWait_) StopCoroutine(std::exchange(replyWait_, 0));
  if (reply->status == 200) {
    stakes_.Accept(figure);
    ShowStakes();
    return;
  }
  if (reply->status != 400 && reply->status != 222) engine::log_info("none of the above");
  GiveBackSentBets(reply->message.empty() ? "Bets were not accepted" : reply->message, figure);
}

engine::Routine TripleFunScreen::ReplyWait() {
  const double wait = betReplyTimeout > 0
                          ? betReplyTimeout
                          : std::chrono::duration<double>(Shared::AppSettings::Get().http_timeout).count();
  co_await engine::wait_seconds(wait);
  replyWait_ = 0;
  if (!stakes_.Sending()) co_return;
  engine::log_info("no reply to the bets: the server's figures say whether it holds them");
  StartCoroutine(ResolveUnanswered());
}

// A send whose reply never came (lost with its link, or late): the server may hold the stakes
// all the same. A win of their round says it played them; else its balance says whether it
// took them. Without a figure they come back, and the next figure puts the balance right.
engine::Routine TripleFunScreen::ResolveUnanswered() {
  const double before = stakes_.Shown() + stakes_.own().OpenTotal();  // the last figure, with wins since
  const double sent = stakes_.own().Total(Shared::StakeState::Sent);
  std::optional<double> figure;
  co_await Shared::RequestBalance([&figure](double f) { figure = f; });
  if (!stakes_.Sending()) co_return;  // a reply came meanwhile: its figure stands
  if (winnerAmount > 0 && stakes_.ResultIn()) {
    engine::log_info("unanswered bets were played: a win came for their round");
    stakes_.Accept(std::nullopt);  // the win waits for the take, which asks the balance
  } else if (figure && *figure <= before - sent + 0.005) {
    engine::log_info("unanswered bets are with the server: its balance holds them");
    stakes_.Accept(figure);
  } else {
    GiveBackSentBets("no reply to the bets", figure);
    co_return;
  }
  canPlaceBet = false;
  ShowStakes();
}

// The room was joined again on a new link (a drop, a restart, a stall the link did not
// outlast): a reply due on the old one will not come, and the balance may have moved.
void TripleFunScreen::Relinked() {
  if (stakes_.Sending()) {
    if (replyWait_) StopCoroutine(std::exchange(replyWait_, 0));
    StartCoroutine(ResolveUnanswered());
    return;
  }
  // A figure asked while a win waits may hold it; the take asks then.
  if (spinnow() && winnerAmount <= 0) StartCoroutine(AskBalance());
}

engine::Routine TripleFunScreen::AskBalance() {
  const int asked = stakes_.Reports();
  return Shared::RequestBalance([self = engine::Weak<TripleFunScreen>(this), asked](double figure) {
    auto* s = self.get();
    if (!s) return;
    // A bet's reply that came meanwhile is newer than this figure.
    if (s->stakes_.Reports() != asked) {
      engine::log_info("balance reply dropped: a newer figure came while it was asked");
      return;
    }
    s->stakes_.Report(figure);
    s->UpdateUi();
  });
}

void TripleFunScreen::GiveBackSentBets(const std::string& why, std::optional<double> server_balance) {
  const double back = stakes_.Refuse(server_balance);
  if (back > 0) {
    engine::log_info("bets given back (" + why + "): " + Shared::PointsText(back));
    ShowMessage("Bets were not accepted");
  }
  // A round that still takes bets takes them again.
  canPlaceBet = stakes_.phase() != TripleStakes::Phase::Closed && !isBetConfirmed();
  SetInteractable(betOkBtn, true);
  ShowStakes();
}

// ---------------------------------------------------------------------------------------
// Round end, spin and result

engine::Routine TripleFunScreen::OnRoundEnd(std::string payload) {
  // A take that is counting up has been granted: the result shows once it has ended.
  if (take_) co_await engine::wait_until([this] { return take_ == 0; });
  if (!spinnow()) co_return;
  if (currentTime != 0) co_await engine::wait_until([this] { return currentTime == 0; });
  if (auto* a = timer_AudioSource.get()) a->Stop();
  SetTablesOnTop(false, false);
  stakes_.Result();
  _playblinkAnim = true;
  const auto nos = Shared::GetObjectOfType<DiceWinNos>(payload);
  if (!nos) {
    engine::log_error("OnWinNo unreadable: no spin; the round's stakes are settled");
    co_return;
  }
  single = nos->winSingleNo;
  double_ = nos->winDoubleNo;
  triple = nos->winTripleNo;
  StartCoroutine(triplewinresponse());
  if (winnerAmount > 0) RestartRoutine(takeBlink_, TakeBlinkAnim());
  SetInteractable(Repeatbtn, false);
  added = false;
  if (auto* w = wheel.get()) {
    w->PreviousWin_Single = last_five(nos->previousWins);
    w->PreviousWin_Double = last_five(nos->previousWinsDouble);
    w->PreviousWin_Triple = last_five(nos->previousWinsTriple);
  }
  repeatclear();
  if (auto* t = WinNo_txt.get()) t->gameObject()->SetActive(false);
  Show(Wheel_shadowPanel, true);
  for (auto& f : FillerList) {
    if (auto* obj = f.get()) {
      if (auto* anim = obj->GetComponent<engine::Animator>()) anim->set_enabled(false);
      obj->SetActive(false);
    }
  }
  if (auto* w = Wheel.get())
    if (auto* anim = w->GetComponent<engine::Animator>()) anim->Play("TripleFun_ZoomIn");
  if (auto* u = ui()) {
    u->_playWheel_rotation = true;
    u->_wheelAnim = true;
    u->StartCoroutine(u->Start_WheelRotation());
  }
  StartCoroutine(SPinStart());
  previous_round_single = Single_Bets_Container;
  previous_round_double = Double_Bets_Container;
  previous_round_triplekey.insert(previous_round_triplekey.end(), triplekeys.begin(), triplekeys.end());
  previous_round_triplevalue.insert(previous_round_triplevalue.end(), triplevalue.begin(), triplevalue.end());
  if (auto* w = wheel.get(); w && !spinListening_) {
    spinListening_ = true;
    spinListener_ = w->OnSpinComplete.AddListener([this] { mySpinComplete(); });
  }
}

engine::Routine TripleFunScreen::SPinStart() {
  co_await engine::wait(0.3s);
  if (auto* a = spin_AudioSource.get()) a->Play();
  if (auto* w = wheel.get()) w->Spin(single, double_, triple);
  co_await engine::wait(0.5s);
}

void TripleFunScreen::mySpinComplete() {
  if (auto* t = winTxt.get()) t->set_text(Shared::WholePointsText(winnerAmount));
  if (auto* w = wheel.get()) w->OnSpinComplete.disconnect(spinListener_);
  spinListening_ = false;
}

void TripleFunScreen::SetSpotImage(engine::Button* b, bool on) {
  if (!b) return;
  if (auto* img = b->image()) img->set_enabled(on);
}

void TripleFunScreen::FlashSpots(int d, int s, int t, bool on) {
  if (d >= 0 && d < int(doubleGridBtns.size())) SetSpotImage(doubleGridBtns[d].get(), on);
  if (s >= 0 && s < int(singleGridBtns.size())) SetSpotImage(singleGridBtns[s].get(), on);
  SetSpotImage(TripleCellButton(t), on);
}

engine::Routine TripleFunScreen::WinAnimation(int d, int s, int t) {
  for (int cycle = 0; cycle < 5; ++cycle) {
    FlashSpots(d, s, -1, true);
    changetriple(t);  // the triple cell is found in the section that holds it
    FlashSpots(-1, -1, t, true);
    co_await engine::wait(0.5s);
    FlashSpots(d, s, t, false);
    co_await engine::wait(0.5s);
  }
  if (auto* txt = winTxt.get()) txt->set_text(Shared::WholePointsText(winnerAmount));
  RestartRoutine(justBlink_, justblink(d, s, t));
  UpdateUi();
}

// The winning spots blink until the win is taken and a chip was placed (or a cut-off passed).
engine::Routine TripleFunScreen::justblink(int d, int s, int t) {
  for (;;) {
    for (int cycle = 0; cycle < 5; ++cycle) {
      FlashSpots(d, s, t, true);
      co_await engine::wait(0.5s);
      FlashSpots(d, s, t, false);
      co_await engine::wait(0.5s);
    }
    FlashSpots(d, s, t, true);
    if (spinnow() && added) break;
  }
  justBlink_ = 0;
}

void TripleFunScreen::changetriple(int t) {
  if (t < 0 || t > 999) return;
  // Only the settled round's chips go: chips placed after it belong to the next round.
  if (WinTextValue() == 0) ResetAllBets();
  BetsBtn((t / 100) * 100);
}

// ---------------------------------------------------------------------------------------
// Win and take

engine::Routine TripleFunScreen::triplewinresponse() {
  auto request = Shared::WebRequest::PostGameForm("Winamount", kGameId);
  const net::HttpResult& result = co_await request;
  const bool first = std::exchange(firstWinReply_, false);
  const auto reply = Shared::WebRequest::ReadReply<winneramount>(result, "Winamount");
  // Whatever the join's win request says, later restores are debited again.
  auto done = [this, first] {
    if (first) started = false;
  };
  if (!reply) {
    done();
    co_return;
  }
  engine::log_info(result.body);
  if (reply->status != 200) {
    engine::log_error("User not found Error " + reply->message);
    done();
    co_return;
  }
  if (!reply->data || !reply->data->Winamount) {
    engine::log_error("Winamount: the reply holds no win figure; the win shown stays");
    done();
    co_return;
  }
  const double amount = *reply->data->Winamount;
  winnerAmount = amount;
  winround = stakes_.Shown() + amount;
  // No win waits at the join: the server's balance holds everything, so it replaces the
  // figure the last visit left. With a win waiting it may or may not hold it; the take asks.
  if (first && amount == 0) StartCoroutine(AskBalance());
  if (started) {
    if (auto* t = winTxt.get()) t->set_text(Shared::WholePointsText(amount));
    if (amount > 0) restore();
    started = false;
  }
  done();
}

void TripleFunScreen::SendTakeAmountRequest() {
  if (spinnow() || take_) return;
  StopTakeBlink();
  SetInteractable(TakeBtn, false);
  take_ = StartCoroutine(emptytriplewinresponse());
}

// The win is the player's only once the server has cleared it: credit after that answer.
engine::Routine TripleFunScreen::emptytriplewinresponse() {
  auto request = Shared::WebRequest::PostGameForm("DeletePreviousWinamount", kGameId);
  const net::HttpResult& result = co_await request;
  const auto reply = Shared::WebRequest::ReadReply<winclear>(result, "DeletePreviousWinamount");
  if (!reply || reply->status != 200) {
    take_ = 0;
    if (reply) engine::log_error("DeletePreviousWinamount refused: " + reply->message);
    ShowMessage("Please try again");
    SetInteractable(TakeBtn, true);
    _playblinkAnim = true;
    RestartRoutine(takeBlink_, TakeBlinkAnim());
    co_return;
  }
  engine::log_info("The data has been deleted from the database");
  if (auto* b = Repeatbtn.get()) {
    b->gameObject()->SetActive(true);
    b->set_interactable(true);
  }
  const double from = balance;
  stakes_.Credit(winnerAmount);
  Take_Bet take;
  take.playerId = "VQ" + prefs().get_string("email");
  take.winpoint = HeldWin();
  ResetAllBets();
  changetriple(triple);
  // A server that booked the win at the result holds it in any figure it sent since: its
  // balance now, not a guess, is what the shown one counts from.
  StartCoroutine(AskBalance());
  StartCoroutine(coinparcel(from));
  co_await engine::wait_until([this] { return WinTextValue() == 0; });
  take_ = 0;
}

engine::Routine TripleFunScreen::coinparcel(double from) {
  double shown = from;
  double elapsed = 0;
  for (;;) {
    const double step = std::nearbyint(tenth_of(winnerAmount));
    winnerAmount -= step;
    shown += step;
    if (auto* t = balanceTxt.get()) t->set_text(Shared::PointsText(shown));
    if (auto* t = winTxt.get()) t->set_text(Shared::WholePointsText(winnerAmount));
    elapsed += engine::Time::deltaTime;
    // The last few points go at once (a step of 10 % rounds to nothing below 5), and a long
    // count ends on the credited balance: the win is taken whole, once.
    if (winnerAmount <= 5 || elapsed >= 4.0) {
      // The owner's figure: the server's may have come in meanwhile.
      winnerAmount = 0;
      if (auto* t = winTxt.get()) t->set_text("0");
      UpdateUi();
      co_return;
    }
    co_await engine::next_frame();
  }
}

// ---------------------------------------------------------------------------------------
// Blinks

engine::Routine TripleFunScreen::TakeBlinkAnim() {
  while (_playblinkAnim) {
    if (auto* b = TakeBtn.get()) b->gameObject()->SetActive(true);
    Show(Takepink, false);
    co_await engine::wait(0.5s);
    if (auto* b = TakeBtn.get()) b->gameObject()->SetActive(false);
    Show(Takepink, true);
    co_await engine::wait(0.5s);
  }
  // Ended in either half: the button stands alone again.
  if (auto* b = TakeBtn.get()) b->gameObject()->SetActive(true);
  Show(Takepink, false);
  takeBlink_ = 0;
}

engine::Routine TripleFunScreen::BetBlinkAnim() {
  while (betadded) {
    if (auto* b = betOkBtn.get()) b->gameObject()->SetActive(true);
    Show(betokpink, false);
    co_await engine::wait(0.5s);
    if (auto* b = betOkBtn.get()) b->gameObject()->SetActive(false);
    Show(betokpink, true);
    co_await engine::wait(0.5s);
  }
  if (auto* b = betOkBtn.get()) b->gameObject()->SetActive(true);
  Show(betokpink, false);
  betBlink_ = 0;
}

engine::Routine TripleFunScreen::PrevBetAnim() {
  while (repeated) {
    Show(prevbet, true);
    Show(prevbetpink, false);
    co_await engine::wait(0.5s);
    Show(prevbet, false);
    Show(prevbetpink, true);
    co_await engine::wait(0.5s);
  }
  Show(prevbet, false);
  Show(prevbetpink, false);
  prevBlink_ = 0;
}

void TripleFunScreen::StopTakeBlink() {
  _playblinkAnim = false;
  if (auto* b = TakeBtn.get()) b->gameObject()->SetActive(true);
  Show(Takepink, false);
}

void TripleFunScreen::StopBetokBlink() { betadded = false; }

void TripleFunScreen::StopPrevAnim() {
  repeated = false;
  Show(prevbet, false);
  Show(prevbetpink, false);
  if (auto* b = betOkBtn.get()) b->gameObject()->SetActive(true);
  Invoke([this] { Show(prevbetpink, false); }, 0.5s);
}

void TripleFunScreen::PrevBet() {
  if (auto* b = betOkBtn.get()) b->gameObject()->SetActive(false);
  repeated = true;
  RestartRoutine(prevBlink_, PrevBetAnim());
}

// ---------------------------------------------------------------------------------------
// Unused helpers of the first design

engine::Routine TripleFunScreen::Enable_OverrideSorting() {
  co_await engine::wait(2s);
  SetTablesOnTop(true, true);
}

engine::Routine TripleFunScreen::ShowWinAmount(double amount) {
  co_await engine::wait_until([this] { return currentTime >= 51 && currentTime <= 55; });
  const std::string figure = Shared::WholePointsText(amount);
  if (auto* t = commentTxt.get()) t->set_text(amount > 0 ? "You Won:" + figure : "No Wins");
  if (auto* t = winTxt.get()) t->set_text(amount > 0 ? "Wins:" + figure : "No Wins");
}

engine::Routine TripleFunScreen::GetCurrentTimer() {
  co_await engine::wait_until([this] { return currentTime <= 0; });
}

void TripleFunScreen::SecToMin(int timer) {
  if (timer < 600)
    if (auto* t = Minutes.get()) t->set_text("0" + std::to_string(timer / 60));
  if (timer % 60 <= 9)
    if (auto* t = Seconds.get()) t->set_text("0" + std::to_string(timer % 60));
}

void TripleFunScreen::OnWinAmount(const std::string& res) {
  (void)Shared::GetObjectOfType<DoubleChanceClasses::OnWinAmount>(res);
}

// ---------------------------------------------------------------------------------------
// Throw-out and wheel zoom

void TripleFunScreen::throwout() {
  auto& p = prefs();
  p.delete_all();
  auto* request = ServerStuff::TripleChance_ServerRequest::intance.get();
  if (request && request->socket) request->socket->emit(Utility::Events::onleaveRoom);
  else engine::log_error("onleaveRoom not sent: no room link");
  p.set_int("tthrownout", 1);
  p.save();
}

void TripleFunScreen::zoomon() {
  SetInteractable(wheelZoomON, false);
  SetInteractable(WheelZoomOff, true);
  if (auto* w = Wheel.get())
    if (auto* anim = w->GetComponent<engine::Animator>()) anim->set_enabled(true);
}

void TripleFunScreen::zoomoff() {
  SetInteractable(wheelZoomON, true);
  SetInteractable(WheelZoomOff, false);
  if (auto* w = Wheel.get())
    if (auto* anim = w->GetComponent<engine::Animator>()) anim->set_enabled(false);
}

}  // namespace TripleChance::GamePlay
