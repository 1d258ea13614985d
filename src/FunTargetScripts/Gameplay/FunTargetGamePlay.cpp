#include "FunTargetScripts/Gameplay/FunTargetGamePlay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>

#include "Common/ButtonBlinker.h"
#include "FunTargetScripts/FunTarget_ServerStuff.h"
#include "FunTargetScripts/Gameplay/SpinWheelWithoutPlugin.h"
#include "LobbyScripts/Constants.h"
#include "Shared/AppSettings.h"
#include "Shared/Points.h"
#include "Shared/WebRequest.h"
#include "Shared/WebRequestHandler.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/number_text.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "Shared/last_round_holders.h"
#include "net/socket_client.h"
#include "Shared/savebinary.h"

namespace FunTarget::GamePlay {

using namespace std::chrono_literals;
using FunTarget::ServerStuff::FunTarget_ServerRequest;
using FunTarget::ServerStuff::FunTarget_ServerResponse;

namespace {

engine::Preferences& prefs() { return engine::Preferences::instance(); }

std::string player_id() { return "VQ" + prefs().get_string("email"); }

// The general number form of the total: no decimals for a whole number.
std::string number_text(double v) { return engine::format_number(v); }

// A win as the win display shows it: the whole figure.
std::string win_text(double win) { return Shared::WholePointsText(win); }

// The round holders and the stored "funwin" keep whole figures in an int: a figure past
// its range is kept as the largest one, with a line, never wrapped.
int holder_figure(double v) {
  constexpr double kMax = std::numeric_limits<int>::max();
  if (!(v >= 0)) return 0;
  if (v > kMax) {
    engine::log_error("Fun Target: the figure " + Shared::WholePointsText(v) + " is past what the round file keeps; " +
                      "it keeps " + Shared::WholePointsText(kMax));
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(v);
}

// 2 % of what is left, rounded to the nearest whole number with halves to the even one.
double count_up_step(double remaining) {
  const float share = 0.02f * static_cast<float>(remaining);
  return std::nearbyint(static_cast<double>(share));
}

// A digit's key in the owner of the stakes: the digit written in decimal.
std::string spot_of(int digit) { return std::to_string(digit); }
int digit_of(const std::string& spot) { return spot.size() == 1 && spot[0] >= '0' && spot[0] <= '9' ? spot[0] - '0' : -1; }

// This round's placed (never sent) stakes on one digit.
int placed_on(const Shared::RoundStakes& stakes, int digit) {
  double sum = 0;
  for (const auto& s : stakes.InState(Shared::StakeState::Placed))
    if (s.spot == spot_of(digit)) sum += s.amount;
  return static_cast<int>(sum);
}

constexpr const char* kBetToStart = "Please Bet to Start Game . Minimum Bet = 5 ";

}  // namespace

FunTargetGamePlay::FunTargetGamePlay() {
  const std::string& base = LobbyScripts::Constants::MAINURL;
  winamounturl = base + "/user/Winamount";
  emptyurl = base + "/user/DeletePreviousWinamount";
  previousurl = base + "/user/funtarget";
  setplayeroffline = base + "/user/SetplayerOffline";
}

void FunTargetGamePlay::Awake() { Instance = this; }

// ---------------------------------------------------------------------------------------
// Reading and drawing the screen

double FunTargetGamePlay::WinDisplayValue() const {
  const auto* win = winnigText.get();
  if (!win) return 0;
  const auto v = engine::parse_int_tolerant(win->text());
  return v ? static_cast<double>(*v) : 0;
}

bool FunTargetGamePlay::spinnow() const { return WinDisplayValue() <= 0; }

std::string FunTargetGamePlay::FormatBalance(double value) { return Shared::PointsText(value); }

int FunTargetGamePlay::RoundNumber() const {
  auto* link = FunTarget_ServerResponse::instance.get();
  return link ? link->roundcounttillnow : 0;
}

int FunTargetGamePlay::SumOf(const std::array<int, 10>& values) const {
  return std::accumulate(values.begin(), values.end(), 0);
}

std::array<int, 10> FunTargetGamePlay::betHolder() const {
  std::array<int, 10> out{};
  for (const auto& s : stakes.Stakes())
    if (const int d = digit_of(s.spot); d >= 0) out[static_cast<std::size_t>(d)] += static_cast<int>(s.amount);
  return out;
}

double FunTargetGamePlay::totalBet() const { return SumOf(betHolder()); }

engine::Button* FunTargetGamePlay::DigitButton(int digit) const {
  const engine::Weak<engine::Button>* all[] = {&zeroBetBtn, &oneBetBtn, &twoBetBtn,   &threeBetBtn, &fourBetBtn,
                                               &fiveBetBtn, &sixBetBtn, &sevenBetBtn, &eightBetBtn, &nineBetBtn};
  return digit >= 0 && digit < 10 ? all[digit]->get() : nullptr;
}

std::vector<ButtonBlinker*> FunTargetGamePlay::BoardBlinkers() const {
  std::vector<ButtonBlinker*> out;
  if (auto* board = betButtons.get()) board->GetComponentsInChildren(out);
  return out;
}

void FunTargetGamePlay::StopBoardBlinkers(bool onlyBlinking) {
  for (ButtonBlinker* b : BoardBlinkers()) {
    if (b->gameObject()->name() == "BetValue") continue;
    if (onlyBlinking && !b->IsBlinking()) continue;
    b->StopBlinking();
  }
}

void FunTargetGamePlay::StartBlink(engine::Component* target) {
  if (!target) return;
  if (auto* blinker = target->gameObject()->GetComponent<ButtonBlinker>()) StartCoroutine(blinker->TriggerBlinking());
}

void FunTargetGamePlay::StopBlink(engine::Component* target) {
  if (!target) return;
  if (auto* blinker = target->gameObject()->GetComponent<ButtonBlinker>()) blinker->StopBlinking();
}

// A board button's look: its blinker's second sprite when staked, its first otherwise.
void FunTargetGamePlay::ShowLook(engine::GameObject* button, bool staked) {
  auto* blinker = button ? button->GetComponent<ButtonBlinker>() : nullptr;
  if (!blinker) return;
  if (auto* image = blinker->buttonImage.get()) image->set_sprite(staked ? blinker->sprite2 : blinker->sprite1);
}

void FunTargetGamePlay::ShowStake(int digit) {
  if (auto* label = betvaluetxt[static_cast<std::size_t>(digit)].get()) {
    const int stake = betHolder()[static_cast<std::size_t>(digit)];
    label->set_text(stake > 0 ? std::to_string(stake) : "");
  }
}

void FunTargetGamePlay::ShowStakes() {
  for (int d = 0; d < 10; ++d) ShowStake(d);
  if (auto* t = totalBetText.get()) t->set_text(number_text(totalBet()));
}

void FunTargetGamePlay::ShowBalance() {
  if (auto* t = balanceText.get()) t->set_text(Shared::PointsText(stakes.Shown()));
}

void FunTargetGamePlay::SetMessage(std::string_view text) {
  if (auto* t = messageText.get()) t->set_text(std::string(text));
}

void FunTargetGamePlay::SetInteractable(engine::Button* b, bool on) {
  if (b) b->set_interactable(on);
}

void FunTargetGamePlay::SetShown(engine::Button* b, bool on) {
  if (b) b->gameObject()->SetActive(on);
}

void FunTargetGamePlay::UpdateUi() {
  if (auto* t = winnigText.get()) t->set_text(win_text(winnerAmount));
  if (auto* t = totalBetText.get()) t->set_text(number_text(totalBet()));
}

void FunTargetGamePlay::imageselect(int number) {
  for (std::size_t i = 0; i < coinimages.size(); ++i) {
    if (auto* image = coinimages[i].get())
      image->set_color({1, 1, 1, static_cast<int>(i) == number ? 1.f : 0.6666667f});
  }
}

void FunTargetGamePlay::DrawHistory() {
  for (std::size_t i = 0; i < previousWinsText.size() && i < previousWinsdata.size(); ++i)
    if (auto* slot = previousWinsText[i].get()) slot->set_text(std::to_string(previousWinsdata[i]));
}

// What a game writes as "points" is the shown balance: a reload of the room starts from it.
void FunTargetGamePlay::StorePoints() { Shared::StorePoints(stakes.Shown()); }

// ---------------------------------------------------------------------------------------
// Start, frame, wiring

void FunTargetGamePlay::Start() {
  omegaCounter = 0;
  roundcount.clear();
  isthisisAFirstRound = true;
  isdataLoaded = true;
  lastRoundWins = {};
  stakes.Reset();
  stakes.Report(std::max(0.0, Shared::StoredPoints()));
  ShowBalance();
  if (auto* t = totalBetText.get()) t->set_text(number_text(totalBet()));
  AddListners();
  imageselect(0);
  if (prefs().get_string("funpaused") == "true") {
    // The first sync restores a bet confirmed before the pause, already paid for; a repeat
    // here would take its stakes from the balance a second time.
    engine::log_info("paused in round " + std::to_string(prefs().get_int("funtargetround")) + ", room round " +
                     std::to_string(RoundNumber()));
  }
  if (WinPending()) {
    StartBlink(takeBtn.get());
    SetInteractable(betOkBtn.get(), false);
    StopBlink(betOkBtn.get());
  }
  _isStart = true;
  SetShown(betOkBtn.get(), true);
  StopBlink(betOkBtn.get());
  SetShown(repeatBtn.get(), false);
  StopBlink(repeatBtn.get());
}

void FunTargetGamePlay::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) close();
  if (isContinuousBetting && (!canPlaceBet || isTimeUp)) StopContinuousBetting();
}

