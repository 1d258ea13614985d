#include "AndarBahar/UI/AndarBahar_UiHandler.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <numeric>

#include "AndarBahar/AndarBahar_Server/AndarBahar_ServerStuff.h"
#include "AndarBahar/Gameplay/AndarBahar_ChipController.h"
#include "AndarBahar/Gameplay/AndarBahar_RoundWinnerHandlercs.h"
#include "AndarBahar/Gameplay/AndarBahar_Timer.h"
#include "AndarBahar/Utility/Fuction.h"
#include "Shared/AndroidToastMsg.h"
#include "LobbyScripts/LobbySettings.h"
#include "Shared/AppSettings.h"
#include "Shared/Points.h"
#include "Shared/SocketLookup.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/number_text.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "Shared/last_round_holders.h"
#include "net/socket_client.h"
#include "Shared/savebinary.h"

namespace AndarBahar::UI {
namespace {

using Gameplay::AndarBahar_RoundWinnerHandlercs;

constexpr std::array<Shared::Chip, 8> kButtonChips = {
    Shared::Chip::Chip10,  Shared::Chip::Chip25,   Shared::Chip::Chip50,   Shared::Chip::Chip100,
    Shared::Chip::Chip500, Shared::Chip::Chip1000, Shared::Chip::Chip5000, Shared::Chip::Chip10000};

// The holders' fields by spot value (A .. K, Diamond, Spade, Club, Heart, Red, Black, A_6,
// Seven, 8_K, Andar, Bahar).
std::array<std::int32_t*, Utility::kSpotCount> last_fields() {
  using L = AndarBaharlast;
  return {&L::A,      &L::twob,   &L::threeb,  &L::fourb,  &L::fiveb,  &L::sixb,     &L::sevenb, &L::eightb,
          &L::nineb,  &L::tenb,   &L::jb,      &L::qb,     &L::kb,     &L::diamondb, &L::spadeb, &L::cloverb,
          &L::heartb, &L::redb,   &L::blackb,  &L::atosix, &L::seven,  &L::eighttok, &L::andar,  &L::bahar};
}
std::array<std::int32_t*, Utility::kSpotCount> within_fields() {
  using W = Andarwithin;
  return {&W::A,      &W::twob,   &W::threeb,  &W::fourb,  &W::fiveb,  &W::sixb,     &W::sevenb, &W::eightb,
          &W::nineb,  &W::tenb,   &W::jb,      &W::qb,     &W::kb,     &W::diamondb, &W::spadeb, &W::cloverb,
          &W::heartb, &W::redb,   &W::blackb,  &W::atosix, &W::seven,  &W::eighttok, &W::andar,  &W::bahar};
}

// The order in which restored stakes get their chip images.
constexpr std::array<Spots, Utility::kSpotCount> kRestoreOrder = {
    Spots::A,       Spots::_2,    Spots::_3,    Spots::_4,    Spots::_5,  Spots::_6,    Spots::_7,  Spots::_8,
    Spots::_9,      Spots::_10,   Spots::J,     Spots::Q,     Spots::K,   Spots::Diamond, Spots::Spade, Spots::Club,
    Spots::Heart,   Spots::Red,   Spots::Black, Spots::A_6,   Spots::Seven, Spots::_8_k, Spots::Bahar, Spots::Andar};

engine::Preferences& prefs() { return engine::Preferences::instance(); }

std::string stored_email() { return prefs().get_string("email"); }

std::optional<double> read_number(const std::string& text) { return engine::parse_double_tolerant(text); }

// Rounds to the nearest integer, halves to even.
double round_even(double v) { return std::nearbyint(v); }

// The last-round file keeps a win as a 32-bit figure: a larger one is kept at its ceiling
// rather than wrapped.
std::int32_t file_win(double win) {
  constexpr double kCeiling = std::numeric_limits<std::int32_t>::max();
  if (!(win >= 0)) return 0;
  if (win > kCeiling) {
    engine::log_error("last-round file: the win " + Shared::PointsText(win) + " is kept as " +
                      Shared::WholePointsText(kCeiling));
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(win);
}

void clear_within() {
  Andarwithin::confirmed = false;
  Andarwithin::winamount = 0;
  for (auto* f : within_fields()) *f = 0;
  AndarBahar_UiHandler::withinRound = -1;
}

int within_total() {
  const auto fields = within_fields();
  return std::accumulate(fields.begin(), fields.end(), 0, [](int a, const std::int32_t* f) { return a + *f; });
}

AndarBahar_RoundWinnerHandlercs* results() { return AndarBahar_RoundWinnerHandlercs::Instance.get(); }

}  // namespace

void AndarBahar_UiHandler::Awake() { Instance = this; }

void AndarBahar_UiHandler::Start() {
  if (auto* w = WinAmountTxt.get()) w->set_text("0");
  engine::platform().set_sleep_timeout(engine::SleepTimeout::NeverSleep);
  stakes_.Report(Shared::StoredPoints());
  ShowBalance();
  engine::log_info("Balance:" + Shared::PointsText(balance()));
  if (leftUnanswered) AskBalance();
  leftUnanswered = false;

  if (prefs().get_string("andarstarted") == "true") {
    // The first table of this login: what an earlier login kept in memory is not this one's.
    clear_within();
    savebinary::LoadPlayerAndar();
    prefs().set_string("andarstarted", "false");
  }
  if (Andarwithin::deviceid != stored_email()) clear_within();
  // Confirmed bets come back once the join tells the round they must belong to.
  if (Andarwithin::confirmed) engine::log_info("Bets were confirmed");
  else engine::log_info("Do Not reach here");
  canPlaceBet = true;

  currentChip = Shared::Chip::Chip10;
  changehighlight(0);

  if (AndarBaharlast::winamount > 0) {
    const std::string shown = std::to_string(AndarBaharlast::winamount);
    if (auto* w = WinAmountTxt.get()) w->set_text(shown);
    if (auto value = read_number(shown); value && results()) {
      results()->winPoint = round_even(*value);
      results()->winround = balance() + results()->winPoint;
    } else if (!value) {
      engine::log_error("Invalid input for WinAmountTxt: " + shown);
    }
  }

  for (std::size_t i = 0; i < chipButtons.size(); ++i)
    if (auto* b = chipButtons[i].get()) b->onClick.AddListener([this, i] { SelectChip(static_cast<int>(i)); });
  if (auto* t = timer.get()) t->onWait.AddListener([this] { ResetUI(); });
}

void AndarBahar_UiHandler::OnApplicationPause(bool paused) {
  if (paused) {
    isPause = true;
    engine::log_info("Focus True:" + std::string(isPause ? "True" : "False"));
    // Only stakes the server took count; an automatic confirm held back by a pending win
    // has nothing to bring back.
    if (stakes_.Confirmed()) {
      StopAllCoroutines();
      storewithin();
      prefs().set_string("andarpaused", "true");
      if (auto* t = timer.get()) prefs().set_int("andarrounds", t->andarround);
    } else {
      Andarwithin::confirmed = false;
    }
    return;
  }
  isPause = false;
  engine::log_info("Focus False:" + std::string(isPause ? "True" : "False"));
  LeaveTable();
  prefs().set_int("areload", 1);
  if (auto* room = ServerStuff::AndarBahar_ServerResponse::Instance.get()) room->LeaveRoom();
}

void AndarBahar_UiHandler::OnApplicationQuit() { prefs().set_string("andarpaused", "false"); }

// ---------------------------------------------------------------------------------------
// Betting

std::string AndarBahar_UiHandler::SpotKey(Spots spot) {
  const int value = static_cast<int>(spot);
  return Utility::IsSpot(value) ? std::string(Utility::kSpotNames[static_cast<std::size_t>(value)]) : std::string();
}

int AndarBahar_UiHandler::StakeOn(Spots spot) const {
  const std::string key = SpotKey(spot);
  double sum = 0;
  for (const auto& s : stakes_.Stakes())
    if (s.spot == key) sum += s.amount;
  return static_cast<int>(sum);
}

int AndarBahar_UiHandler::Total_Bets() const {
  double sum = 0;
  for (const auto& s : stakes_.Stakes()) sum += s.amount;
  return static_cast<int>(sum);
}

void AndarBahar_UiHandler::SelectChip(int button) {
  if (button < 0 || button >= static_cast<int>(kButtonChips.size())) return;
  if (auto* s = buttonClick.get()) s->Play();
  currentChip = kButtonChips[static_cast<std::size_t>(button)];
  changehighlight(button);
}

void AndarBahar_UiHandler::changehighlight(int n) {
  for (std::size_t i = 0; i < highlight.size(); ++i) {
    engine::log_info("reached till here" + std::to_string(n));
    if (auto* h = highlight[i].get()) h->SetActive(static_cast<int>(i) == n);
  }
}

void AndarBahar_UiHandler::ChipImgSelect(int n) {
  for (auto& c : chipimg)
    if (auto* o = c.get()) o->SetActive(false);
  if (n >= 0 && static_cast<std::size_t>(n) < chipimg.size())
    if (auto* o = chipimg[static_cast<std::size_t>(n)].get()) o->SetActive(true);
}

void AndarBahar_UiHandler::AddBets(Spots spot) {
  const int chip = Shared::ChipValue(currentChip);
  const bool winPending = results() && !results()->spinnow();
  const double shown = balance();
  if (!(shown > 0 && shown >= chip && !isBetConfirmed() && !winPending)) {
    if (winPending) AndroidToastMsg::ShowAndroidToastMessage("Please collect the winnning amount first");
    if (shown <= 0 || shown < chip) AndroidToastMsg::ShowAndroidToastMessage("Not Enough balance");
    canPlaceBet = false;
    return;
  }
  const int value = static_cast<int>(spot);
  if (!Utility::IsSpot(value)) {
    engine::log_error("Invalid Spot How did this occur !!!!! ???" + std::to_string(value));
    return;
  }
  const std::string key = SpotKey(spot);
  limit = stakes_.OnSpot(key) + chip > kSpotCap || !stakes_.Place(key, chip);
  ShowStakes();
  UpdateUI();
  if (auto* b = CancelBet_Btn.get()) b->gameObject()->SetActive(true);
  MarkActive();
}

void AndarBahar_UiHandler::MarkActive() {
  consecutiveInactiveRounds = 0;
  if (auto* t = timer.get()) lastActiveRound = t->andarround;
}

void AndarBahar_UiHandler::UpdateUI() {
  if (auto* r = results()) {
    r->StopBlinking();
    r->nextrounddelete();
  }
  ShowBalance();
  if (auto* t = Total_Bets_Text.get()) t->set_text(std::to_string(Total_Bets()));
}

// The spot labels from the owner: every stake on the table, settled ones included.
void AndarBahar_UiHandler::ShowStakes() {
  for (std::size_t i = 0; i < Text_bet.size(); ++i) {
    auto* label = Text_bet[i].get();
    if (!label) continue;
    const int on = StakeOn(static_cast<Spots>(i));
    label->set_text(on > 0 ? std::to_string(on) : std::string());
  }
}

std::string AndarBahar_UiHandler::PointsShown(double points) {
  // Sums of cents may land a hair off a whole figure.
  points = std::round(points * 100) / 100;
  if (std::trunc(points) == points) return Shared::WholePointsText(points);
  // The cents without their trailing zero: 4321.5, as this table always wrote them.
  std::string text = Shared::PointsText(points);
  if (text.back() == '0') text.pop_back();
  return text;
}

void AndarBahar_UiHandler::ShowBalance() {
  const double shown = balance();
  if (auto* t = balanceTxt.get()) t->set_text(PointsShown(shown));
  Shared::StorePoints(shown);
}

void AndarBahar_UiHandler::ReportBalance(double server_balance) {
  stakes_.Report(server_balance);
  ShowBalance();
}

void AndarBahar_UiHandler::AskBalance() {
  engine::Weak<AndarBahar_UiHandler> self(this);
  const std::uint64_t asked = roomFigures_;
  StartCoroutine(Shared::RequestBalance([self, asked](double b) {
    auto* ui = self.get();
    if (!ui) return;
    // The room's own figure came after the question: the answer may be from before it.
    if (ui->roomFigures_ != asked) {
      engine::log_info("balance request: the room told a newer balance meanwhile; " + Shared::PointsText(b) +
                       " not taken");
      return;
    }
    ui->ReportBalance(b);
  }));
}

void AndarBahar_UiHandler::OnBetsOk() {
  canPlaceBet = false;
  if (auto* b = betOkBtn.get()) b->set_interactable(false);
  if (auto* i = betOkImg.get()) i->gameObject()->SetActive(false);
  SendBets();
  UpdateUI();
}

sendingdata AndarBahar_UiHandler::BetMessage(const std::vector<Shared::Stake>& stakes) {
  std::array<int, Utility::kSpotCount> on{};
  for (const auto& st : stakes)
    for (std::size_t i = 0; i < on.size(); ++i)
      if (st.spot == Utility::kSpotNames[i]) on[i] += static_cast<int>(st.amount);
  sendingdata message;
  message.playerId = "VQ" + stored_email();
  const auto s = [&on](Spots spot) { return on[static_cast<std::size_t>(spot)]; };
  message.Card_A_amount = s(Spots::A);
  message.Card_2_amount = s(Spots::_2);
  message.Card_3_amount = s(Spots::_3);
  message.Card_4_amount = s(Spots::_4);
  message.Card_5_amount = s(Spots::_5);
  message.Card_6_amount = s(Spots::_6);
  message.Card_7_amount = s(Spots::_7);
  message.Card_8_amount = s(Spots::_8);
  message.Card_9_amount = s(Spots::_9);
  message.Card_10_amount = s(Spots::_10);
  message.Card_J_amount = s(Spots::J);
  message.Card_Q_amount = s(Spots::Q);
  message.Card_K_amount = s(Spots::K);
  message.Card_Heart_amount = s(Spots::Heart);
  message.Card_Diamond_amount = s(Spots::Diamond);
  message.Card_Spade_amount = s(Spots::Spade);
  message.Card_Club_amount = s(Spots::Club);
  message.Card_Red_amount = s(Spots::Red);
  message.Card_Black_amount = s(Spots::Black);
  message.Card_A_6_amount = s(Spots::A_6);
  message.Card_seven_amount = s(Spots::Seven);
  message.Card_8_K_amount = s(Spots::_8_k);
  message.Card_Andhar_amount = s(Spots::Andar);
  message.Card_Bahar_amount = s(Spots::Bahar);
  return message;
}

void AndarBahar_UiHandler::SendBets() {
  if (results() && !results()->spinnow()) return;
  // One bet message in flight at a time: its reply answers for every stake it carried.
  if (stakes_.Sending()) {
    engine::log_info("OnBetsPlaced: a bet message still waits for its reply; nothing more sent");
    return;
  }
  auto* request = ServerStuff::AndarBahar_ServerRequest::instance.get();
  engine::log_info("///////////////////////////////////" + (request ? request->username : std::string()));
  net::SocketClient* socket = request ? request->socket : nullptr;
  const bool linked = socket && !Shared::SocketClientGone(socket) && socket->is_link_up();
  // Sent once the room is joined on a new link, while the round still takes bets; given back
  // at the 10-s mark otherwise.
  if (!linked) engine::log_error("OnBetsPlaced not sent: the link is down; the stakes stay placed");
  const std::vector<Shared::Stake> sent = linked ? stakes_.Send() : std::vector<Shared::Stake>{};
  const std::string text = engine::dump_general(BetMessage(sent));
  if (linked) {
    socket->emit_text("OnBetsPlaced", text);
    awaiting_.push_back({sent, false});
    if (!sent.empty()) StartCoroutine(AwaitBetReply(++sends_));
  }
  if (!sent.empty()) {
    store();
    // The write replaces the old file whole, or leaves it as it was when it fails.
    // The file takes its owner from the in-memory holder: name the account first.
    Andarwithin::deviceid = stored_email();
    savebinary::savefunctionandar();
    storewithin();
    if (auto* t = timer.get()) withinRound = t->andarround;
  }
  engine::log_info(text);
  if (auto* b = CancelBet_Btn.get()) b->gameObject()->SetActive(false);
  canPlaceBet = false;
}

// A bet that gets no answer must not stay taken from the shown balance; whether the server
// holds it the table cannot know, so it asks for the balance.
engine::Routine AndarBahar_UiHandler::AwaitBetReply(std::uint64_t send) {
  co_await engine::wait_realtime(Shared::AppSettings::Get().http_timeout);
  if (send != sends_ || !stakes_.Sending()) co_return;
  MarkGivenBack();
  GiveBackSent("OnBetsPlaced: no reply within the request time-out", std::nullopt);
  AskBalance();
}

// The message in flight is given up on; a stalled server may still answer it.
void AndarBahar_UiHandler::MarkGivenBack() {
  for (auto& u : awaiting_)
    if (!u.given_back && !u.stakes.empty()) u.given_back = true;
}

// A late answer took a bet already given back: the server holds it, so the board shows it
// as the round's confirmed bet again, never debited twice (the reply's balance holds it).
void AndarBahar_UiHandler::TakeBackUnanswered(const std::vector<Shared::Stake>& stakes) {
  for (const auto& s : stakes) stakes_.Restore(s.spot, s.amount);
  engine::log_info("OnBetsPlaced: a late reply took the bet given back; it is on the board again");
  storewithin();
  if (auto* t = timer.get()) withinRound = t->andarround;
  ShowStakes();
  UpdateUI();
  canPlaceBet = false;
  if (auto* b = betOkBtn.get()) b->set_interactable(false);
  if (auto* i = betOkImg.get()) i->gameObject()->SetActive(false);
}

// The sent stakes go back; the board opens again while the round still takes bets.
void AndarBahar_UiHandler::GiveBackSent(const std::string& why, std::optional<double> server_balance) {
  const double back = stakes_.Refuse(server_balance);
  engine::log_error(why + "; " + Shared::PointsText(back) + " given back");
  Andarwithin::confirmed = false;
  withinRound = -1;
  if (auto* room = Gameplay::AndarBahar_ChipController::Instance.get()) room->DestroyPlayerChips();
  ShowStakes();
  UpdateUI();
  auto* t = timer.get();
  if (t && !t->BettingOpen()) return;
  canPlaceBet = true;
  if (auto* w = WinText.get()) w->set_text("PLEASE BET TO START GAME, MINIMUM BET = 10");
  if (auto* b = betOkBtn.get()) b->set_interactable(true);
  if (auto* i = betOkImg.get()) i->gameObject()->SetActive(true);
}

void AndarBahar_UiHandler::Relinked() {
  ForgetUnanswered();
  AskBalance();
  // BET OK was pressed while the link was down: its chips go out now.
  auto* t = timer.get();
  if (stakes_.HasPlaced() && !BetOkOpen() && !stakes_.Sending() && (!t || t->BettingOpen())) SendBets();
}

void AndarBahar_UiHandler::CancelBet() {
  stakes_.Clear();
  ShowBalance();
  ResetUI();
  if (auto* b = CancelBet_Btn.get()) b->gameObject()->SetActive(false);
  if (auto* c = Gameplay::AndarBahar_ChipController::Instance.get()) c->DestroyChips();
}

// Clears the last round's settled stakes off the board; this round's stay with the owner.
void AndarBahar_UiHandler::ResetUI() {
  engine::log_info("reset ui");
  for (auto& c : cloned)
    if (auto* o = c.get()) engine::world().destroy(o);
  cloned.clear();
  auto* t = timer.get();
  stakes_.NewRound(t ? t->andarround : stakes_.Round());
  ShowStakes();
  canPlaceBet = true;
  if (auto* w = WinText.get()) w->set_text("PLEASE BET TO START GAME, MINIMUM BET = 10");
  UpdateUI();
}

engine::Routine AndarBahar_UiHandler::takeblink() {
  for (;;) {
    auto* img = takeBetImg.get();
    if (img) img->gameObject()->SetActive(false);
    co_await engine::wait(std::chrono::milliseconds(500));
    if ((img = takeBetImg.get())) img->gameObject()->SetActive(true);
    co_await engine::wait(std::chrono::milliseconds(500));
    auto* r = results();
    if (!r || r->taken || r->spinnow()) co_return;
  }
}

void AndarBahar_UiHandler::OpenRound() {
  // A bet message of the last round still unanswered: the server has dealt, so whether it
  // holds the bet only its balance can tell.
  if (stakes_.Sending()) {
    MarkGivenBack();
    GiveBackSent("OnBetsPlaced: no reply before the next round", std::nullopt);
    AskBalance();
  }
  // Bets the server took in a round whose result never reached the table (the link was cut
  // at the result): that round is over, and its chips must not keep this one's board shut.
  if (stakes_.Confirmed()) {
    engine::log_info("OnTimerStart: the last round's result never came; its bets are left to the server");
    stakes_.Settle();
    if (auto* c = Gameplay::AndarBahar_ChipController::Instance.get()) c->DestroyPlayerChips();
  }
  // A reply later than this is of a round already played: its balance is all it tells.
  for (auto& u : awaiting_) u.stakes.clear();
  // Settled chips stay shown until the take while a win waits.
  if (!results() || results()->spinnow())
    if (auto* t = timer.get()) stakes_.NewRound(t->andarround + 1);
  canPlaceBet = true;
  if (auto* b = betOkBtn.get()) b->set_interactable(true);
  if (auto* i = betOkImg.get()) i->gameObject()->SetActive(true);
  if (auto* b = TakeBet_Btn.get()) b->set_interactable(true);
  ShowStakes();
}

bool AndarBahar_UiHandler::BetOkOpen() const {
  auto* b = betOkBtn.get();
  return !b || b->interactable();
}

void AndarBahar_UiHandler::CloseBetting() {
  if (stakes_.CloseRound() > 0) {
    ShowStakes();
    UpdateUI();
  }
}

void AndarBahar_UiHandler::SettleRound() {
  stakes_.Settle();
  ShowStakes();
  ShowBalance();
}

// ---------------------------------------------------------------------------------------
// Bet memory

void AndarBahar_UiHandler::repeatbtn() {
  // Only onto an open board: a repeat never goes over confirmed bets or a pending win.
  const bool winPending = results() && !results()->spinnow();
  auto* chips = Gameplay::AndarBahar_ChipController::Instance.get();
  if (isBetConfirmed() || winPending || !canPlaceBet || (chips && chips->TimeIsUp())) {
    engine::log_info("repeat refused: betting is not open");
    return;
  }
  if (within_total() <= 0 || Andarwithin::deviceid != stored_email()) {
    engine::log_info("repeat: no bets to repeat");
    return;
  }
  // The repeated bets replace what was placed on the board.
  if (balance() + stakes_.Total(Shared::StakeState::Placed) < within_total()) {
    engine::log_info("Insufficent balance");
    if (auto* w = WinText.get()) w->set_text("Insufficent balance");
    return;
  }
  stakes_.Clear();
  if (chips) chips->DestroyPlayerChips();
  ResetUI();
  if (PlaceRemembered()) MarkActive();
  if (auto* b = CancelBet_Btn.get()) b->gameObject()->SetActive(stakes_.HasPlaced());
}

bool AndarBahar_UiHandler::restorewithn() {
  engine::log_info("Data is restored");
  RestoreRemembered();
  // Shown as the bets that won: settled by the round the win came from.
  stakes_.Settle();
  ShowStakes();
  UpdateUI();
  return true;
}

// The holder's stakes placed again, debited as new taps.
bool AndarBahar_UiHandler::PlaceRemembered() {
  engine::log_info("Data is restored");
  const auto fields = within_fields();
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (*fields[i] > 0) stakes_.Place(SpotKey(static_cast<Spots>(i)), *fields[i]);
  ShowChipImages(fields);
  ShowStakes();
  UpdateUI();
  return stakes_.HasPlaced();
}

// The holder's stakes as the server's: accepted, never debited again.
void AndarBahar_UiHandler::RestoreRemembered() {
  const auto fields = within_fields();
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (*fields[i] > 0) stakes_.Restore(SpotKey(static_cast<Spots>(i)), *fields[i]);
  ShowChipImages(fields);
}

// An unrotated chip image on each staked spot of a holder.
void AndarBahar_UiHandler::ShowChipImages(const std::array<std::int32_t*, Utility::kSpotCount>& fields) {
  auto* chips = Gameplay::AndarBahar_ChipController::Instance.get();
  for (Spots spot : kRestoreOrder) {
    const auto i = static_cast<std::size_t>(spot);
    if (*fields[i] <= 0) continue;
    engine::GameObject* parent = chips ? chips->GetChipParent(spot) : nullptr;
    if (!parent || !chipimage) continue;
    if (engine::GameObject* copy = engine::world().instantiate(chipimage, parent)) {
      copy->rect().euler = {};
      cloned.emplace_back(copy);
    }
  }
}

void AndarBahar_UiHandler::RestoreConfirmedRound(int round) {
  if (!Andarwithin::confirmed) return;
  if (Andarwithin::deviceid != stored_email() || withinRound != round) {
    engine::log_info("bets of another round are not restored");
    Andarwithin::confirmed = false;
    return;
  }
  // Rejoined the round the bets went out in: they are the server's already, and the stored
  // balance carries their debit, whatever is left of it.
  engine::log_info("Data is restored");
  RestoreRemembered();
  ShowStakes();
  UpdateUI();
  canPlaceBet = false;
  if (auto* b = betOkBtn.get()) b->set_interactable(false);
  if (auto* i = betOkImg.get()) i->gameObject()->SetActive(false);
}

void AndarBahar_UiHandler::restore() {
  engine::log_info("Data is restored");
  const auto fields = last_fields();
  const bool debit = !results() || !results()->started;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (*fields[i] <= 0) continue;
    if (debit) stakes_.Place(SpotKey(static_cast<Spots>(i)), *fields[i]);
    else stakes_.Restore(SpotKey(static_cast<Spots>(i)), *fields[i]);
  }
  ShowChipImages(fields);
  ShowStakes();
  engine::log_info("AA" + std::to_string(AndarBaharlast::A));
}

void AndarBahar_UiHandler::store() {
  const std::string shown = WinAmountTxt.get() ? WinAmountTxt->text() : std::string();
  if (auto value = read_number(shown)) AndarBaharlast::winamount = file_win(round_even(*value));
  else engine::log_error("Invalid input for WinAmountTxt: " + shown);
  const auto fields = last_fields();
  for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = StakeOn(static_cast<Spots>(i));
}

void AndarBahar_UiHandler::storewithin() {
  Andarwithin::confirmed = isBetConfirmed();
  engine::log_info(std::string("boolboolboolbool") + (Andarwithin::confirmed ? "True" : "False"));
  Andarwithin::deviceid = stored_email();
  Andarwithin::winamount = static_cast<float>(WinLineValue());
  const auto fields = within_fields();
  for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = StakeOn(static_cast<Spots>(i));
}

void AndarBahar_UiHandler::clearstore() { AndarBaharlast::winamount = 0; }

double AndarBahar_UiHandler::WinLineValue() const {
  const std::string shown = WinAmountTxt.get() ? WinAmountTxt->text() : std::string();
  return read_number(shown).value_or(0);
}

// ---------------------------------------------------------------------------------------
// Leaving and idling

void AndarBahar_UiHandler::LeaveTable() {
  leftUnanswered = stakes_.Sending();
  stakes_.CloseRound();
  ShowStakes();
  ShowBalance();
}

void AndarBahar_UiHandler::BackButton() {
  store();
  if (stakes_.Confirmed() || WinLineValue() > 0) storewithin();
  if (Total_Bets() == 0 || !stakes_.Confirmed()) Andarwithin::confirmed = false;
  LeaveTable();
  Andarwithin::deviceid = stored_email();
  savebinary::savefunctionandar();
  prefs().set_string("andarpaused", "false");
  if (auto* room = ServerStuff::AndarBahar_ServerResponse::Instance.get()) room->LeaveRoom();
}

void AndarBahar_UiHandler::CheckRoundInactivity() {
  auto* t = timer.get();
  const int round = t ? t->andarround : 0;
  if (round == lastActiveRound || lastActiveRound == -1) return;
  if (Total_Bets() > 0 || isBetConfirmed()) {
    consecutiveInactiveRounds = 0;
    return;
  }
  ++consecutiveInactiveRounds;
  engine::log_info("Player inactive for " + std::to_string(consecutiveInactiveRounds) + " consecutive rounds");
  if (consecutiveInactiveRounds < MAX_INACTIVE_ROUNDS) return;
  engine::log_info("Player inactive for 2 rounds - logging out before new round");
  StopAllCoroutines();
  if (isBetConfirmed() || WinLineValue() > 0) storewithin();
  // Through the one logout path, so the user it named goes with the stored login.
  LobbyScripts::DeleteAllPreferences();
  engine::world().load_scene("Login");
}

// ---------------------------------------------------------------------------------------
// Server replies

void AndarBahar_UiHandler::SendBets_Response(const std::string& payload) {
  auto reply = Utility::Fuction::GetObjectOfType<SendBet_Res>(payload);
  if (!reply) return;
  std::optional<Unanswered> answered;
  if (!awaiting_.empty()) {
    answered = std::move(awaiting_.front());
    awaiting_.pop_front();
  }
  // The reply is the one in flight's, unless it answers an older message.
  const bool waiting = stakes_.Sending() && (!answered || (!answered->given_back && !answered->stakes.empty()));
  const bool late = answered && answered->given_back && !answered->stakes.empty();
  if (reply->data.balance && (reply->status == 200 || reply->status == 400)) ++roomFigures_;
  switch (reply->status) {
    case 200:
      if (auto* w = WinText.get()) w->set_text(reply->message);
      // A late answer to a bet already given back still carries the server's figure.
      if (waiting) stakes_.Accept(reply->data.balance);
      else if (reply->data.balance) stakes_.Report(*reply->data.balance);
      if (late) TakeBackUnanswered(answered->stakes);
      ShowBalance();
      break;
    case 400:
      // Refused: the server's balance holds no debit, so the board opens again empty.
      if (waiting) GiveBackSent("OnBetsPlaced refused (400)", reply->data.balance);
      else if (reply->data.balance) stakes_.Report(*reply->data.balance);
      if (auto* w = WinText.get()) w->set_text(reply->message);
      ShowBalance();
      break;
    default:
      engine::log_info("none of the above");
      if (waiting) GiveBackSent("OnBetsPlaced failed (" + std::to_string(reply->status) + ")", std::nullopt);
      if (!reply->message.empty())
        if (auto* w = WinText.get()) w->set_text(reply->message);
      break;
  }
}

void AndarBahar_UiHandler::Take_Bet_response(const std::string& payload) {
  auto reply = Utility::Fuction::GetObjectOfType<TakeBet>(payload);
  if (!reply) return;
  if (!reply->balance) {
    engine::log_error("OnWinAmount: no balance figure; the table stays as it is");
    return;
  }
  ++roomFigures_;
  ReportBalance(*reply->balance);
  // Settled on the server: nothing waits to be taken any more.
  if (auto* w = WinAmountTxt.get()) w->set_text("0");
  if (auto* r = results()) r->winPoint = 0;
}

void AndarBahar_UiHandler::ShowMessage(const std::string& text) {
  if (auto* p = messagePanel.get()) p->SetActive(true);
  if (auto* t = messageTxt.get()) t->set_text(text);
}

void AndarBahar_UiHandler::HideMessage() {
  if (auto* p = messagePanel.get()) p->SetActive(false);
}

}  // namespace AndarBahar::UI
