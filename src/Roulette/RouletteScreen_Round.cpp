// The round: the bet send and its reply, the countdown, the spin, the win and the take,
// the history strip and the two forced exits.
#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "LobbyScripts/LobbySettings.h"
#include "Roulette/RouletteScreen.h"
#include "Roulette/RouletteWheelController.h"
#include "Roulette/Server/Roulette_ServerStuff.h"
#include "Roulette/Utility/Utility.h"
#include "Roulette/detail/screen_helpers.h"
#include "Shared/Points.h"
#include "Shared/SocketReplyLine.h"
#include "Shared/WebRequest.h"
#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "engine/log.h"
#include "engine/number_text.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "engine/world.h"
#include "net/socket_client.h"
#include "Shared/savebinary.h"

namespace Roulette::Gameplay {
namespace {

using detail::Texts;
using detail::play;
using detail::prefs;
using detail::set_interactable;
using detail::show;
using detail::stop;
using Roulette::ServerStuff::Roulette_ServerRequest;
using Roulette::ServerStuff::Roulette_ServerResponse;

bool is_red(int n) {
  for (int r : {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36})
    if (r == n) return true;
  return false;
}

std::string shown_number(const std::string& entry) { return entry == "37" ? "00" : entry; }

net::FormFields game_form() {
  return {{"playerId", UserDetail::playerId_Local()}, {"game_id", std::to_string(RouletteScreen::kGameId)}};
}

}  // namespace

int RouletteScreen::RoundNumber() const {
  auto* r = Roulette_ServerResponse::instance.get();
  return r ? r->rouletterounds : 0;
}

void RouletteScreen::Emit(const std::string& event) {
  if (auto* request = Roulette_ServerRequest::intance.get()) request->SendEvent(event);
  else engine::log_error(event + " not sent: the table has no room link");
}

void RouletteScreen::SetMessage(const std::string& text) {
  if (auto* m = MessagePopup.get()) m->set_text(text);
}

double RouletteScreen::WinField() const {
  auto* w = WinText.get();
  if (!w) return 0;
  return engine::parse_double_tolerant(w->text()).value_or(0);
}

void RouletteScreen::SetWinField(double value) {
  if (auto* w = WinText.get()) w->set_text(Shared::WholePointsText(value));
}

int RouletteScreen::WinMark() const {
  // Only "a win is pending" is read back from these; a win past an int must not wrap.
  return static_cast<int>(std::clamp(std::floor(WinField()), 0.0, static_cast<double>(INT_MAX)));
}

void RouletteScreen::KeepBalance() {
  // A reload of the table (after a pause) and the lobby start from the stored balance.
  Shared::StorePoints(stakes_.Shown());
}

bool RouletteScreen::isBetConfirmed() const {
  return stakes_.Confirmed() || (heldByServerRound_ >= 0 && heldByServerRound_ == RoundNumber());
}

void RouletteScreen::Resync() {
  engine::Weak<RouletteScreen> self(this);
  StartCoroutine(Shared::RequestBalance([self](double server_balance) {
    auto* me = self.get();
    if (!me) return;
    me->stakes_.Report(server_balance);
    me->KeepBalance();
    if (!me->countingUp_) me->UpdateUi();
  }));
}

bool RouletteScreen::spinnoww() const { return WinField() < 1; }

// ---------------------------------------------------------------------------------------
// The bet send

void RouletteScreen::OnBetsOk() {
  if (totalBets == 0) {
    SetMessage(Texts::MinimumBet);
    return;
  }
  show(wheelright, true);
  if (isTimeUp) {
    SetMessage(Texts::TimerOver);
    return;
  }
  // A pending win keeps the board open and the take usable: nothing is confirmed unsent.
  if (!spinnoww()) {
    SetMessage(Texts::CollectFirst);
    return;
  }
  if (BetsLocked() || !stakes_.HasPlaced()) return;
  betstesting();
  set_interactable(betOkBtn, false);
  show(repeatbtn, false);
  show(betok, true);
  set_interactable(cancelbtn, false);
  set_interactable(takeBtn, false);
  SendBets();
  UpdateUi();
  if (auto* ok = betOkBtn.get(); ok && ok->gameObject()->child(0)) ok->gameObject()->child(0)->SetActive(false);
}

void RouletteScreen::betstesting() {
  // The tables of what goes out: the stakes placed and not yet sent.
  Roulette::Gameplay::betstesting(BoardOf(stakes_.InState(Shared::StakeState::Placed)), valuesforlowest, betvalues);
}

void RouletteScreen::SendBets() {
  if (!spinnoww()) {
    SetMessage(Texts::CollectFirst);
    return;
  }
  zoomouteffect();
  const std::vector<Shared::Stake> sent = stakes_.Send();
  if (sent.empty()) return;
  const BetLists board = BoardOf(sent);
  Roulette::Gameplay::betstesting(board, valuesforlowest, betvalues);
  const bets record = MakeBets(board, valuesforlowest, betvalues, UserDetail::playerId_Local());
  straightsum = record.totalstraightUpVal;
  splitsum = record.totalSplitVal;
  cornersum = record.totalCornerVal;
  streetsum = record.totalStreetVal;
  specificsum = record.totalspecificBetVal;
  linesum = record.totallineVal;
  PostBet(record);
  if (totalBets > 0) store();
  canPlaceBet = false;
  // Confirmed only by the server's reply; none in time gives the chips back.
  if (betReplyTimer_) StopCoroutine(betReplyTimer_);
  betReplyTimer_ = StartCoroutine(BetReplyTimeout());
}

void RouletteScreen::PostBet(const bets& data) {
  const std::string text = WriteBets(data);
  engine::log_info("OnBetsPlaced " + text);
  auto* request = Roulette_ServerRequest::intance.get();
  if (!request || !request->socket) {
    engine::log_error("OnBetsPlaced not sent: no socket connection");
    return;
  }
  request->socket->emit_text("OnBetsPlaced", text);
}

engine::Routine RouletteScreen::BetReplyTimeout() {
  co_await engine::wait_realtime(Shared::SocketReplyLines::reply_timeout());
  betReplyTimer_ = 0;
  if (!stakes_.Sending()) co_return;
  engine::log_error("OnBetsPlaced: no reply in time; the chips go back");
  ReturnBets(std::nullopt);
}

void RouletteScreen::ReturnBets(std::optional<double> server_balance) {
  if (betReplyTimer_) StopCoroutine(betReplyTimer_);
  betReplyTimer_ = 0;
  stakes_.Refuse(server_balance);
  RebuildBoard();
  KeepBalance();
  engine::Preferences::instance().set_int("addedBets", 0);
  SetMessage(Texts::BetReturned);
  set_interactable(betOkBtn, true);
  set_interactable(cancelbtn, true);
  set_interactable(takeBtn, !spinnoww());
  canPlaceBet = !ClosedByTime();
  UpdateUi();
}

void RouletteScreen::SendBets_Response(const std::string& data) {
  const auto reply = Texts::GetObjectOfType<SendBet_Res>(data);
  if (!reply) {
    engine::log_error("OnBetsPlaced: unreadable reply; the board stays and the reply time-out decides");
    return;
  }
  // Whatever the status, a balance the reply carries is the server's (another client of the
  // account may have moved it); a figure the reader refused leaves the last good one.
  const std::optional<double> server_balance = reply->data ? std::optional<double>(reply->data->balance) : std::nullopt;
  if (!stakes_.Sending()) {
    // Late, after the chips went back, or never asked for: the balance is the server's.
    engine::log_info("OnBetsPlaced reply without a bet waiting: status " + std::to_string(reply->status));
    if (server_balance) {
      stakes_.Report(*server_balance);
      KeepBalance();
    }
    UpdateUi();
    return;
  }
  if (betReplyTimer_) StopCoroutine(betReplyTimer_);
  betReplyTimer_ = 0;
  switch (reply->status) {
    case 200:
      stakes_.Accept(server_balance);
      KeepBalance();
      SetMessage(Texts::BetAccepted);
      break;
    case 400:
      ReturnBets(server_balance);
      break;
    case 222:
      // The server holds this round's bet already: the chips just sent come back, and the
      // round stays confirmed.
      stakes_.Refuse(server_balance);
      heldByServerRound_ = RoundNumber();
      RefundBoard();
      KeepBalance();
      SetMessage(Texts::BetAccepted);
      break;
    default:
      engine::log_info("none of the above");
      ReturnBets(server_balance);
      break;
  }
  UpdateUi();
}

void RouletteScreen::testing() {
  // Written in the record's declared order, as every record this table sends.
  Roulette::ServerStuff::Info details;
  details.playerId = UserDetail::playerId_Local();
  if (auto* request = Roulette_ServerRequest::intance.get(); request && request->socket)
    request->socket->emit_text("OnWinNo", engine::dump_general(details));
}

// ---------------------------------------------------------------------------------------
// The join and the round's opening

void RouletteScreen::OnCurrentTimer(const std::string& data) {
  const auto timer = Texts::GetObjectOfType<Roulette::ServerStuff::CurrentTimer>(data);
  if (!timer) throw std::runtime_error("OnCurrentTimer payload unreadable");
  engine::log_info("val  " + std::to_string(timer->gametimer));
  auto* response = Roulette_ServerResponse::instance.get();
  if (response) response->rouletterounds = timer->RoundCount;
  lastActiveRound = timer->RoundCount;
  auto& p = prefs();
  p.set_int("rthrownout", 0);
  const int stored_round = p.get_int("rouletterounds");
  if (timer->gametimer > 1 && p.get_string("roulettepaused") == "true" && stored_round != timer->RoundCount) {
    p.set_string("roulettepaused", "false");
    throwout();
    return;  // the player is leaving: nothing more of the join runs
  }
  if (stored_round != timer->RoundCount || p.get_int("Winno") > 0) StartCoroutine(roulettewinresponse());
  restoration();
  StartCoroutine(Timer(timer->gametimer));
  engine::log_info("Timer is called --> " + std::to_string(timer->gametimer));
  if (timer->gametimer <= 9) set_interactable(repeatbutton, false);
  startprevious(timer->previousWins);
  if (response)
    if (auto* t = response->RoundCount.get()) t->set_text(std::to_string(timer->RoundCount));
  show(turnonDisplay, false);
  show(cam, true);
  show(eventhandler, true);
}

void RouletteScreen::OnTimerStart(const std::string& data) {
  isTimeUp = false;
  zoomed = false;
  // A reply of the last round that never came is given up now; a late one still brings
  // the server's balance. What the last round held has had its round.
  if (stakes_.Sending()) {
    engine::log_error("OnBetsPlaced: no reply before the next round; the chips go back");
    stakes_.Refuse();
  }
  stakes_.Settle();
  if (spinnoww()) stakes_.NewRound(RoundNumber() + 1);
  RebuildBoard();
  if (const auto t = Texts::GetObjectOfType<TimerClass>(data)) timer_CountDown = t->result;
  set_interactable(exitbtn, true);
  canPlaceBet = true;
  SetMessage(winningAmount <= 0 ? Texts::MinimumBet : Texts::CollectPending);
  if (auto* r = resultTxt.get()) r->gameObject()->SetActive(false);
  if (isBetDone) {
    show(betok, false);
    show(repeatbtn, true);
    StartCoroutine(RepeatBlinkAnim("OnTimerStart"));
  } else {
    show(betok, true);
    show(repeatbtn, false);
  }
  valuesforlowest.fill(0);
  betvalues.fill(0);
  StartCoroutine(Timer(timer_CountDown));
  added = false;
  called = false;
}

engine::Routine RouletteScreen::Timer(int counter) {
  if (counter < 10) {
    set_interactable(repeatbutton, false);
    show(repeatbtn, false);
    show(betok, true);
    set_interactable(betOkBtn, false);
    canPlaceBet = false;
    isTimeUp = true;
  } else if (counter > 10) {
    isTimeUp = false;
  }
  if (auto* r = Roulette_ServerResponse::instance.get()) r->fromroulettecurrent = false;
  currentTime = counter;
  const double start = engine::Time::realtimeSinceStartup;
  int count = counter;
  int last = counter;
  for (;;) {
    if (count <= 0) {
      currentTime = 0;
      if (auto* t = timerTxt.get()) t->set_text("0 : 0");
      co_return;
    }
    const int elapsed = static_cast<int>(std::floor(engine::Time::realtimeSinceStartup - start));
    count = std::max(0, counter - elapsed);
    if (count != last) {
      last = count;
      if (auto* t = timerTxt.get()) t->set_text("0 : " + std::to_string(count));
      timernow = currentTime = count;
      if (count == 15) show(timeGlow, true);
      if (count == 10) {
        show(timeGlow, false);
        SetMessage(Texts::TimerOver);
        canPlaceBet = false;
        if (!BetsLocked() && spinnoww()) OnBetsOk();
        // The round is closed: what was placed and could not go out comes back now.
        if (stakes_.CloseRound() > 0) RebuildBoard();
        set_interactable(repeatbutton, false);
        show(repeatbtn, false);
        show(_tableImage, true);
        show(betok, true);
        set_interactable(betOkBtn, false);
      }
      if (!_isSpinning) play(timer_AudioSource);
    }
    co_await engine::next_frame();
  }
}

// ---------------------------------------------------------------------------------------
// The round's end: spin, win, history

engine::Routine RouletteScreen::OnRoundEnd(std::string data) {
  isTimeUp = true;
  co_await engine::wait_until([this] { return currentTime == 0; });
  // The result settles what the server accepted; its chips stay shown until the take.
  stakes_.Settle();
  RebuildBoard();
  stop(timer_AudioSource);
  if (spinnoww()) {
    if (OnZoom) {
      if (auto* w = wheelobj.get()) w->SetBool("wheelzoom", true);
      show(Shadow, true);
      if (auto* a = rouletteObj.get()) {
        a->set_enabled(true);
        a->Play("WheelZoom", 0);
      }
    } else {
      if (auto* a = rouletteObj.get()) a->set_enabled(false);
      Invoke([this] { afterzoom(); }, engine::Seconds(1));
    }
    _isSpinning = true;
    SetMessage(Texts::Amusement);
  }
  Winno = -1;
  if (const auto result = Texts::GetObjectOfType<DiceWinNos>(data)) {
    // A number only, whole and on the wheel; a text, even of digits, is no result.
    if (result->winNo.is_number_integer() || result->winNo.is_number_unsigned()) {
      const auto n = result->winNo.get<std::int64_t>();
      if (n >= 0 && n < kPockets) Winno = static_cast<int>(n);
    } else if (result->winNo.is_number_float()) {
      const double d = result->winNo.get<double>();
      if (d == std::trunc(d) && d >= 0 && d < kPockets) Winno = static_cast<int>(d);
    }
    auto previous = result->previousWin_single;
    while (previous.size() > 5) previous.erase(previous.begin());
    for (std::size_t i = 0; i < PreviousWin_list.size() && i < previous.size(); ++i) PreviousWin_list[i] = previous[i];
  }
  if (!spinnoww()) co_return;
  set_interactable(repeatbutton, false);
  taken = false;
  set_interactable(takeBtn, true);
  co_await engine::wait(engine::Seconds(2));
  repeatclear();
  StartCoroutine(RoundEndIenums());
}

void RouletteScreen::afterzoom() {
  if (auto* wheel = RouletteWheelController::instance.get()) wheel->Spin(Winno);
  play(spin_AudioSource);
}

engine::Routine RouletteScreen::RoundEndIenums() {
  co_await engine::wait(engine::Seconds(6.2));
  play(spin_AudioStopSource);
  stop(spin_AudioSource);
  show(_tableImage, false);
  if (OnZoom) {
    if (auto* c = cameraAnimation.get()) c->Play("Camera_Shrink", 0);
    show(Shadow, false);
  } else {
    Invoke([this] { showwinamount(); }, engine::Seconds(0.05));
  }
  _isSpinning = false;
  if (auto* r = resultTxt.get()) {
    r->set_text(Winno < 0 ? "-" : shown_number(std::to_string(Winno)));
    r->gameObject()->SetActive(true);
  }
  StartCoroutine(BetsBlink(Winno, 0.3));
  prefs().set_int("Winno", WinMark());
  if (taken || winningAmount == currentwin) {
    displayprevious();
    textcolor();
    set_interactable(repeatbutton, true);
  }
  co_await engine::wait(engine::Seconds(3));
}

void RouletteScreen::showwinamount() {
  StartCoroutine(roulettewinresponse());
  displayprevious();
  SetWinField(winningAmount);
}

void RouletteScreen::ClearTableAfterRound() {
  // The settled round's chips go; what this round holds already stays (a late reset must
  // not wipe chips placed after a take). The OK button opens again, as a cleared table's
  // does: a countdown that found the round closed (a join between rounds) shut it.
  set_interactable(betOkBtn, true);
  stakes_.NewRound(RoundNumber());
  RebuildBoard();
  if (stakes_.RoundTotal() == 0) engine::Preferences::instance().set_int("addedBets", 0);
}

engine::Routine RouletteScreen::roulettewinresponse(bool after_new_link) {
  auto sent = Shared::WebRequest::PostForm(winamounturl, game_form());
  const net::HttpResult& result = co_await sent;
  const auto reply = Shared::WebRequest::ReadReply<winneramount>(result, "Winamount");
  if (!reply || reply->status != 200) co_return;
  if (!reply->data || !reply->data->Winamount) {
    // No figure (left out, or refused by the reader): the win and the table stay as shown.
    engine::log_error("Winamount: no win figure in the reply; the win shown stays");
    co_return;
  }
  const double win = *reply->data->Winamount;
  // Back on a new link: only a win the table has not heard of yet is news, and none while
  // the table's own result or take is under way (they ask for it themselves).
  if (after_new_link && (win <= 0 || win == winningAmount || _isSpinning || countingUp_)) co_return;
  winningAmount = currentwin = win;
  SetWinField(win);
  if (win > 0) {
    play(winningaudiosource);
    SetMessage(Texts::YouWin);
    if (auto* take = takeBtn.get()) {
      if (auto* glow = take->gameObject()->child(1)) glow->SetActive(true);
      if (take->interactable() && !blinkCoroutine) blinkCoroutine = StartCoroutine(TakeBlink());
    }
  }
  if (winningAmount == 0) {
    SetMessage(Texts::Amusement);
    displayprevious();
    ClearTableAfterRound();
  }
  if (started) {
    SetWinField(win);
    if (win >= 1) {
      restore();
    } else if (isBetDone) {
      show(betok, false);
      show(repeatbtn, true);
      StartCoroutine(RepeatBlinkAnim("roulettewinresponse"));
    } else {
      show(betok, true);
      show(repeatbtn, false);
    }
    started = false;
  }
}

// ---------------------------------------------------------------------------------------
// The take

void RouletteScreen::SendTakeAmountRequest() {
  if (spinnoww()) return;
  play(takebtnaudiosource);
  SetMessage(Texts::MinimumBet);
  set_interactable(repeatbutton, true);
  show(betok, false);
  StopTakeBlink();
  taken = true;
  StartCoroutine(coinanimation());
  StartCoroutine(emptyroulettewinresponse());
  // Past the 10-s mark nothing would send new chips any more.
  canPlaceBet = !ClosedByTime();
  set_interactable(cancelbtn, true);
  displayprevious();
  if (auto* take = takeBtn.get())
    if (auto* glow = take->gameObject()->child(1)) glow->SetActive(false);
  textcolor();
  ResetAllBets();
  set_interactable(takeBtn, false);
  show(betok, false);
  if (timernow > 10) {
    show(repeatbtn, true);
    StartCoroutine(RepeatBlinkAnim("SendTakeAmountRequest"));
  } else {
    show(betok, true);
    set_interactable(betOkBtn, false);
  }
  ShowPrevious(PreviousWin_list);
}

engine::Routine RouletteScreen::coinanimation() {
  // Counts the win up on the label only; the balance takes it when the server confirms
  // the take.
  countingUp_ = true;
  const double from = stakes_.Shown();  // before the take is confirmed
  co_await engine::wait(engine::Seconds(0.5));
  const double total = winningAmount;
  const double duration = std::clamp(total / 100.0, 0.5, 4.0);
  double elapsed = 0, next_tick = 0;
  while (elapsed < duration) {
    if (elapsed >= next_tick) {
      play(betAudioSource);
      next_tick += 0.1;
    }
    const double remaining = std::nearbyint((1.0 - elapsed / duration) * total);
    ShowBalance(from + (total - remaining));
    winningAmount = remaining;
    SetWinField(remaining);
    co_await engine::next_frame();
    elapsed += engine::Time::deltaTime;
  }
  winningAmount = 0;
  SetWinField(0);
  countingUp_ = false;
  UpdateUi();
}

engine::Routine RouletteScreen::emptyroulettewinresponse() {
  const double win = currentwin;
  auto sent = Shared::WebRequest::PostForm(emptyurl, game_form());
  const net::HttpResult& result = co_await sent;
  if (!result.ok()) {
    // The server may still hold the win: asking for it now could count it twice.
    engine::log_error("Error DeletePreviousWinamount: " + result.error_text);
    co_return;
  }
  // The take is confirmed: the win is the player's. Whether a figure reported since the
  // result already held it only the server knows, so its balance is asked for too.
  stakes_.Credit(win);
  KeepBalance();
  if (!countingUp_) UpdateUi();
  Resync();
  // Only a cleared win is asked for again, once the count-up has put it in the balance.
  co_await engine::wait_while([this] { return countingUp_; });
  StartCoroutine(roulettewinresponse());
}

engine::Routine RouletteScreen::TakeBlink() {
  for (;;) {
    auto* take = takeBtn.get();
    auto* glow = take ? take->gameObject()->child(1) : nullptr;
    if (glow) glow->SetActive(!glow->activeSelf());
    co_await engine::wait(engine::Seconds(1));
  }
}

void RouletteScreen::StopTakeBlink() {
  if (blinkCoroutine) StopCoroutine(blinkCoroutine);
  blinkCoroutine = 0;
}

// ---------------------------------------------------------------------------------------
// History strip

void RouletteScreen::startprevious(const std::vector<std::string>& values) {
  StartCoroutine(roulettewinresponse());
  ShowPrevious(values);
}

void RouletteScreen::ShowPrevious(const std::vector<std::string>& values) {
  if (values.size() >= 5) {
    std::vector<std::string> list = PreviousWin_list;
    list.insert(list.end(), values.begin(), values.end());
    while (list.size() > 5) list.erase(list.begin());
    PreviousWin_list = std::move(list);
    displayprevious();
    textcolor();
  }
  if (PreviousWin_list.empty()) return;
  const auto last = engine::parse_int_tolerant(PreviousWin_list.back());
  if (auto* wheel = RouletteWheelController::instance.get()) wheel->SetInitialAngle(static_cast<int>(last.value_or(-1)));
}

void RouletteScreen::displayprevious() {
  for (std::size_t i = 0; i < PreviousWin_Text.size() && i < PreviousWin_list.size(); ++i)
    if (auto* t = PreviousWin_Text[i].get()) t->set_text(shown_number(PreviousWin_list[i]));
}

void RouletteScreen::textcolor() {
  for (const auto& w : PreviousWin_Text) {
    auto* t = w.get();
    if (!t) continue;
    const auto n = static_cast<int>(engine::parse_int_tolerant(t->text()).value_or(-1));
    t->set_color(is_red(n) ? engine::Color{1, 0, 0, 1} : n == 0 ? engine::Color{0, 1, 0, 1} : engine::Color{1, 1, 1, 1});
  }
}

// ---------------------------------------------------------------------------------------
// Forced exits and small controls

void RouletteScreen::CheckRoundInactivity() {
  const int round = RoundNumber();
  if (round == lastActiveRound || lastActiveRound == -1) return;
  if (totalBets > 0 || isBetConfirmed()) {
    consecutiveInactiveRounds = 0;
    return;
  }
  ++consecutiveInactiveRounds;
  if (consecutiveInactiveRounds >= MAX_INACTIVE_ROUNDS) LogoutDueToRoundInactivity();
}

void RouletteScreen::LogoutDueToRoundInactivity() {
  engine::log_info("roulette: two rounds without a bet; logging out");
  leaving_ = true;
  StopAllCoroutines();
  if (isBetConfirmed() || !spinnoww()) SaveRound();
  LobbyScripts::DeleteAllPreferences();
  prefs().save();
  engine::world().load_scene("Login");
}

void RouletteScreen::throwout() {
  LobbyScripts::DeleteAllPreferences();
  Emit("onleaveRoom");
  prefs().set_int("rthrownout", 1);
}

void RouletteScreen::zoom_function() {
  OnZoom = !OnZoom;
  for (auto* b : {&leftnew, &rightnew, &_wheelZoom_transition})
    if (auto* o = b->get(); o && o->child(1))
      if (auto* t = o->child(1)->GetComponent<engine::Text>()) t->set_text(OnZoom ? "ON" : "OFF");
  if (auto* c = cameraAnimation.get()) c->set_enabled(OnZoom);
}

void RouletteScreen::tester(int number) {
  if (auto* wheel = RouletteWheelController::instance.get()) wheel->Spin(number);
}

}  // namespace Roulette::Gameplay