void FunTargetGamePlay::AddListners() {
  auto on = [](const engine::Weak<engine::Button>& b, std::function<void()> fn) {
    if (auto* button = b.get()) button->onClick.connect(std::move(fn));
  };
  on(exitBtn, [this] { close(); });
  on(betOkBtn, [this] { BetOk(); });
  on(clearBtn, [this] { ClearBets(); });
  on(doubleBtn, [this] { DoubleBets(); });
  on(repeatBtn, [this] { RepeatButton(); });
  on(takeBtn, [this] { TakeButton(); });
  on(cancelSpecificBtn, [this] { CancelLastBet(); });
  for (int d = 0; d < 10; ++d)
    if (auto* b = DigitButton(d)) SetupContinuousBetting(b, d);
}

void FunTargetGamePlay::SetupContinuousBetting(engine::Button* betButton, int betIndex) {
  auto* trigger = betButton->gameObject()->GetComponent<engine::EventTrigger>();
  if (!trigger) trigger = betButton->gameObject()->AddComponent<engine::EventTrigger>();
  engine::GameObject* btnRef = betButton->gameObject();
  trigger->onPointerDown.connect([this, betIndex, btnRef] { StartContinuousBetting(betIndex, btnRef); });
  trigger->onPointerUp.connect([this] { StopContinuousBetting(); });
  trigger->onPointerExit.connect([this] { StopContinuousBetting(); });
}

// ---------------------------------------------------------------------------------------
// Board

void FunTargetGamePlay::StartContinuousBetting(int betIndex, engine::GameObject* btnRef) {
  StopContinuousBetting();
  isContinuousBetting = true;
  holdRoutine_ = StartCoroutine(ContinuousBetting(betIndex, btnRef));
}

void FunTargetGamePlay::StopContinuousBetting() {
  isContinuousBetting = false;
  if (holdRoutine_) StopCoroutine(std::exchange(holdRoutine_, 0));
}

engine::Routine FunTargetGamePlay::ContinuousBetting(int betIndex, engine::Weak<engine::GameObject> btnRef) {
  auto place = [&] {
    AddBet(betIndex, btnRef.get());
    if (auto* sounds = funtargetSounds.get()) sounds->BetButtonPress();
  };
  place();
  co_await engine::wait(0.1s);
  const engine::Seconds period = continuousBetDelay;
  for (;;) {
    if (!isContinuousBetting) break;
    place();
    co_await engine::wait(period);
  }
  holdRoutine_ = 0;
}

void FunTargetGamePlay::AddBet(int betIndex, engine::GameObject* btnREf) {
  if (betIndex < 0 || betIndex > 9) return;
  const auto i = static_cast<std::size_t>(betIndex);
  const int chip = currentlySectedChip;
  if (!isdataLoaded) return SetMessage("Please wait for data to load");
  if (!canPlaceBet || isTimeUp) return SetMessage(isTimeUp ? "Betting time is over" : "Betting not available now");
  if (chip == 0) return SetMessage("Please select a chip first");
  const double win = WinDisplayValue();
  if (balance() < chip || win != 0)
    return SetMessage(win >= 1 ? "Please collect winning amount" : "Not enough balance");
  if (chip + static_cast<int>(stakes.OnSpot(spot_of(betIndex))) >= SINGLE_BET_LIMIT + 1)
    return SetMessage("Only 5000 bet amount allowed per number");

  if (chip == -1) {
    // Only what was placed and never sent comes off: a stake the server holds stays.
    if (placed_on(stakes, betIndex) == 0) return;
    ReplacePlaced(betIndex, 0);
  } else {
    if (!PlaceOn(betIndex, chip)) return SetMessage("Not enough balance");
    latestBetIndex = betIndex;
    SetMessage("You can either make bet or press Bet Ok button");
  }
  StopBoardBlinkers(true);
  ShowLook(btnREf, true);
  if (auto* ok = betOkBtn.get()) {
    if (auto* caption = ok->label()) caption->set_text("BET OK");
  }
  prefs().set_int("funclosed", 1);
  SetInteractable(betOkBtn.get(), true);
  SetShown(betOkBtn.get(), true);
  SetShown(repeatBtn.get(), false);
  StartBlink(betOkBtn.get());
  StopBlink(arrow.get() ? arrow->GetComponent<ButtonBlinker>() : nullptr);
  SetInteractable(clearBtn.get(), true);
  SetInteractable(cancelSpecificBtn.get(), true);
  isPreviousBetPlaced = true;
  ShowStake(betIndex);
  ShowBalance();
  UpdateUi();
  if (betHolder()[i] >= 1) MarkPlayerActiveInRound();
}

bool FunTargetGamePlay::PlaceOn(int digit, int amount) { return stakes.Place(spot_of(digit), amount); }

void FunTargetGamePlay::ReplacePlaced(int digit, int keep) {
  const std::vector<Shared::Stake> placed = stakes.InState(Shared::StakeState::Placed);
  stakes.Clear();
  for (const auto& s : placed)
    if (s.spot != spot_of(digit)) stakes.Place(s.spot, s.amount);
  if (keep > 0) stakes.Place(spot_of(digit), keep);
}

void FunTargetGamePlay::MarkPlayerActiveInRound() {
  consecutiveInactiveRounds = 0;
  lastActiveRound = RoundNumber();
}

void FunTargetGamePlay::CancelLastBet() {
  const int d = latestBetIndex;
  if (d < 0 || d > 9) return;
  const int s = placed_on(stakes, d);
  if (s <= 0) return;
  // The eraser takes the whole stake: a chip of -1 would add to it instead.
  const int a = currentlySectedChip > 0 ? std::min(currentlySectedChip, s) : s;
  ReplacePlaced(d, s - a);
  ShowBalance();
  ShowStake(d);
  if (betHolder()[static_cast<std::size_t>(d)] <= 0)
    if (auto* b = buttonimages[static_cast<std::size_t>(d)].get()) ShowLook(b->gameObject(), false);
  UpdateUi();
}

