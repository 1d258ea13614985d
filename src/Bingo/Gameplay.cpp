/*
 * Runs a Bingo round against the server. AddBet gathers stakes, StartGame sends a copy of them,
 * and OnBetReply books what was sent, stores the balance, shows the win and starts DrawDisplay,
 * which marks the five numbers one by one and then looks for lines. A win stays in the win label
 * until a double-up loses it or a take books it, and no new round starts before that. busy_ spans
 * each bet, double-up and take request, and for a bet lasts until the draw has been shown.
 */
#include "Bingo/Gameplay.h"

#include <algorithm>
#include <numeric>

#include "Bingo/BingoAPIHandler.h"
#include "Common/ButtonBlinker.h"
#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "Shared/Points.h"
#include "engine/log.h"
#include "engine/number_text.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace {

engine::Preferences& prefs() { return engine::Preferences::instance(); }

void show_text(const engine::Weak<engine::Text>& t, std::string s) {
  if (t && t->text() != s) t->set_text(std::move(s));
}

void set_active(const engine::Weak<engine::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void Gameplay::Awake() { instance = this; }

void Gameplay::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Gameplay::Start() {
  show_text(scoreText, Shared::PointsText(Shared::StoredPoints()));
  // Read back from the label just written, so counting starts from the figure on screen;
  // unreadable text gives 0, and with no label the stored points are used.
  score = scoreText ? engine::parse_double_tolerant(scoreText->text()).value_or(0) : Shared::StoredPoints();
  StartBlinking(startBtn);
  StartCoroutine(Heartblink());
  doublevalue = prefs().get_int(kDoubleKey);
  show_text(doubletext, std::to_string(doublevalue));
  isFirstround = true;
  engine::log_info("Score = " + Shared::PointsText(score));
}

void Gameplay::ShowScore() { show_text(scoreText, Shared::PointsText(score)); }

// The balance the server reports is the one the lobby and the next game start from; the
// stakes tapped since are shown out of it, but a screen left with them never sent them.
void Gameplay::ServerBalance(double balance) {
  Shared::StorePoints(balance);
  // With a balance of 500 and 3 points tapped since, 500 is stored and 497 shown.
  score = balance - totalBets;
  ShowScore();
}

// The win shows as a whole figure: 100000, never 1e+05.
void Gameplay::ShowWin(double win) { show_text(winText, Shared::WholePointsText(win)); }

// The label's text is the only record of a waiting win. A missing label, unreadable text or a
// figure of zero or less all mean that none waits.
double Gameplay::PendingWin() const {
  if (!winText) return 0;
  const auto n = engine::parse_double_tolerant(winText->text());
  return n && *n > 0 ? *n : 0;
}

void Gameplay::AddBet(int index) {
  if (index < 0 || index >= static_cast<int>(betholder.size())) return;
  // totalBets stays the sum of betholder; the two must change together, since one decides whether
  // a round may start and the other is what gets sent.
  ++totalBets;
  ++betholder[index];
  score -= 1;
  ShowScore();
}

void Gameplay::StartGame() {
  if (busy_) {
    engine::log_info("A round is already on its way");
    return;
  }
  if (totalBets < 1 || PendingWin() != 0) {
    engine::log_info("No bet amount raised yet!");
    return;
  }
  for (std::size_t i = 0; i < betholder.size(); ++i)
    engine::log_info("the value of betholder at " + std::to_string(i) + std::to_string(betholder[i]));
  // The taps already took the stakes out of the shown balance; what goes now is exactly
  // what was placed since the last round, and a failed send leaves it on the tickets.
  const std::array<std::int32_t, 6> sent = betholder;
  SetBusy(true);
  StartCoroutine(BingoAPIHandler::BetsPlaced(
      UserDetail::playerId_Local(), sent, [this, sent](const BingoBetsPlacedData& r) { OnBetReply(r, sent); },
      [this](Shared::FormRequestFailure why) { OnFailed(why); }));
}

// Serves the bet, the double-up and the take. None of them changes the stakes or the win label
// before its reply, so neither needs restoring here.
void Gameplay::OnFailed(Shared::FormRequestFailure why) {
  SetBusy(false);
  Shared::ShowRequestFailure(why);
}

void Gameplay::OnBetReply(const BingoBetsPlacedData& reply, const std::array<std::int32_t, 6>& sent) {
  if (reply.status != 200) {
    engine::log_error("Bingo bet refused: status " + std::to_string(reply.status) + " " + reply.message);
    SetBusy(false);
    AndroidToastMsg::ShowAndroidToastMessage(reply.message.empty() ? "Bet refused" : reply.message);
    return;
  }
  // DrawDisplay reads entries 0 to 5 unchecked, so a shorter list has to be turned away here. The
  // sixth is a selector and isn't held to the 1 to 25 range.
  const auto& drawn = reply.data.bingo;
  const bool numbers_ok = drawn.size() >= 6 && std::all_of(drawn.begin(), drawn.begin() + 5, [](std::int32_t n) {
                            return n >= 1 && n <= kHighestNumber;
                          });
  if (!numbers_ok) {
    engine::log_error("Bingo bet reply dropped: it needs five numbers from 1 to 25 and the sixth slot");
    SetBusy(false);
    return;
  }
  for (std::size_t i = 0; i < sent.size(); ++i) {
    // Subtracting instead of clearing keeps points added while the request ran: 3 sent and 5 held
    // leaves 2 for the next round.
    betholder[i] -= std::min(sent[i], betholder[i]);
    if (i < bingoBoards.size() && bingoBoards[i]) bingoBoards[i]->TakeStake(sent[i]);
  }
  // Has to come before ServerBalance, which takes totalBets off the new balance. After 6 points
  // played from 100 the server reports 94; an old total of 6 would show 88.
  totalBets = std::accumulate(betholder.begin(), betholder.end(), 0);
  isFirstround = false;
  if (reply.data.point)
    ServerBalance(*reply.data.point);
  else
    engine::log_error("Bingo bet reply without the balance; the shown balance stays as the stakes left it");

  // Looks are read back from the pictures, so last round's drawn cells would count in this round's
  // line check if they stayed.
  ResetBoards();
  set_active(Numbertemp, false);
  set_active(Animationbox, true);
  for (auto& a : animate)
    if (a) a->SetBool("started", true);

  // A win figure that was refused leaves the label as it was (no win waits then) and the
  // round plays as one without a win.
  const double win = reply.data.win_amount.value_or(0);
  if (reply.data.win_amount) ShowWin(win);
  else engine::log_error("Bingo bet reply without a win figure; the win label stays");
  StartCoroutine(DrawDisplay(drawn));
  engine::log_info("win amount " + Shared::WholePointsText(win));
  // The buttons blink now but are still disabled, as busy_ holds until DrawDisplay ends. streak
  // counts rounds won in a row and sets how many hearts Heartblink lights.
  if (win < 1) {
    streak = 0;
    StartBlinking(startBtn);
  } else {
    StartBlinking(takeBtn);
    StartBlinking(bigBtn);
    StartBlinking(smallBtn);
    StopBlinking(startBtn);
    ++streak;
  }
}

// The list is taken by value because the routine goes on across its waits after the reply handler
// has returned.
engine::Routine Gameplay::DrawDisplay(std::vector<std::int32_t> bingo) {
  for (std::size_t i = 0; i < 5; ++i) {
    const std::string n = std::to_string(bingo[i]);
    if (i < numbersText.size()) show_text(numbersText[i], n);
    if (i < shownumber.size()) show_text(shownumber[i], n);
    MarkBoards(bingo[i]);
    co_await engine::wait(engine::Seconds(0.2));
  }
  const int selector = bingo[5];
  // 1 shows the first child and 2 the second; any other selector leaves the sixth slot as it was.
  if (selector == 1 || selector == 2) {
    for (const auto& slot : {Numberssix, Animatonsix}) {
      if (!slot) continue;
      if (auto* first = slot->child(0)) first->SetActive(selector == 1);
      if (auto* second = slot->child(1)) second->SetActive(selector == 2);
    }
  }
  // Waits for all five marks, because a line look replaces the drawn look. Checked after the third
  // number, cells 0 to 2 would turn into a line and a later cell 3 could not join it.
  CheckForBingo();
  SetBusy(false);
}

void Gameplay::ResetBoards() {
  for (auto& b : bingoBoards) {
    if (!b) continue;
    // Here and in the two methods below, winnersprite is the picture of a drawn cell and
    // markedSprite that of a line; swapping them would swap the looks.
    BingoLines::Ticket t = b->ReadCells(winnersprite, markedSprite);
    t.looks.fill(BingoLines::Look::Default);
    b->ShowCells(t, winnersprite, markedSprite);
  }
  if (backcard) backcard->set_sprite(redcard);
}

void Gameplay::MarkBoards(int number) {
  for (auto& b : bingoBoards) {
    if (!b) continue;
    BingoLines::Ticket t = b->ReadCells(winnersprite, markedSprite);
    BingoLines::MarkNumber(t, number);
    b->ShowCells(t, winnersprite, markedSprite);
  }
}

void Gameplay::CheckForBingo() {
  for (auto& b : bingoBoards) {
    if (!b) continue;
    BingoLines::Ticket t = b->ReadCells(winnersprite, markedSprite);
    BingoLines::CheckForBingo(t);
    b->ShowCells(t, winnersprite, markedSprite);
  }
}

void Gameplay::doubler(const std::string& choice) {
  if (busy_) return;
  if (PendingWin() < 1) {
    engine::log_info("No win to double");
    return;
  }
  SetBusy(true);
  StartCoroutine(BingoAPIHandler::BigSmall(
      UserDetail::playerId_Local(), choice, [this](const BigSmaller& r) { OnDoubleReply(r); },
      [this](Shared::FormRequestFailure why) { OnFailed(why); }));
  StopBlinking(bigBtn);
  StopBlinking(smallBtn);
  StartBlinking(takeBtn);
}

void Gameplay::OnDoubleReply(const BigSmaller& reply) {
  SetBusy(false);
  const int n = reply.data.double_up_number;
  // Checked before anything is shown, since the number indexes card. The win stays as it was, so
  // the double-up is offered again.
  if (n < 0 || n >= static_cast<int>(card.size())) {
    engine::log_error("Bingo double-up reply dropped: no card picture " + std::to_string(n));
    StartBlinking(bigBtn);
    StartBlinking(smallBtn);
    return;
  }
  cardchanger(n);
  if (!reply.data.win_amount) {
    // The card is shown, but without a figure the win as it stood is still there to take.
    engine::log_error("Bingo double-up reply without a win figure; the win label stays");
    StartBlinking(takeBtn);
    return;
  }
  ShowWin(*reply.data.win_amount);
  if (*reply.data.win_amount <= 0) {
    StopBlinking(takeBtn);
    StartBlinking(startBtn);
  } else {
    StartBlinking(takeBtn);
    // Counts double-ups won; saved at each step and read again in Start, so it carries over
    // between visits.
    ++doublevalue;
    show_text(doubletext, std::to_string(doublevalue));
    prefs().set_int(kDoubleKey, doublevalue);
  }
}

void Gameplay::TakeBtn() {
  if (busy_) return;
  SetBusy(true);
  // The win stays shown until the server has booked it, so a failed take can be tried again.
  StartCoroutine(BingoAPIHandler::TakeAmount(
      UserDetail::playerId_Local(), [this](const TakeBalance& r) { OnTakeReply(r); },
      [this](Shared::FormRequestFailure why) { OnFailed(why); }));
}

void Gameplay::OnTakeReply(const TakeBalance& reply) {
  SetBusy(false);
  // While this label holds a win StartGame refuses a round, so it is cleared once the take has
  // gone through.
  show_text(winText, "0");
  if (backcard) backcard->set_sprite(redcard);
  StopBlinking(takeBtn);
  StopBlinking(bigBtn);
  StopBlinking(smallBtn);
  if (reply.point) {
    ServerBalance(*reply.point);
    return;
  }
  // The win is booked but its figure did not come (or was refused): the server's own balance
  // replaces the guess.
  engine::log_error("Bingo take reply without the balance; asking the server for it");
  CallGetBalanceAPI();
}

void Gameplay::cardchanger(int index) {
  if (backcard && index >= 0 && index < static_cast<int>(card.size())) backcard->set_sprite(card[index]);
}

void Gameplay::showgreen() {
  for (const auto& b : {takeBtn, bigBtn, smallBtn})
    if (b) b->gameObject()->SetActive(false);
  set_active(TakeGreen, true);
  set_active(BigGreen, true);
  set_active(SmallGreen, true);
}

void Gameplay::CallGetBalanceAPI() {
  StartCoroutine(BingoAPIHandler::GetBalance(UserDetail::playerId_Local(), [this](const PlayerBalanceData& r) {
    if (!r.balance) {
      engine::log_error("Bingo balance reply without the balance; the shown balance stays");
      return;
    }
    ServerBalance(*r.balance);
  }));
}

void Gameplay::close() { engine::world().load_scene("MainScene"); }

void Gameplay::AfterAnimation() {
  for (auto& a : animate)
    if (a) a->SetBool("started", false);
}

engine::Routine Gameplay::Heartblink() {
  for (;;) {
    // One heart more than the streak, up to the number there are: a streak of 2 lights three. All
    // are switched off afterwards, so a streak that ends leaves none lit.
    const std::size_t lit = std::min<std::size_t>(static_cast<std::size_t>(std::max(streak, 0)) + 1, hearts.size());
    for (std::size_t i = 0; i < lit; ++i)
      if (hearts[i])
        if (auto* img = hearts[i]->GetComponent<engine::Image>()) img->set_enabled(true);
    co_await engine::wait(engine::Seconds(0.4));
    for (auto& h : hearts)
      if (h)
        if (auto* img = h->GetComponent<engine::Image>()) img->set_enabled(false);
    co_await engine::wait(engine::Seconds(0.4));
  }
}

void Gameplay::SetBusy(bool on) {
  busy_ = on;
  for (const auto& b : {startBtn, takeBtn, bigBtn, smallBtn})
    if (b) b->set_interactable(!on);
}

void Gameplay::StartBlinking(const engine::Weak<engine::Button>& b) {
  if (!b) return;
  if (auto* blinker = b->gameObject()->GetComponent<ButtonBlinker>(); blinker && !blinker->IsBlinking())
    StartCoroutine(blinker->TriggerBlinking());
}

void Gameplay::StopBlinking(const engine::Weak<engine::Button>& b) {
  if (!b) return;
  if (auto* blinker = b->gameObject()->GetComponent<ButtonBlinker>()) blinker->StopBlinking();
}

void afteranimation::disablebox() {
  if (Numbertemp) Numbertemp->SetActive(true);
  if (Animationbox) Animationbox->SetActive(false);
}

void BingoTitleAnimation::Start() { StartCoroutine(CycleSprites()); }

engine::Routine BingoTitleAnimation::CycleSprites() {
  for (;;) {
    // An empty list ends the routine; without this the outer loop would spin without ever reaching
    // a wait.
    if (titleSprites.empty()) co_return;
    for (auto& t : titleSprites) {
      if (t) t->SetActive(true);
      co_await engine::wait(interval);
      if (t) t->SetActive(false);
    }
  }
}
