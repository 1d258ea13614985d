#include "AndarBahar/UI/AndarBahar_UiHandler.h"

#include <chrono>
#include <cmath>
#include <numeric>

#include "AndarBahar/AndarBahar_Server/AndarBahar_ServerStuff.h"
#include "AndarBahar/Gameplay/AndarBahar_ChipController.h"
#include "AndarBahar/Gameplay/AndarBahar_RoundWinnerHandlercs.h"
#include "AndarBahar/Gameplay/AndarBahar_Timer.h"
#include "AndarBahar/Utility/Fuction.h"
#include "Shared/AndroidToastMsg.h"
#include "Shared/AppSettings.h"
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
int round_even(double v) { return static_cast<int>(std::nearbyint(v)); }

void clear_within() {
  Andarwithin::confirmed = false;
  Andarwithin::winamount = 0;
  for (auto* f : within_fields()) *f = 0;
  AndarBahar_UiHandler::withinRound = -1;
}

AndarBahar_RoundWinnerHandlercs* results() { return AndarBahar_RoundWinnerHandlercs::Instance.get(); }

}  // namespace

void AndarBahar_UiHandler::Awake() { Instance = this; }

void AndarBahar_UiHandler::Start() {
  if (auto* w = WinAmountTxt.get()) w->set_text("0");
  engine::platform().set_sleep_timeout(engine::SleepTimeout::NeverSleep);
  balance = prefs().get_float("points");
  ShowBalance();
  engine::log_info("Balance:" + engine::format_number(balance));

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
  isBetConfirmed = false;
  canPlaceBet = true;

  currentChip = Shared::Chip::Chip10;
  changehighlight(0);

  if (AndarBaharlast::winamount > 0) {
    const std::string shown = std::to_string(AndarBaharlast::winamount);
    if (auto* w = WinAmountTxt.get()) w->set_text(shown);
    if (auto value = read_number(shown); value && results()) {
      results()->winPoint = round_even(*value);
      results()->winround = balance + static_cast<float>(results()->winPoint);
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
    // Only a bet that went out counts; an automatic confirm held back by a pending win
    // has nothing to bring back.
    if (isBetConfirmed && sentThisRound_) {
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
  prefs().set_int("areload", 1);
  if (auto* room = ServerStuff::AndarBahar_ServerResponse::Instance.get()) room->LeaveRoom();
}

void AndarBahar_UiHandler::OnApplicationQuit() { prefs().set_string("andarpaused", "false"); }

// ---------------------------------------------------------------------------------------
// Betting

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
  if (!(balance > 0 && balance >= static_cast<float>(chip) && !isBetConfirmed && !winPending)) {
    if (winPending) AndroidToastMsg::ShowAndroidToastMessage("Please collect the winnning amount first");
    if (balance <= 0 || balance < static_cast<float>(chip)) AndroidToastMsg::ShowAndroidToastMessage("Not Enough balance");
    canPlaceBet = false;
    return;
  }
  const int value = static_cast<int>(spot);
  if (!Utility::IsSpot(value)) {
    engine::log_error("Invalid Spot How did this occur !!!!! ???" + std::to_string(value));
    return;
  }
  int& stake = stakes[static_cast<std::size_t>(value)];
  if (stake + chip > kSpotCap) {
    limit = true;
  } else {
    stake += chip;
    if (auto* t = Text_bet[static_cast<std::size_t>(value)].get()) t->set_text(std::to_string(stake));
    limit = false;
    Total_Bets += chip;
    balance -= static_cast<float>(chip);
  }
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
  if (auto* t = Total_Bets_Text.get()) t->set_text(std::to_string(Total_Bets));
}

void AndarBahar_UiHandler::ShowBalance() {
  if (auto* t = balanceTxt.get()) t->set_text(engine::format_number(balance));
}

void AndarBahar_UiHandler::OnBetsOk() {
  isBetConfirmed = true;
  canPlaceBet = false;
  if (auto* b = betOkBtn.get()) b->set_interactable(false);
  if (auto* i = betOkImg.get()) i->gameObject()->SetActive(false);
  SendBets();
  UpdateUI();
}

sendingdata AndarBahar_UiHandler::BetMessage() const {
  sendingdata message;
  message.playerId = "VQ" + stored_email();
  const auto s = [this](Spots spot) { return stakes[static_cast<std::size_t>(spot)]; };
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
  auto* request = ServerStuff::AndarBahar_ServerRequest::instance.get();
  engine::log_info("///////////////////////////////////" + (request ? request->username : std::string()));
  const sendingdata message = BetMessage();
  const std::string text = engine::dump_general(message);
  try {
    net::SocketClient* socket = request ? request->socket : nullptr;
    if (!socket || Shared::SocketClientGone(socket)) throw std::runtime_error("no socket connection");
    socket->emit_text("OnBetsPlaced", text);
    sentThisRound_ = true;
    sentTotal_ = Total_Bets;
    sentStakes_ = Total_Bets;
    StopPendingReply();
    ++sends_;
    if (Total_Bets > 0) replyWait_ = StartCoroutine(AwaitBetReply(sends_));
  } catch (const std::exception& e) {
    engine::log_error(std::string("OnBetsPlaced not sent: ") + e.what());
  }
  if (Total_Bets > 0) {
    store();
    engine::remove_file(savebinary::andarpath());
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

void AndarBahar_UiHandler::StopPendingReply() {
  if (replyWait_) StopCoroutine(replyWait_);
  replyWait_ = 0;
}

// A bet that gets no answer must not stay taken from the shown balance.
engine::Routine AndarBahar_UiHandler::AwaitBetReply(std::uint64_t send) {
  co_await engine::wait_realtime(Shared::AppSettings::Get().http_timeout);
  replyWait_ = 0;
  if (replied_ >= send) co_return;
  GiveBackUnconfirmed("OnBetsPlaced: no reply within the request time-out", true);
}

void AndarBahar_UiHandler::GiveBackUnconfirmed(const std::string& why, bool refund) {
  engine::log_error(why + "; the board opens again");
  // Only stakes still on the board go back: a round that moved on has none left.
  if (refund && isBetConfirmed && sentTotal_ > 0 && sentTotal_ == Total_Bets) balance += static_cast<float>(Total_Bets);
  sentTotal_ = 0;
  isBetConfirmed = false;
  sentThisRound_ = false;
  Andarwithin::confirmed = false;
  withinRound = -1;
  if (auto* room = Gameplay::AndarBahar_ChipController::Instance.get()) room->DestroyPlayerChips();
  ResetUI();
  if (auto* b = betOkBtn.get()) b->set_interactable(true);
  if (auto* i = betOkImg.get()) i->gameObject()->SetActive(true);
}

void AndarBahar_UiHandler::CancelBet() {
  balance += static_cast<float>(Total_Bets);
  ShowBalance();
  ResetUI();
  if (auto* b = CancelBet_Btn.get()) b->gameObject()->SetActive(false);
  if (auto* c = Gameplay::AndarBahar_ChipController::Instance.get()) c->DestroyChips();
}

void AndarBahar_UiHandler::ResetUI() {
  engine::log_info("reset ui");
  for (auto& c : cloned)
    if (auto* o = c.get()) engine::world().destroy(o);
  cloned.clear();
  Total_Bets = 0;
  sentStakes_ = 0;
  stakes.fill(0);
  for (auto& t : Text_bet)
    if (auto* label = t.get()) label->set_text("");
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
  isBetConfirmed = false;
  sentThisRound_ = false;
  canPlaceBet = true;
  if (auto* b = betOkBtn.get()) b->set_interactable(true);
  if (auto* i = betOkImg.get()) i->gameObject()->SetActive(true);
  if (auto* b = TakeBet_Btn.get()) b->set_interactable(true);
}

// ---------------------------------------------------------------------------------------
// Bet memory

void AndarBahar_UiHandler::repeatbtn() {
  // Only onto an open board: a repeat never goes over confirmed bets or a pending win.
  const bool winPending = results() && !results()->spinnow();
  auto* chips = Gameplay::AndarBahar_ChipController::Instance.get();
  if (isBetConfirmed || winPending || !canPlaceBet || (chips && chips->TimeIsUp())) {
    engine::log_info("repeat refused: betting is not open");
    return;
  }
  const auto fields = within_fields();
  const int stored = std::accumulate(fields.begin(), fields.end(), 0, [](int a, const std::int32_t* f) { return a + *f; });
  if (stored <= 0 || Andarwithin::deviceid != stored_email()) {
    engine::log_info("repeat: no bets to repeat");
    return;
  }
  // The repeated bets replace what is on the board.
  if (balance + static_cast<float>(Total_Bets) < static_cast<float>(stored)) {
    engine::log_info("Insufficent balance");
    if (auto* w = WinText.get()) w->set_text("Insufficent balance");
    return;
  }
  balance += static_cast<float>(Total_Bets);
  if (chips) chips->DestroyPlayerChips();
  ResetUI();
  if (PlaceRemembered(true)) MarkActive();
  if (auto* b = CancelBet_Btn.get()) b->gameObject()->SetActive(Total_Bets > 0);
}

bool AndarBahar_UiHandler::restorewithn() {
  const bool onJoin = results() && results()->started;
  if (!PlaceRemembered(!onJoin)) return false;
  if (onJoin) sentStakes_ = Total_Bets;  // the bets of the round that won: the server's
  return true;
}

bool AndarBahar_UiHandler::PlaceRemembered(bool debit) {
  engine::log_info("Data is restored");
  const auto fields = within_fields();
  const int stored = std::accumulate(fields.begin(), fields.end(), 0, [](int a, const std::int32_t* f) { return a + *f; });
  if (balance < static_cast<float>(stored)) {
    engine::log_info("Insufficent balance");
    if (auto* w = WinText.get()) w->set_text("Insufficent balance");
    return false;
  }
  ShowStakes(fields);
  if (debit) balance -= static_cast<float>(Total_Bets);
  UpdateUI();
  return true;
}

// A holder's stakes onto the table: labels, an unrotated chip image on each staked spot.
void AndarBahar_UiHandler::ShowStakes(const std::array<std::int32_t*, Utility::kSpotCount>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) stakes[i] = *fields[i];
  auto* chips = Gameplay::AndarBahar_ChipController::Instance.get();
  for (Spots spot : kRestoreOrder) {
    const auto i = static_cast<std::size_t>(spot);
    if (stakes[i] <= 0) continue;
    if (auto* t = Text_bet[i].get()) t->set_text(std::to_string(stakes[i]));
    engine::GameObject* parent = chips ? chips->GetChipParent(spot) : nullptr;
    if (!parent || !chipimage) continue;
    if (engine::GameObject* copy = engine::world().instantiate(chipimage, parent)) {
      copy->rect().euler = {};
      cloned.emplace_back(copy);
    }
  }
  Total_Bets = std::accumulate(stakes.begin(), stakes.end(), 0);
}

void AndarBahar_UiHandler::RestoreConfirmedRound(int round) {
  if (!Andarwithin::confirmed) return;
  if (Andarwithin::deviceid != stored_email() || withinRound != round) {
    engine::log_info("bets of another round are not restored");
    Andarwithin::confirmed = false;
    return;
  }
  // Rejoined the round the bets went out in: they are the server's already, so the stored
  // balance carries their debit.
  PlaceRemembered(false);
  sentStakes_ = Total_Bets;
  isBetConfirmed = true;
  sentThisRound_ = true;
  canPlaceBet = false;
  if (auto* b = betOkBtn.get()) b->set_interactable(false);
  if (auto* i = betOkImg.get()) i->gameObject()->SetActive(false);
}

void AndarBahar_UiHandler::restore() {
  ShowStakes(last_fields());
  engine::log_info("AA" + std::to_string(AndarBaharlast::A));
  if (!results() || !results()->started) balance -= static_cast<float>(Total_Bets);
}

void AndarBahar_UiHandler::store() {
  const std::string shown = WinAmountTxt.get() ? WinAmountTxt->text() : std::string();
  if (auto value = read_number(shown)) AndarBaharlast::winamount = round_even(*value);
  else engine::log_error("Invalid input for WinAmountTxt: " + shown);
  const auto fields = last_fields();
  for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = stakes[i];
}

void AndarBahar_UiHandler::storewithin() {
  Andarwithin::confirmed = isBetConfirmed;
  engine::log_info(std::string("boolboolboolbool") + (isBetConfirmed ? "True" : "False"));
  Andarwithin::deviceid = stored_email();
  Andarwithin::winamount = static_cast<float>(WinLineValue());
  const auto fields = within_fields();
  for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = stakes[i];
}

void AndarBahar_UiHandler::clearstore() { AndarBaharlast::winamount = 0; }

double AndarBahar_UiHandler::WinLineValue() const {
  const std::string shown = WinAmountTxt.get() ? WinAmountTxt->text() : std::string();
  return read_number(shown).value_or(0);
}

// ---------------------------------------------------------------------------------------
// Leaving and idling

void AndarBahar_UiHandler::BackButton() {
  store();
  if (isBetConfirmed || WinLineValue() > 0) storewithin();
  if (Total_Bets == 0 || !isBetConfirmed) Andarwithin::confirmed = false;
  Andarwithin::deviceid = stored_email();
  savebinary::savefunctionandar();
  prefs().set_string("andarpaused", "false");
  if (auto* room = ServerStuff::AndarBahar_ServerResponse::Instance.get()) room->LeaveRoom();
}

void AndarBahar_UiHandler::CheckRoundInactivity() {
  auto* t = timer.get();
  const int round = t ? t->andarround : 0;
  if (round == lastActiveRound || lastActiveRound == -1) return;
  if (Total_Bets > 0 || isBetConfirmed) {
    consecutiveInactiveRounds = 0;
    return;
  }
  ++consecutiveInactiveRounds;
  engine::log_info("Player inactive for " + std::to_string(consecutiveInactiveRounds) + " consecutive rounds");
  if (consecutiveInactiveRounds < MAX_INACTIVE_ROUNDS) return;
  engine::log_info("Player inactive for 2 rounds - logging out before new round");
  StopAllCoroutines();
  if (isBetConfirmed || WinLineValue() > 0) storewithin();
  prefs().delete_all();
  engine::world().load_scene("Login");
}

// ---------------------------------------------------------------------------------------
// Server replies

void AndarBahar_UiHandler::SendBets_Response(const std::string& payload) {
  auto reply = Utility::Fuction::GetObjectOfType<SendBet_Res>(payload);
  if (!reply) return;
  replied_ = sends_;
  StopPendingReply();
  switch (reply->status) {
    case 200:
      sentTotal_ = 0;
      if (auto* w = WinText.get()) w->set_text(reply->message);
      balance = reply->data.balance;
      ShowBalance();
      prefs().set_float("points", balance);
      break;
    case 400:
      // Refused: the server's balance holds no debit, so the board opens again empty.
      balance = reply->data.balance;
      prefs().set_float("points", balance);
      if (sentTotal_ > 0) GiveBackUnconfirmed("OnBetsPlaced refused (400)", false);
      if (auto* w = WinText.get()) w->set_text(reply->message);
      ShowBalance();
      break;
    default:
      engine::log_info("none of the above");
      if (sentTotal_ > 0) GiveBackUnconfirmed("OnBetsPlaced failed (" + std::to_string(reply->status) + ")", true);
      if (!reply->message.empty())
        if (auto* w = WinText.get()) w->set_text(reply->message);
      break;
  }
}

void AndarBahar_UiHandler::Take_Bet_response(const std::string& payload) {
  auto reply = Utility::Fuction::GetObjectOfType<TakeBet>(payload);
  if (!reply) return;
  balance = reply->balance;
  ShowBalance();
  prefs().set_float("points", balance);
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