void FunTargetGamePlay::ClearBets() {
  StopBoardBlinkers(false);
  clearb();
}

void FunTargetGamePlay::clearb() {
  // Only what was placed and never sent goes back: the server's stakes stay on the board.
  stakes.Clear();
  ShowStakes();
  isUserPlacedBets = false;
  SetInteractable(betOkBtn.get(), false);
  StopBlink(betOkBtn.get());
  if (!BetHeld()) {
    SetInteractable(repeatBtn.get(), true);
    StartBlink(repeatBtn.get());
  }
  canPlaceBet = !BetHeld();
  ShowBalance();
  UpdateUi();
}

void FunTargetGamePlay::DoubleBets() {
  if (!isdataLoaded) return SetMessage("Please wait for data to load");
  // Only this round's placed stakes double: a stake the server holds is not the board's to raise.
  const int sum = static_cast<int>(stakes.Total(Shared::StakeState::Placed));
  if (sum == 0) return SetMessage("No bets placed yet");
  if (balance() <= 2.0 * sum) return SetMessage("Not enough balance");
  if (2 * sum > SINGLE_BET_LIMIT) return SetMessage("Reached bet limit");
  for (const auto& s : stakes.InState(Shared::StakeState::Placed)) stakes.Place(s.spot, s.amount);
  ShowStakes();
  ShowBalance();
  UpdateUi();
}

void FunTargetGamePlay::BetOk() {
  StopBlink(betOkBtn.get());
  if (!stakes.HasPlaced()) return SetMessage(kBetToStart);
  if (!isdataLoaded) return SetMessage("Please wait for data to load");
  auto* ok = betOkBtn.get();
  const bool pre = ok && ok->label() && ok->label()->text() == "Pre";
  if (SumOf(previousBet) != 0 && !isPreviousBetPlaced && pre) {
    PlacePreviousBets();
    ok->label()->set_text("BET OK");
    UpdateUi();
    return;
  }
  canPlaceBet = false;
  isUserPlacedBets = true;
  for (auto* b : {cancelSpecificBtn.get(), repeatBtn.get(), doubleBtn.get(), clearBtn.get(), betOkBtn.get()})
    SetInteractable(b, false);
  previousBet = betHolder();
  prefs().set_string("OnBetConfirmed", "true");
  // The confirmation and its message wait for the server's answer.
  SetMessage(WinPending() ? "Please Collect the winning amount first " : "");
  SendBets();
  UpdateUi();
  StopBlink(repeatBtn.get());
}

void FunTargetGamePlay::PlacePreviousBets() {
  const int sum = SumOf(previousBet);
  if (!(balance() > sum)) return SetMessage("Not enough balance");
  for (int d = 0; d < 10; ++d)
    if (previousBet[static_cast<std::size_t>(d)] > 0) PlaceOn(d, previousBet[static_cast<std::size_t>(d)]);
  const auto board = betHolder();
  for (int d = 0; d < 10; ++d)
    if (auto* b = DigitButton(d))
      if (auto* label = b->label())
        label->set_text(board[static_cast<std::size_t>(d)] > 0 ? std::to_string(board[static_cast<std::size_t>(d)]) : "");
  isPreviousBetPlaced = true;
  ShowBalance();
  if (auto* t = totalBetText.get()) t->set_text(number_text(totalBet()));
  previousBet = {};
}

void FunTargetGamePlay::SendBets() {
  if (WinPending()) return SetMessage("Please collect winning amount first");
  const std::vector<Shared::Stake> out = stakes.Send();
  if (!out.empty()) {
    // A snapshot that cannot be written must not keep the bet from going out.
    try {
      currentround();
      storedata();
    } catch (const std::exception& e) {
      engine::log_error(std::string("Fun Target: the round snapshot failed (") + e.what() + "); the bet goes out");
    }
  }
  std::array<int, 10> record{};
  for (const auto& s : out)
    if (const int d = digit_of(s.spot); d >= 0) record[static_cast<std::size_t>(d)] += static_cast<int>(s.amount);
  const FunTargetClasses::Bet bet = FunTargetClasses::Bet::Of(player_id(), record);
  const bool posted = PostBet(bet);
  engine::log_info(engine::dump_general(bet));
  canPlaceBet = false;
  if (!posted) {
    if (!out.empty()) RejectBets("", std::nullopt);
    return;
  }
  awaiting_.push_back({++sends_, out, false});
  ++moneyEpoch_;
  if (!out.empty()) StartCoroutine(BetReplyWatch(sends_));
}

bool FunTargetGamePlay::PostBet(const FunTargetClasses::Bet& data) {
  ++omegaCounter;
  auto* link = FunTarget_ServerResponse::instance.get();
  net::SocketClient* socket = link ? link->socket : nullptr;
  if (!socket) {
    engine::log_error("OnBetsPlaced not sent: no socket connection");
    return false;
  }
  // As text: a JSON object of the library would sort the record's keys.
  socket->emit_text("OnBetsPlaced", engine::dump_general(data));
  return true;
}

// A send that hears nothing within the request time-out is taken as refused; its stakes
// are kept, so a late acceptance can put them back.
engine::Routine FunTargetGamePlay::BetReplyWatch(int sendNumber) {
  co_await engine::wait_realtime(engine::Seconds(Shared::AppSettings::Get().http_timeout));
  const auto it = std::find_if(awaiting_.begin(), awaiting_.end(), [&](const SentRecord& r) { return r.id == sendNumber; });
  if (it == awaiting_.end() || it->timedOut) co_return;
  it->timedOut = true;
  // Only the newest send that timed out can still be answered late.
  std::erase_if(awaiting_, [&](const SentRecord& r) { return r.timedOut && r.id < sendNumber; });
  if (!stakes.Sending()) co_return;
  engine::log_error("OnBetsPlaced: no reply in time; the stakes go back");
  RejectBets("", std::nullopt);
  AskServerBalance();
}

// A send given back for lack of a reply may have reached the server all the same, its reply
// lost with the link; a new link may find a server that restarted with another figure: the
// server's balance says. A figure counts only if nothing was sent, answered, taken or settled
// while it was out; else it is asked again once the board is still. One question at a time.
void FunTargetGamePlay::AskServerBalance() {
  if (balanceRoutine_) StopCoroutine(std::exchange(balanceRoutine_, 0));
  balanceRoutine_ = StartCoroutine(ServerBalance());
}

// Still: no stake the server holds or may hold, no win waiting for the take. A server that
// books wins at the result holds them in its balance before the take, and its answer cannot
// be told apart from the result it may overtake; with nothing of the round on its side, no
// result moves the balance.
bool FunTargetGamePlay::BoardStill() const {
  return !stakes.Sending() && !stakes.Confirmed() && !stakes.Any(Shared::StakeState::Settled) && !WinPending() &&
         !isProcessingTake;
}

engine::Routine FunTargetGamePlay::ServerBalance() {
  constexpr int kTries = 3;
  for (int attempt = 1;; ++attempt) {
    co_await engine::wait_until([this] { return BoardStill(); });
    const int epoch = moneyEpoch_;
    std::optional<double> figure;
    co_await Shared::RequestBalance([&figure](double f) { figure = f; });
    if (figure && moneyEpoch_ == epoch && BoardStill()) {
      stakes.Report(*figure);
      ShowBalance();
      StorePoints();
      break;
    }
    if (attempt == kTries) {
      engine::log_error("balance request: no figure the board could take; the shown balance stays");
      break;
    }
    engine::log_info("balance request: the figure is older than the board; asked again");
    co_await engine::wait_realtime(1s);
  }
  balanceRoutine_ = 0;
}

