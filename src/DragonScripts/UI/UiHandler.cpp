/*
 * Keeps the table screen in step with two sets of numbers: the player's own chips and balance,
 * held in stakes, and the totals of all chips per spot, held here. Methods that change either one
 * end in Refresh, which rewrites the texts. Server balances come in through ReportBalance, which
 * also ends the loading screen, and the timer's signals start a new round and show the banners.
 * Pop-up, history panel and exit work beside this, and BetManager at the end keeps one chip value
 * per spot.
 */
#include "DragonScripts/UI/UiHandler.h"

#include <chrono>
#include <cmath>

#include "DragonScripts/Dragon.ServerStuff/ServerStuff.h"
#include "DragonScripts/Dragon.Utility/Utility.h"
#include "DragonScripts/Gameplay/MainPlayer.h"
#include "DragonScripts/Gameplay/RoundWinningHandler.h"
#include "DragonScripts/Gameplay/Records.h"
#include "DragonScripts/Gameplay/Timer.h"
#include "Shared/LocalPlayer.h"
#include "Shared/Points.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/world.h"
#include "net/socket_client.h"

namespace Dragon::UI {

using namespace std::chrono_literals;

namespace {

void write(const engine::Weak<engine::Text>& t, const std::string& s) {
  if (auto* text = t.get()) text->set_text(s);
}

// The half of a slot row: its image and the text below it.
void show_half(engine::GameObject* half, const std::string& sprite, std::int32_t value) {
  // A row that lacks a half, an image or a text child is filled as far as it goes.
  if (!half) return;
  if (auto* image = half->GetComponent<engine::Image>()) image->set_sprite(sprite);
  if (auto* first = half->child(0))
    if (auto* text = first->GetComponent<engine::Text>()) text->set_text(std::to_string(value));
}

}  // namespace

void UiHandler::Awake() { Instance = this; }

void UiHandler::Start() {
  engine::platform().set_sleep_timeout(engine::SleepTimeout::NeverSleep);
  write(dragonBetsTxt, "0");
  ::LocalPlayer::LoadGame();
  currentChip = Shared::Chip::Chip10;
  betUiRefrence = {{Shared::Spot::left, leftBets}, {Shared::Spot::middle, middleBets}, {Shared::Spot::right, rightBets}};
  if (auto* p = placeBets.get()) p->gameObject()->SetActive(false);
  // The listeners are added once, here, so the timer must have set its Instance by now; otherwise
  // neither the banners nor the change of round would run.
  if (auto* timer = Gameplay::Timer::Instance.get()) {
    const engine::Weak<UiHandler> self(this);
    timer->onCountDownStart.AddListener([self] {
      auto* me = self.get();
      auto* t = Gameplay::Timer::Instance.get();
      if (!me) return;
      // Runs at every opening, while the banner with its table reset waits until the first round
      // is over. Timer clears that flag before it starts the countdown, so the first OnTimerStart
      // after a join already shows the banner.
      me->OnBettingOpens();
      if (t && !t->is_a_FirstRound) me->StartCoroutine(me->Banner(me->startBetting, true));
    });
    timer->startCountDown.AddListener([self] {
      if (auto* me = self.get()) me->StartCoroutine(me->Banner(me->stopBetting, false));
    });
  }
  ResetUi();
  // Nothing to stake until the join tells the account's balance.
  stakes.Reset();
  Refresh();
  StartCoroutine(Loading());
}

void UiHandler::OnApplicationQuit() {
  ::LocalPlayer::balance = Shared::PointsText(balance);
  ::LocalPlayer::SaveGame();
}

// The key under which stakes files a spot: the enum's number as text. Placing and reading must
// both use it, or a stake would not be found again.
std::string UiHandler::SpotKey(Shared::Spot spot) { return std::to_string(static_cast<std::int32_t>(spot)); }

// Copies flow one way, from stakes into balance and the three own bets and then into the texts. A
// value written straight into those fields is lost at the next call.
void UiHandler::Refresh() {
  balance = stakes.Shown();
  const auto own = [&](Shared::Spot s) { return stakes.OnSpot(SpotKey(s)); };
  dragonBets = own(Shared::Spot::left);
  tieBetsBets = own(Shared::Spot::middle);
  tigerBets = own(Shared::Spot::right);
  // Stakes are whole chips; the balance may carry cents.
  write(leftBets, Shared::WholePointsText(leftTotalBets));
  write(middleBets, Shared::WholePointsText(middleTotalBets));
  write(rightBets, Shared::WholePointsText(rightTotalBets));
  write(dragonBetsTxt, Shared::WholePointsText(dragonBets));
  write(tigerBetsTxt, Shared::WholePointsText(tigerBets));
  write(tieBetsTxt, Shared::WholePointsText(tieBetsBets));
  write(balanceTxt, Shared::PointsText(balance));
  write(usernameTxt, ::LocalPlayer::deviceId);
}

// Touches the player's own stake only; the spot's table total grows through UpDateBets. The screen
// is refreshed after a refusal too.
bool UiHandler::AddBets(Shared::Spot spot, Shared::Chip chip) {
  const bool placed = stakes.Place(SpotKey(spot), Shared::ChipValue(chip));
  Refresh();
  return placed;
}

void UiHandler::UpDateBets(Shared::Spot spot, double chip) {
  switch (spot) {
    case Shared::Spot::right: rightTotalBets += chip; break;
    case Shared::Spot::middle: middleTotalBets += chip; break;
    case Shared::Spot::left: leftTotalBets += chip; break;
  }
  Refresh();
}

bool UiHandler::IsEnoughBalancePresent(Shared::Chip chip) const {
  // Something must be left after the chip: with a balance of 50, a chip worth 50 is refused and
  // one worth 10 is accepted.
  return balance - Shared::ChipValue(chip) > 0;
}

// Replaces the totals, where UpDateBets adds to them; the player's own stakes stay as they are.
void UiHandler::SetBets(double left, double middle, double right) {
  leftTotalBets = left;
  middleTotalBets = middle;
  rightTotalBets = right;
  Refresh();
}

void UiHandler::ResetUi() {
  if (auto* player = Dragon::player::MainPlayer::Instance.get()) player->totalBet = 0;
  write(dragonBetsTxt, "0");
  // The round's own chips are gone from the table: their stakes are settled.
  stakes.Settle();
  // Zeroed before Refresh, which would otherwise write the old round's totals back on the screen.
  leftTotalBets = middleTotalBets = rightTotalBets = 0;
  Refresh();
}

void UiHandler::UpDateBalance(double amount) {
  engine::log_info("balance updated");
  ReportBalance(amount);
}

// Clearing isLoading also ends the loop in Loading at its next check. Later balances return at the
// first line, as nothing here sets the flag again.
void UiHandler::EndLoading() {
  if (!isLoading) return;
  isLoading = false;
  if (auto* p = loadingpnel.get()) p->gameObject()->SetActive(false);
}

void UiHandler::ReportBalance(double server_balance) {
  EndLoading();
  stakes.Report(server_balance);
  Refresh();
}

void UiHandler::OnBettingOpens() {
  // A result missed while the link was down still ends the last round's stakes.
  stakes.Settle();
  // The round number is counted on locally from the last one. The old stakes are settled first so
  // that they do not run into the new round.
  stakes.NewRound(stakes.Round() + 1);
  Refresh();
}

void UiHandler::OnPlayerWin(const std::string& payload) {
  const auto win = Utility::Utility::GetObjectOfType<Win>(payload);
  if (!win) return;
  if (!win->winAmount) {
    engine::log_error("OnPlayerWin: no win figure; the win label stays as it was");
  } else if (*win->winAmount != 0) {
    // The figure is rounded to a whole number for the label only, so 12.6 shows as 13; a win of 0
    // plays nothing. The balance is not computed from it.
    if (auto* player = Dragon::player::MainPlayer::Instance.get()) player->WinAnimation(std::nearbyint(*win->winAmount));
  }
  // The round is paid whatever the notice says of it; only the server's figure holds it.
  engine::log_info("OnPlayerWin: the round is paid; asking the server for the balance");
  AskBalance();
}

// With no chip waiting nothing has changed, so the screen is left alone and the caller gets an
// empty result.
std::optional<Shared::Stake> UiHandler::AnswerOldest(bool taken, std::optional<double> server_balance) {
  const auto answered = stakes.AnswerOldest(taken, server_balance);
  if (!answered) return std::nullopt;
  Refresh();
  return answered;
}

// Returns at once; the answer arrives later through ReportBalance, and is dropped if the screen
// has gone by then.
void UiHandler::AskBalance() {
  const engine::Weak<UiHandler> self(this);
  StartCoroutine(Shared::RequestBalance([self](double server_balance) {
    if (auto* me = self.get()) me->ReportBalance(server_balance);
  }));
}

void UiHandler::ShowHistoryGame(const std::string& payload) {
  // Opened before the payload is read, so an unreadable one still shows the panel, with whatever
  // images it held.
  if (auto* panel = HistoryPanel.get()) panel->SetActive(true);
  const auto history = Utility::Utility::GetObjectOfType<HistoryRoot>(payload);
  if (!history) return;
  auto* results = Gameplay::RoundWinningHandler::Instance.get();
  if (history->matrixRecord.size() > MiddleBG.size())
    engine::log_error("OnHistoryRecord: " + std::to_string(history->matrixRecord.size()) + " results for " +
                      std::to_string(MiddleBG.size()) + " cells; the rest is not shown");
  for (std::size_t i = 0; i < history->matrixRecord.size() && i < MiddleBG.size(); ++i) {
    const std::int32_t code = history->matrixRecord[i];
    auto* cell = MiddleBG[i].get();
    // Checked before the code is used as an index; a skipped cell keeps its earlier sprite.
    if (!cell || !results || code < 0 || code > 2 || static_cast<std::size_t>(code) >= results->Imgs.size()) continue;
    cell->set_sprite(results->Imgs[static_cast<std::size_t>(code)]);
  }
  // The top row is not in the payload: it copies the sprites the results strip shows at this
  // moment.
  if (results) {
    for (std::size_t i = 0; i < results->previousWins.size() && i < TopBG.size(); ++i) {
      auto* from = results->previousWins[i].get();
      auto* to = TopBG[i].get();
      if (from && to) to->set_sprite(from->sprite());
    }
  }
  for (std::size_t i = 0; i < slotRecordBG.size() && i < history->slotRecord.size(); ++i) {
    auto* row = slotRecordBG[i].get();
    if (!row) continue;
    // The half with the greater value gets its Select sprite, and both labels show one less than
    // the record. For D 5 and T 9, child 0 shows TigerSelect with 8 and child 1 shows
    // DragonUnSelect with 4; equal values leave both unselected.
    const auto [D, T] = history->slotRecord[i];
    show_half(row->gameObject()->child(0), D < T ? TigerSelect : TigerUnSelect, T - 1);
    show_half(row->gameObject()->child(1), T < D ? DragonSelect : DragonUnSelect, D - 1);
  }
}

void UiHandler::ShowMessage(const std::string& text) {
  if (auto* p = messagePopUP.get()) p->SetActive(true);
  write(msgTxt, text);
}

void UiHandler::HideMessage() {
  if (auto* p = messagePopUP.get()) p->SetActive(false);
  write(msgTxt, "");
}

void UiHandler::AutoHidehowMessage(const std::string& text, int seconds) {
  ShowMessage(text);
  // The hiding is left to a coroutine, so the caller goes on without waiting.
  StartCoroutine(HideLater(seconds));
}

engine::Routine UiHandler::HideLater(int seconds) {
  co_await engine::wait(std::chrono::seconds(seconds));
  HideMessage();
}

void UiHandler::ExitLobby() {
  // The scene changes even if the leave notice could not be sent; a missing connection must not
  // hold the player at the table.
  auto* request = ServerStuff::ServerRequest::instance.get();
  if (request && request->socket) request->socket->emit("onleaveRoom");
  else engine::log_error("onleaveRoom not sent: no socket connection");
  engine::world().load_scene("MainScene");
}

void UiHandler::CloseHistoryUI() {
  if (auto* panel = HistoryPanel.get()) panel->SetActive(false);
}

engine::Routine UiHandler::Banner(std::string sprite, bool reset) {
  // The reset comes before the image check, so the table is cleared even where no banner can be
  // shown.
  if (reset) {
    ResetUi();
    write(dragonBetsTxt, "0");
  }
  auto* image = placeBets.get();
  if (!image) co_return;
  image->set_sprite(sprite);
  image->gameObject()->SetActive(true);
  co_await engine::wait(0.5s);
  if (auto* p = placeBets.get()) p->gameObject()->SetActive(false);
}

engine::Routine UiHandler::Loading() {
  if (auto* p = loadingpnel.get()) p->gameObject()->SetActive(true);
  std::size_t frame = 0;
  // Advances one sprite per engine frame and wraps round: three sprites give 0, 1, 2, 0. The empty
  // check guards both the index and the modulo by size; without sprites the panel simply stays up
  // until EndLoading hides it.
  while (isLoading && !loadingFrames.empty()) {
    if (auto* img = loadingImag.get()) img->set_sprite(loadingFrames[frame]);
    frame = (frame + 1) % loadingFrames.size();
    co_await engine::next_frame();
  }
}

}  // namespace Dragon::UI

namespace Dragon::Gameplay {

// Opening the betting zeroes the held values; the closing signal calls PostBets, whose body is
// empty.
void BetManager::Start() {
  if (auto* timer = Timer::Instance.get()) {
    const engine::Weak<BetManager> self(this);
    timer->onCountDownStart.AddListener([self] {
      if (auto* me = self.get()) me->ClearBet();
    });
    timer->onTimeUp.AddListener([self] {
      if (auto* me = self.get()) me->PostBets();
    });
  }
}

// Only the listed chips have a value here; any other enum value counts as 0 and is not passed to
// ChipValue.
std::int32_t BetManager::GetBetAmount(Shared::Chip chip) {
  switch (chip) {
    case Shared::Chip::Chip10: case Shared::Chip::Chip50: case Shared::Chip::Chip100: case Shared::Chip::Chip200:
    case Shared::Chip::Chip500: case Shared::Chip::Chip1000: case Shared::Chip::Chip5000:
      return Shared::ChipValue(chip);
    default:
      return 0;
  }
}

void BetManager::ClearBet() {
  // Only the values are zeroed; the three spots stay in the map.
  for (auto& [spot, value] : betHolder) value = 0;
}

}  // namespace Dragon::Gameplay