// The room joined again on a new link: the server may have lost the win it owed, restarted
// with another balance, or answered a send whose reply went with the old link.
void FunTargetGamePlay::BackOnNewLink() {
  engine::log_info("Fun Target: back on a new link; the win and the balance are asked again");
  StartCoroutine(Resync());
}

engine::Routine FunTargetGamePlay::Resync() {
  if (WinPending()) {
    co_await engine::wait_while([this] { return isProcessingTake; });
    if (WinPending()) co_await funtargetwinresponse();
  }
  AskServerBalance();
}

void FunTargetGamePlay::currentround() {
  withingame::confirmed = BetHeld();
  withingame::funtargetwinning = holder_figure(WinDisplayValue());
  withingame::RoundCount = RoundNumber();
  withingame::funtarget_previous = {};
  for (std::size_t i = 0; i < 10; ++i) {
    const auto* label = betvaluetxt[i].get();
    const auto v = label ? engine::parse_int_tolerant(label->text()) : std::nullopt;
    withingame::funtarget_previous[i] = v ? static_cast<int>(*v) : 0;
  }
}

void FunTargetGamePlay::storedata() {
  Funtargetlast::funtargetvalue = withingame::funtarget_previous;
  SaveRoundFile();
}

// The file holds the stakes and the current pending win; a failed write keeps the old file.
void FunTargetGamePlay::SaveRoundFile() {
  Funtargetlast::winningAmount = withingame::funtargetwinning;
  try {
    if (!savebinary::savefunctionfuntarget()) engine::log_error("Fun Target: the round file was not written");
  } catch (const std::exception& e) {
    engine::log_error(std::string("Fun Target: the round file was not written: ") + e.what());
  }
}

void FunTargetGamePlay::ResetAllBets() {
  prefs().set_int("funclosed", 0);
  PreviousbetHolder = betHolder();
  // The board empties: chips never sent go back, the settled ones are done with.
  stakes.Clear();
  stakes.NewRound(stakes.Round());
  ShowStakes();
  isUserPlacedBets = false;
  if (auto* ok = betOkBtn.get(); ok && ok->gameObject()->activeSelf()) {
    ok->set_interactable(false);
    StopBlink(ok);
  }
  canPlaceBet = !BetHeld();
  isTimeUp = false;
  ShowBalance();
  UpdateUi();
  for (ButtonBlinker* b : BoardBlinkers()) ShowLook(b->gameObject(), false);
}

// ---------------------------------------------------------------------------------------
// Round cycle

void FunTargetGamePlay::OnTimerStart(const std::string& res) {
  CheckRoundInactivity();
  if (loggedOut_) return;
  if (activeTimerRoutine) StopCoroutine(std::exchange(activeTimerRoutine, 0));
  // A bet put back on joining was of a round that has ended here unseen: off the board,
  // or the countdown would take it for this one.
  const auto& all = stakes.Stakes();
  if (std::any_of(all.begin(), all.end(), [](const Shared::Stake& s) { return s.restored && s.state == Shared::StakeState::Accepted; }))
    stakes.Settle();
  // The result of the round that ended went by while the link was down: it settled the bet
  // all the same, and the server says what it won.
  const bool resultUnseen = stakes.Confirmed() && lastResultRound_ != RoundNumber() && !WinPending();
  if (resultUnseen) {
    engine::log_info("Fun Target: the result of round " + std::to_string(RoundNumber()) +
                     " went by unseen; its bet is settled and its win asked");
    stakes.Settle();
    StartCoroutine(funtargetwinresponse());
  }
  // The chips of a round whose win waits for the take stay on the table until then.
  if (!WinPending()) stakes.NewRound(RoundNumber() + 1);
  ShowStakes();
  if (auto* ok = betOkBtn.get(); ok && ok->gameObject()->activeInHierarchy()) {
    ok->set_interactable(false);
    StopBlink(ok);
  }
  SetInteractable(closebtn.get(), true);
  SetInteractable(repeatBtn.get(), true);
  StartBlink(repeatBtn.get());
  const bool previous = SumOf(PreviousbetHolder) > 0 || SumOf(withingame::funtarget_previous) > 0;
  SetShown(repeatBtn.get(), previous);
  SetShown(betOkBtn.get(), !previous);
  isdataLoaded = true;
  isTimeUp = false;
  canPlaceBet = true;
  if (BetHeld()) {
    // Sent after the last result: these stakes are this round's.
    canPlaceBet = false;
    StopBlink(repeatBtn.get());
    LockBoard();
  }
  const auto timer = Shared::GetObjectOfType<TimerClass>(res);
  if (!timer) {
    engine::log_error("OnTimerStart: unreadable payload; no countdown this round");
    return;
  }
  omegaCounter = 0;
  timer_CountDown = timer->result;
  activeTimerRoutine = StartCoroutine(Timer(timer->result));
}

void FunTargetGamePlay::LockBoard() {
  canPlaceBet = false;
  for (auto* b : {cancelSpecificBtn.get(), repeatBtn.get(), doubleBtn.get(), clearBtn.get(), betOkBtn.get()})
    SetInteractable(b, false);
}

void FunTargetGamePlay::MonitorBets() {
  if (isTimeUp || isUserPlacedBets || BetHeld()) LockBoard();
}

void FunTargetGamePlay::AutoSend() {
  if (BetHeld() || !stakes.HasPlaced() || WinPending()) return;
  SendBets();
  SetMessage("Bet Time Over");
}

engine::Routine FunTargetGamePlay::Timer(int counter) {
  isTimeUp = false;
  const double startedAt = engine::Time::realtimeSinceStartup;
  const int startCount = counter;
  for (auto* b : {cancelSpecificBtn.get(), doubleBtn.get(), clearBtn.get()}) SetInteractable(b, true);
  if (winnerAmount == 0)
    if (auto* repeat = repeatBtn.get(); repeat && repeat->gameObject()->activeInHierarchy()) {
      repeat->set_interactable(true);
      StartBlink(repeat);
    }
  isUserPlacedBets = false;
  if (counter <= 0) co_return;
  for (;;) {
    const int elapsed = static_cast<int>(std::floor(engine::Time::realtimeSinceStartup - startedAt + 1e-9));
    const int n = startCount - elapsed;
    if (n >= 0 && n < counter) {
      counter = n;
      if (n != 0)
        if (auto* tick = timerAudio.get()) tick->Play();
    }
    co_await engine::wait_realtime(0.1s);

    if (auto* link = FunTarget_ServerResponse::instance.get()) link->fromcurrent = false;
    if (counter == 15) StartTimerBlink();
    if (counter >= 1 && counter <= 10) {
      StopTimerBlink();
      canPlaceBet = false;
      SetMessage("Bet Time Over");
      AutoSend();
    }
    if (counter == 0) StopTimerBlink();
    currentTime = counter;
    if (auto* t = timerText.get()) t->set_text("0:" + std::to_string(counter));
    MonitorBets();
    if (counter > 11) continue;
    isTimeUp = true;
    if (counter <= 0) break;
  }
  activeTimerRoutine = 0;
}

void FunTargetGamePlay::StartTimerBlink() {
  if (isTimerBlinking) return;
  isTimerBlinking = true;
  timerBlinkRoutine_ = StartCoroutine(TimerBlink());
}

void FunTargetGamePlay::StopTimerBlink() {
  if (!isTimerBlinking) return;
  isTimerBlinking = false;
  if (timerBlinkRoutine_) StopCoroutine(std::exchange(timerBlinkRoutine_, 0));
  if (auto* image = timerImageToBlink.get()) image->gameObject()->SetActive(false);
}

engine::Routine FunTargetGamePlay::TimerBlink() {
  while (isTimerBlinking) {
    if (auto* image = timerImageToBlink.get()) image->gameObject()->SetActive(!image->gameObject()->activeSelf());
    co_await engine::wait(blinkInterval);
  }
}

void FunTargetGamePlay::RejectBets(const std::string& message, std::optional<double> serverBalance) {
  stakes.Refuse(serverBalance);
  ShowStakes();
  isUserPlacedBets = false;  // or the countdown would lock the board it opens again
  withingame::confirmed = BetHeld();
  canPlaceBet = !isTimeUp && !BetHeld();
  for (ButtonBlinker* b : BoardBlinkers()) ShowLook(b->gameObject(), false);
  if (!isTimeUp) {
    SetShown(betOkBtn.get(), true);
    SetInteractable(betOkBtn.get(), true);
    SetInteractable(clearBtn.get(), true);
    SetInteractable(cancelSpecificBtn.get(), true);
  }
  ShowBalance();
  SetMessage(message.empty() ? "Bet rejected. Please try again." : message);
  UpdateUi();
}

void FunTargetGamePlay::SendBets_Response(const std::string& data) {
  const auto reply = Shared::GetObjectOfType<FunTargetClasses::SendBet_Res>(data);
  if (!reply) {
    engine::log_error("OnBetsPlaced: unreadable reply; the board stays as it is");
    return;
  }
  // The balance only when the reply carries one the points reader takes.
  const std::optional<double> server_balance = reply->data ? std::optional<double>(reply->data->balance) : std::nullopt;
  ++moneyEpoch_;
  // The newest send still waiting is the one answered; with none, a late answer to the
  // one that timed out.
  const auto live = std::find_if(awaiting_.rbegin(), awaiting_.rend(), [](const SentRecord& r) { return !r.timedOut; });
  if (live == awaiting_.rend()) {
    if (awaiting_.empty()) {
      engine::log_info("OnBetsPlaced: a reply to no send of this visit; only its balance is taken");
      if (server_balance) stakes.Report(*server_balance);
      ShowBalance();
      if (server_balance) StorePoints();
      return;
    }
    const SentRecord late = awaiting_.back();
    awaiting_.clear();
    return LateReply(reply->status, late.stakes, server_balance);
  }
  const int answered = live->id;
  const bool hadStakes = !live->stakes.empty();
  std::erase_if(awaiting_, [&](const SentRecord& r) { return !r.timedOut && r.id <= answered; });
  if (reply->status == 222) {
    // The server holds a bet of this round already and took none of these.
    stakes.Refuse(server_balance);
    clearb();
    SetMessage("Bets already accepted");
    StorePoints();
    return;
  }
  if (reply->status == 200) {
    shouldPlayResultAudio = true;
    stakes.Accept(server_balance);
    ShowBalance();
    StorePoints();
    if (hadStakes) {
      withingame::confirmed = true;
      withingame::RoundCount = RoundNumber();
      if (!isTimeUp) SetMessage(WinPending() ? "Please Collect the winning amount first " : "Bets have been accepted");
    }
    return;
  }
  if (!hadStakes) {
    // The answer to a send without stakes (the leave's): nothing on the board to give back.
    if (server_balance) stakes.Report(*server_balance);
    ShowBalance();
    return;
  }
  RejectBets(reply->message, server_balance);
  if (server_balance) StorePoints();
}

// The answer to a send given back for lack of a reply. A 200 means the server holds those
// stakes after all: they go back on the board as its own, and chips placed since go back.
void FunTargetGamePlay::LateReply(int status, const std::vector<Shared::Stake>& unanswered, std::optional<double> serverBalance) {
  if (status == 200 && !unanswered.empty()) {
    engine::log_info("OnBetsPlaced: accepted after its time-out; the stakes are the server's again");
    stakes.Clear();
    for (const auto& s : unanswered) stakes.Restore(s.spot, s.amount);
    withingame::confirmed = true;
    withingame::RoundCount = RoundNumber();
    LockBoard();
    SetMessage("Bets have been accepted");
  } else {
    engine::log_info("OnBetsPlaced: a late reply " + std::to_string(status) + "; only its balance is taken");
  }
  if (serverBalance) stakes.Report(*serverBalance);
  ShowStakes();
  ShowBalance();
  StorePoints();
}

engine::Routine FunTargetGamePlay::OnRoundEnd(std::string res) {
  co_await engine::next_frame();
  SetMessage("FOR AMUSEMENT ONLY NO CASH VALUE");
  const auto result = Shared::GetObjectOfType<FunTargetClasses::WeelData>(res);
  if (!result) {
    engine::log_error("OnWinNo: unreadable result; the round is not shown");
    co_return;
  }
  o = *result;
  lastResultRound_ = RoundNumber();
  lastwin = lastwinNo = o.winNo;
  const int m = o.winX == "2X" ? 2 : 1;
  // The result ends the round's stakes: a send still unanswered is given back (a late
  // answer only brings its balance), the rest is settled by the result.
  if (stakes.Sending()) {
    engine::log_error("OnBetsPlaced: no reply before the result; the stakes go back");
    stakes.Refuse();
  }
  for (auto& r : awaiting_) {
    r.timedOut = true;
    r.stakes.clear();
  }
  stakes.Settle();
  ++moneyEpoch_;
  ShowStakes();
  ShowBalance();
  if (!WinPending()) StartCoroutine(Spin(o.winNo, m));
  std::vector<int> history = o.previousWin_single;
  while (history.size() > 10) history.erase(history.begin());
  previousWinsdata.clear();
  if (!history.empty()) previousWinsdata.assign(history.begin(), history.end() - 1);
  previousWinsdata.push_back(o.winNo);
}

engine::Routine FunTargetGamePlay::Spin(int winNo, int xFactorImage) {
  co_await engine::next_frame();
  auto* wheel = SpinWheelWithoutPlugin::instane.get();
  if (wheel) wheel->Spin(winNo, xFactorImage);
  isdataLoaded = true;
  canPlaceBet = true;
  if (wheel) {
    const engine::Weak<FunTargetGamePlay> self(this);
    wheel->onSpinComplete = [self] {
      auto* screen = self.get();
      if (!screen) return;
      screen->StopBoardBlinkers(false);
      const std::string digit = std::to_string(screen->lastwinNo);
      for (ButtonBlinker* b : screen->BoardBlinkers()) {
        if (b->gameObject()->name() != digit) continue;
        screen->StartCoroutine(b->TriggerBlinking());
        if (screen->WinPending()) screen->SetMessage("Congratulations! You Win.");
      }
      if (auto* a = screen->arrow.get()) screen->StartBlink(a->GetComponent<ButtonBlinker>());
      screen->DrawHistory();
    };
  }
  if (auto* sound = wheelAudio.get()) sound->Play();
}

engine::Routine FunTargetGamePlay::showwin() {
  co_await engine::wait(0.1s);
  DrawHistory();
  StartCoroutine(funtargetwinresponse());
  if (auto* t = winnigText.get()) t->set_text(win_text(winnerAmount));
}

engine::Routine FunTargetGamePlay::funtargetwinresponse() {
  // The request is kept by name: the reply lives in it until this routine is done.
  const int askedAfter = o.RoundCount;  // the round of the last result when it was asked
  auto request = Shared::WebRequest::PostGameForm("Winamount", "8");
  const net::HttpResult& reply = co_await request;
  if (!reply.ok() || reply.status >= 400) {
    engine::log_error("Error /user/Winamount: " +
                      (reply.ok() ? "HTTP " + std::to_string(reply.status) : reply.error_text));
    co_return;
  }
  // Asked before the last result, it speaks of a round that is over: the result's own
  // fetch answers for the board.
  if (o.RoundCount != askedAfter) {
    engine::log_info("/user/Winamount: an answer from before the last result; not taken");
    co_return;
  }
  const auto win = Shared::GetObjectOfType<FunTargetClasses::winneramount>(reply.body);
  const std::optional<double> figure = win && win->data ? std::optional<double>(win->data->Winamount) : std::nullopt;
  if (win && win->status == 200 && !figure) {
    engine::log_error("/user/Winamount: no win figure in the reply; the win shown stays");
  } else if (win && win->status == 200) {
    const double W = *figure;
    winnerAmount = W;
    winround = balance() + W;
    if (auto* t = winnigText.get()) t->set_text(win_text(W));
    // The first answer after joining may come after the restored bet of this round: it
    // must not sweep that bet off the board.
    if (W == 0 && !started) ResetAllBets();
    if (started) {
      if (auto* t = winnigText.get()) t->set_text(win_text(W));
      if (W <= 0) {
        SetMessage(kBetToStart);
        // The stored "points" may be older than the server's figure (an answer lost with the
        // last visit); with no win waiting, the server's balance is plain.
        AskServerBalance();
      } else {
        repeated = false;
        SetMessage("Please Collect Winning Amount");
        StartCoroutine(previousdata());
      }
      started = false;
    } else if (!WinPending()) {
      ResetAllBets();
    } else {
      StartBlink(takeBtn.get());
    }
    // A send left unanswered this round: with no win to tell apart, the server's balance is plain.
    // Asked once: the result has already taken the stakes of every send still waiting.
    if (W == 0 && !stakes.Sending() &&
        std::any_of(awaiting_.begin(), awaiting_.end(), [](const SentRecord& r) { return r.timedOut; })) {
      AskServerBalance();
      std::erase_if(awaiting_, [](const SentRecord& r) { return r.timedOut && r.stakes.empty(); });
    }
  }
  if (shouldPlayResultAudio) {
    auto* sound = WinPending() ? winnerAudio.get() : loserAudio.get();
    if (sound) sound->Play();
    shouldPlayResultAudio = false;
  }
}

engine::Routine FunTargetGamePlay::emptywinresponse(std::function<void(bool)> onComplete) {
  auto request = Shared::WebRequest::PostGameForm("DeletePreviousWinamount", "8");
  const net::HttpResult& reply = co_await request;
  bool ok = false;
  if (!reply.ok() || reply.status >= 400) {
    engine::log_error("Error /user/DeletePreviousWinamount: " +
                      (reply.ok() ? "HTTP " + std::to_string(reply.status) : reply.error_text));
  } else if (const auto cleared = Shared::GetObjectOfType<winclear>(reply.body)) {
    ok = cleared->status == 200;
  }
  if (onComplete) onComplete(ok);
}

void FunTargetGamePlay::setinitialarray(std::vector<int> values) {
  if (values.size() > 10) {
    values.erase(values.begin(), values.end() - 10);
    previousWinsdata.clear();
  } else {
    values.insert(values.begin(), 10 - values.size(), 0);
  }
  for (std::size_t i = 0; i < previousWinsText.size() && i < values.size(); ++i)
    if (auto* slot = previousWinsText[i].get()) slot->set_text(std::to_string(values[i]));
  previousWinsdata = values;
  if (auto* wheel = SpinWheelWithoutPlugin::instane.get()) wheel->setfirst(previousWinsdata.back());
  StartCoroutine(funtargetwinresponse());
}

void FunTargetGamePlay::CheckRoundInactivity() {
  const int N = RoundNumber();
  if (N == lastActiveRound || lastActiveRound == -1) return;
  if (totalBet() > 0 || BetHeld()) {
    consecutiveInactiveRounds = 0;
    return;
  }
  if (++consecutiveInactiveRounds >= MAX_INACTIVE_ROUNDS) LogoutDueToRoundInactivity();
}

void FunTargetGamePlay::LogoutDueToRoundInactivity() {
  engine::log_info("Fun Target: no bet in " + std::to_string(MAX_INACTIVE_ROUNDS) + " rounds; logging out");
  loggedOut_ = true;
  StopContinuousBetting();
  StopAllCoroutines();
  activeTimerRoutine = 0;
  timerBlinkRoutine_ = 0;
  balanceRoutine_ = 0;
  isTimerBlinking = false;
  if (BetHeld() || WinPending()) {
    currentround();
    storedata();
  }
  prefs().delete_all();
  prefs().save();
  engine::world().load_scene("Login");
}

void FunTargetGamePlay::throwout() {
  prefs().delete_all();
  prefs().set_int("thrownout", 1);
  prefs().save();
  EmitOnLeaveRoom();
}

void FunTargetGamePlay::EmitOnLeaveRoom() {
  auto* request = FunTarget_ServerRequest::instance.get();
  if (!request || !request->socket) {
    engine::log_error("onleaveRoom not sent: no socket connection");
    return;
  }
  request->socket->emit("onleaveRoom");
}

void FunTargetGamePlay::TakeButton() {
  StopBlink(takeBtn.get());
  StopBoardBlinkers(false);
  SendTakeAmountRequest();
}

void FunTargetGamePlay::SendTakeAmountRequest() {
  if (!WinPending()) return SetMessage(isProcessingTake ? "Already processing collection" : "No winning amount to collect");
  if (isProcessingTake) return SetMessage("Already processing collection");
  isProcessingTake = true;
  if (auto* sounds = funtargetSounds.get()) sounds->TakeButtonPress();
  StartCoroutine(ProcessTakeSequence());
}

engine::Routine FunTargetGamePlay::ProcessTakeSequence() {
  const double W = winnerAmount;
  bool cleared = false;
  co_await emptywinresponse([&cleared](bool ok) { cleared = ok; });
  if (!cleared) {
    SetMessage("Collection failed. Please try again.");
    isProcessingTake = false;
    co_return;
  }
  // The server has booked the win: it is the shown balance's from now on.
  stakes.Credit(W);
  ++moneyEpoch_;
  StorePoints();
  co_await coinanimation(W);
  ResetAllBets();
  SetInteractable(repeatBtn.get(), true);
  StartBlink(repeatBtn.get());
  setinitialarray(previousWinsdata);
  SetMessage("Please Bet to Start Game. Minimum Bet = 5");
  isProcessingTake = false;
}

// Counts the shown balance up to itself from the win below it: the win is credited first.
engine::Routine FunTargetGamePlay::coinanimation(double W) {
  // 80 steps of 0.05 s at most: counted, so the run never takes a step more or less.
  constexpr int kMaxSteps = 80;
  const double T = balance();
  double local = T - W;
  double remaining = W;
  for (int waits = 0;;) {
    const double s = count_up_step(remaining);
    remaining -= s;
    local += s;
    if (auto* t = balanceText.get()) t->set_text(Shared::PointsText(local));
    if (auto* t = winnigText.get()) t->set_text(win_text(remaining));
    if (!(remaining > 10 && local < T)) break;
    co_await engine::wait(0.05s);
    if (++waits >= kMaxSteps) break;
  }
  winnerAmount = 0;
  ShowBalance();
  if (auto* t = winnigText.get()) t->set_text("0");
}

// ---------------------------------------------------------------------------------------
// Visits: restore, repeat, leave, pause, quit

void FunTargetGamePlay::funrestoration() {
  started = true;
  if (prefs().get_string("funstarted") == "true") {
    savebinary::LoadPlayerfuntarget();
    prefs().set_string("funstarted", "false");
  }
  if (withingame::funtargetwinning > 0) {
    winnerAmount = withingame::funtargetwinning;
    winround = balance() + winnerAmount;
    if (auto* t = winnigText.get()) t->set_text(win_text(winnerAmount));
    return;
  }
  // Only a bet of this very round is still the server's to hold: one of an earlier round
  // was settled by its result, and its snapshot is dropped.
  if (withingame::confirmed && RoundNumber() == withingame::RoundCount) {
    engine::log_error("error poped out here");
    // The visit's own snapshot shows the bet at once; the server's record replaces it.
    for (int d = 0; d < 10; ++d) stakes.Restore(spot_of(d), withingame::funtarget_previous[static_cast<std::size_t>(d)]);
    ShowStakes();
    StartCoroutine(previousdata());
    SetInteractable(repeatBtn.get(), false);
    StopBlink(repeatBtn.get());
    if (auto* ok = betOkBtn.get(); ok && ok->gameObject()->activeSelf()) {
      ok->set_interactable(false);
      StopBlink(ok);
    }
    canPlaceBet = false;
  } else {
    withingame::confirmed = false;
    SetInteractable(betOkBtn.get(), true);
    canPlaceBet = true;
  }
  winnerAmount = WinDisplayValue();
  winround = balance() + winnerAmount;
}

engine::Routine FunTargetGamePlay::previousdata() {
  net::FormFields fields{{"playerId", player_id()}};
  auto request = Shared::WebRequest::PostForm(previousurl, fields);
  const net::HttpResult& reply = co_await request;
  if (!reply.ok() || reply.status >= 400) {
    engine::log_error("Error /user/funtarget: " +
                      (reply.ok() ? "HTTP " + std::to_string(reply.status) : reply.error_text));
    co_return;
  }
  engine::log_info("previous bets " + reply.body);
  const auto previous = Shared::GetObjectOfType<FunTargetClasses::PreveiousBet>(reply.body);
  if (!previous || previous->status != 200) co_return;
  // A stake the points reader refused, or one no digit of this board can hold, spoils the
  // record: none of it goes on the board. A repeat then places nothing and opens the board.
  std::array<int, 10> fetched{};
  const auto figures = previous->data.stakes();
  for (std::size_t d = 0; d < 10; ++d) {
    const auto& f = figures[d];
    if (!f || *f > SINGLE_BET_LIMIT || *f != std::floor(*f)) {
      engine::log_error("/user/funtarget: the stake on " + std::to_string(d) + " is no stake of this board; " +
                        "the previous bets are not put back");
      if (repeated) restoredata({});
      co_return;
    }
    fetched[d] = static_cast<int>(*f);
  }
  restoredata(fetched);
}

void FunTargetGamePlay::restoredata(const std::array<int, 10>& fetched) {
  const int total = SumOf(fetched);
  if (repeated) {
    repeated = false;
    if (total > balance()) {
      SetMessage("Not enough balance");
    } else {
      for (int d = 0; d < 10; ++d)
        if (fetched[static_cast<std::size_t>(d)] > 0) PlaceOn(d, fetched[static_cast<std::size_t>(d)]);
    }
    ShowStakes();
    ShowBalance();
    SetShown(repeatBtn.get(), false);
    SetShown(betOkBtn.get(), true);
    SetInteractable(betOkBtn.get(), true);
    canPlaceBet = true;
    if (stakes.HasPlaced()) StartBlink(betOkBtn.get());
    return;
  }
  if (total > 0) {
    // The server's record replaces what was put back before it (the visit's snapshot, the
    // other fetch of a return); stakes of this visit's own are never swept by it.
    const auto& all = stakes.Stakes();
    if (!std::all_of(all.begin(), all.end(), [](const Shared::Stake& s) { return s.restored; })) {
      engine::log_info("previous bets: the board holds stakes of this visit; they stay");
      return;
    }
    const int round = stakes.Round();
    stakes.Reset();
    stakes.NewRound(round);
    for (int d = 0; d < 10; ++d) stakes.Restore(spot_of(d), fetched[static_cast<std::size_t>(d)]);
    // With its win waiting for the take, the bet is one its result has settled.
    if (WinPending()) stakes.Settle();
    ShowStakes();
    SetInteractable(betOkBtn.get(), false);
    SetInteractable(repeatBtn.get(), false);
    canPlaceBet = false;
  } else {
    SetShown(repeatBtn.get(), false);
    SetShown(betOkBtn.get(), true);
    SetInteractable(betOkBtn.get(), true);
    canPlaceBet = true;
  }
}

void FunTargetGamePlay::RepeatButton() {
  StopBoardBlinkers(true);
  if (auto* a = arrow.get()) StopBlink(a->GetComponent<ButtonBlinker>());
  RepeatBets();
}

void FunTargetGamePlay::RepeatBets() {
  if (WinPending()) return SetMessage("Please collect winning amount first");
  ResetAllBets();
  StartCoroutine(previousdata());
  repeated = true;
  SetInteractable(betOkBtn.get(), false);
  SetInteractable(repeatBtn.get(), false);
  canPlaceBet = false;
  StopBlink(repeatBtn.get());
}

void FunTargetGamePlay::close() {
  StopContinuousBetting();
  // Chips never sent go back before the balance is stored: nothing would send them now.
  const bool placed = stakes.HasPlaced();
  if (placed) {
    stakes.Clear();
    ShowStakes();
    ShowBalance();
  }
  const bool held = BetHeld();
  if (held || WinPending()) {
    currentround();
    storedata();
  }
  if (!held) {
    withingame::confirmed = false;
    if (!placed && totalBet() == 0) SendBets();
  }
  withingame::funtargetwinning = holder_figure(WinDisplayValue());
  SaveRoundFile();
  auto& p = prefs();
  p.set_string("funpaused", "false");
  p.set_int("funtargetround", RoundNumber());
  Shared::StorePoints(balance());
  p.set_int("thrownout", 0);
  p.set_int("funwin", holder_figure(WinDisplayValue()));
  p.save();
  EmitOnLeaveRoom();
}

void FunTargetGamePlay::OnApplicationPause(bool paused) {
  auto& p = prefs();
  if (paused) {
    isPause = true;
    engine::log_info("Application pause:true");
    // The return reloads the room: chips never sent are given back now.
    if (stakes.HasPlaced()) {
      stakes.Clear();
      ShowStakes();
      ShowBalance();
    }
    if (BetHeld()) {
      p.set_string("funpaused", "true");
      if (totalBet() > 0) {
        currentround();
        storedata();
      }
      SaveRoundFile();
      if (activeTimerRoutine) StopCoroutine(std::exchange(activeTimerRoutine, 0));
      p.set_float("totalbet", totalBet());
      p.set_int("funtargetround", RoundNumber());
    } else {
      // Nothing at stake: a later return must not throw the player out.
      p.set_string("funpaused", "false");
    }
    p.set_string("lastplayer", "funtarget");
    p.save();
    return;
  }
  isPause = false;
  engine::log_info("Application pause:false");
  p.set_int("reload", 1);
  p.save();
  EmitOnLeaveRoom();
}

void FunTargetGamePlay::OnApplicationQuit() {
  auto& p = prefs();
  p.set_string("funtargetwinner", "0");
  p.set_string("funpaused", "false");
  p.set_float("totalbet", 0);
  p.set_int("funclosed", 0);
  if (totalBet() > 0) storedata();
  SaveRoundFile();
  p.save();
  // The program ends with this frame, so the notice goes out now; the HTTP layer's
  // handler sends the same notice when it is there.
  if (!Dez::Ezezed::WebUtils::WebRequestHandler::instance) {
    const net::HttpResult r = net::post_form_now(setplayeroffline, {{"email", player_id()}},
                                                 std::chrono::milliseconds(2000), Shared::AppSettings::Get().tls_ca_file);
    if (!r.ok()) engine::log_error("SetplayerOffline: " + r.error_text);
  }
}

engine::Routine FunTargetGamePlay::settingoffline() {
  net::FormFields fields{{"email", player_id()}};
  auto request = Shared::WebRequest::PostForm(setplayeroffline, fields);
  co_await request;
}

// ---------------------------------------------------------------------------------------
// Routines no live path starts; controls of the scene may be bound to the public ones.

// Each digit of the file in its staked look, with its stake; the owner's stakes are not touched.
void FunTargetGamePlay::ShowStakedDigits() {
  for (int d = 0; d < 10; ++d) {
    const int stake = Funtargetlast::funtargetvalue[static_cast<std::size_t>(d)];
    if (stake <= 0) continue;
    if (auto* b = buttonimages[static_cast<std::size_t>(d)].get()) ShowLook(b->gameObject(), true);
    if (auto* label = betvaluetxt[static_cast<std::size_t>(d)].get()) label->set_text(std::to_string(stake));
  }
}

void FunTargetGamePlay::showui() {
  justshowbets();
  if (auto* t = totalBetText.get()) t->set_text(number_text(SumOf(Funtargetlast::funtargetvalue)));
}

void FunTargetGamePlay::justshowbets() { ShowStakedDigits(); }

void FunTargetGamePlay::restorewithin() {
  if (!(balance() > SumOf(previousBet)) || WinPending()) return SetMessage("Not enough balance");
  const bool confirmed = withingame::confirmed || prefs().get_string("OnBetConfirmed") != "false";
  for (int d = 0; d < 10; ++d) {
    const int stake = withingame::funtarget_previous[static_cast<std::size_t>(d)];
    if (stake <= 0) continue;
    if (confirmed) stakes.Restore(spot_of(d), stake);
    else PlaceOn(d, stake);
  }
  isPreviousBetPlaced = true;
  ShowStakes();
  if (balance() > 0) ShowBalance();
}

engine::Routine FunTargetGamePlay::startprevious(std::vector<int> values) {
  previousWinsdata.insert(previousWinsdata.end(), values.begin(), values.end());
  while (previousWinsdata.size() > 9) previousWinsdata.erase(previousWinsdata.begin());
  DrawHistory();
  co_await engine::next_frame();
}

void FunTargetGamePlay::GetCurrentTimer() {
  if (activeTimerRoutine) StopCoroutine(activeTimerRoutine);
  activeTimerRoutine = StartCoroutine(Timer(timer_CountDown));
}

void FunTargetGamePlay::testing() { StartCoroutine(funtargetwinresponse()); }

engine::Routine FunTargetGamePlay::takeblink() {
  while (WinPending()) {
    if (auto* take = takeBtn.get())
      if (auto* image = take->image()) image->set_color(engine::Color::white());
    co_await engine::wait(0.2s);
    if (auto* take = takeBtn.get())
      if (auto* image = take->image()) image->set_color({200.f / 255, 200.f / 255, 200.f / 255, 128.f / 255});
    co_await engine::wait(0.2s);
  }
}

void FunTargetGamePlay::wintextupdate() {
  if (auto* t = winnigText.get()) t->set_text(win_text(winnerAmount));
}

void FunTargetGamePlay::OnWinTheBet(int winnigNO) {
  canPlaceBet = false;
  if (auto* ok = betOkBtn.get())
    if (auto* caption = ok->label()) caption->set_text("Take");
  engine::log_info("last round won and win no is" + std::to_string(winnigNO));
}

void FunTargetGamePlay::OnWinAmount(const std::string& res) {
  if (const auto win = Shared::GetObjectOfType<FunTargetClasses::OnWinAmount>(res))
    if (win->data.win_points) winningAmount = win_text(*win->data.win_points);
}

void FunTargetGamePlay::LoadDefaultData() {
  lastwinNo = -1;
  isthisisAFirstRound = true;
  isLastGameWinAmountReceived = true;
  canPlaceBet = false;
  isdataLoaded = false;
  isTimerStarted = false;
  isSomethingWentWrong = false;
  isCurrentBetPlace = false;
}

void FunTargetGamePlay::UpdateRoundData(const FunTargetClasses::CurrenRoundInfo& curretRoundInfo, bool isFirstARound) {
  if (curretRoundInfo.gametimer < minmumTimeAllowed) {
    SetMessage("Please wait");
    currentTime = 0;
    return;
  }
  isTimeUp = false;
  isPreviousBetPlaced = false;
  isdataLoaded = true;
  roundcount = engine::format_number(curretRoundInfo.RoundCount);
  std::vector<int> digits;
  for (const auto& w : curretRoundInfo.previousWinData) digits.push_back(w.winNo);
  for (std::size_t i = 0; i < previousWinNOsTxt.size() && i < digits.size(); ++i)
    if (auto* t = previousWinNOsTxt[i].get()) t->set_text(std::to_string(digits[i]));
  std::reverse(previousWinNOsTxt.begin(), previousWinNOsTxt.end());
  if (isFirstARound) {
    GetCurrentTimer();
    if (!curretRoundInfo.previousWinData.empty())
      if (auto* wheel = SpinWheelWithoutPlugin::instane.get())
        wheel->SetWheelInitialAngle(curretRoundInfo.previousWinData.front().winNo, curretRoundInfo.previousWinData.front().winx);
  } else if (SumOf(previousBet) != 0) {
    if (auto* ok = betOkBtn.get())
      if (auto* caption = ok->label()) caption->set_text("Pre");
  }
  UpdateUi();
}

void FunTargetGamePlay::SomeThingWentWrong() {
  StopAllCoroutines();
  activeTimerRoutine = 0;
  holdRoutine_ = 0;
  timerBlinkRoutine_ = 0;
  balanceRoutine_ = 0;
  LoadDefaultData();
  stakes.Reset();
  stakes.Report(0);
  previousWinAmount = 0;
  StartNextOrNewRound(true);
}

void FunTargetGamePlay::StartNextOrNewRound(bool /*isAFirstRound*/) {
  isdataLoaded = false;
  canPlaceBet = true;
  SetInteractable(betOkBtn.get(), false);
  ResetAllBets();
}

void FunTargetGamePlay::RemoveSocketListners() {
  auto* request = FunTarget_ServerRequest::instance.get();
  if (!request) return;
  for (const char* e : {"OnWinNo", "OnTimerStart", "OnWinAmount", "OnTimeUp"}) request->RemoveListners(e);
}

// ---------------------------------------------------------------------------------------
// Chip selector

void FunTargetBettingChips::Start() {
  for (auto& chip : chips)
    if (auto* b = chip.get()) b->onClick.connect([this, b] { OnToggleValueChanged(b); });
}

void FunTargetBettingChips::OnToggleValueChanged(engine::Button* selectedChip) {
  if (auto* click = buttonClick.get()) click->Play();
  engine::log_info("Chip : " + selectedChip->gameObject()->name());
  auto* screen = FunTargetGamePlay::Instance.get();
  const auto* caption = selectedChip->label();
  const auto value = caption ? engine::parse_int_tolerant(caption->text()) : std::nullopt;
  if (screen && value) screen->currentlySectedChip = static_cast<int>(*value);
  else engine::log_error("Chip caption is not a number; the chip stays as it was");
  for (std::size_t i = 0; i < selectedChips.size(); ++i)
    if (auto* marker = selectedChips[i].get()) marker->SetActive(i < chips.size() && chips[i].get() == selectedChip);
}

}  // namespace FunTarget::GamePlay
