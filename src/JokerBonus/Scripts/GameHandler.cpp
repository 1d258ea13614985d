/*
 * Plays one hand after another: bets move points from the balance to the bet, Deal fetches cards,
 * good ones are held, and the hand is judged after each deal. A win waits for Take or a double-up;
 * a hand without a win after the last deal is closed by a take that adds nothing. Requests share
 * out_, which admits one at a time and is released by the reply, a failure or ResetGame. The
 * balance gains a win only after the server accepts it, and ResetGame brings every ending back to
 * the betting state.
 */
#include "JokerBonus/Scripts/GameHandler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "Common/ButtonBlinker.h"
#include "JokerBonus/Scripts/APIHandler.h"
#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "Shared/Points.h"
#include "engine/log.h"
#include "engine/number_text.h"
#include "engine/random.h"
#include "engine/world.h"

namespace {

constexpr engine::Color kHoldYellow{1, 0.922f, 0.016f, 1};

// Returns null for a missing card, child or text, so callers need only one test. It relies on the
// label being child 0, as CardList::Copy builds it.
engine::Text* card_label(const Card* c) {
  engine::GameObject* o = c ? c->gameObject() : nullptr;
  engine::GameObject* first = o ? o->child(0) : nullptr;
  return first ? first->GetComponent<engine::Text>() : nullptr;
}

engine::Image* panel_image(const engine::Weak<engine::GameObject>& panel) {
  return panel ? panel->GetComponentInChildren<engine::Image>() : nullptr;
}

// A card marked for destruction can still be reached through its weak pointer for a while, so both
// conditions are tested before it counts as on the table.
bool alive(const engine::Weak<Card>& c) { return c && !c->gameObject()->destroy_pending(); }

JokerHands::CardValue value_of(const Card* c) { return {c->rank, c->suit}; }

}  // namespace

// The buttons must be collected before OnlyBlink, which walks that list, and the backs must be
// laid before GoodLuckAnimation starts hiding and showing them.
void GameHandler::Start() {
  cardList = gameObject()->GetComponent<CardList>();
  // A stored balance below 0 (an older build could leave one) plays as 0.
  score = std::max(0.0, Shared::StoredPoints());
  PutBacks();
  SetBetValue(0);
  if (Score_Text) Score_Text->set_text(Shared::PointsText(score));
  SetPopUp("");
  if (bottomPanel) {
    std::vector<engine::Button*> found;
    bottomPanel->GetComponentsInChildren(found);
    buttons.assign(found.begin(), found.end());
  }
  OnlyBlink({"Bet"});
  Play(startAudio);
  if (Help_Text) Help_Text->gameObject()->SetActive(true);
  StartCoroutine(GoodLuckAnimation());
}

// The backs go into dealedCards like dealt cards, so the next good deal destroys them as cards
// that are not held.
void GameHandler::PutBacks() {
  dealedCards.clear();
  if (!defaultCard || !centerCards) return;
  for (int i = 0; i < kHandSize; ++i) dealedCards.emplace_back(CardList::Copy(*defaultCard, centerCards.get()));
}

void GameHandler::SetBetValue(std::int32_t v) {
  betValue = v;
  if (Bet_Text) Bet_Text->set_text(std::to_string(betValue));
}

// The one place where the balance is changed, shown and stored together. A call with 0 shows and
// stores a score that was assigned directly.
void GameHandler::AddScore(double v) {
  score += v;
  if (Score_Text) Score_Text->set_text(Shared::PointsText(score));
  Shared::StorePoints(score);
}

// One press moves one point: a balance of 215 with no bet becomes 214 with a bet of 1. A balance
// of 0.50 cannot bet. Once a hand has been dealt, the bet stays fixed until the reset.
void GameHandler::Bet() {
  // Each point of the bet must be covered: the balance never goes below 0.
  if (score < 1 || dealCount != 0 || out_ != Request::None || lostHand_) return;
  Play(betAudio);
  SetBetValue(betValue + 1);
  SetDealText("Push Deal");
  AddScore(-1);
  StartBlinking("Deal");
  ShowAmounts();
}

// Each row shows its base amount times the bet, so a base of 50 with a bet of 3 reads "150".
// RowPayout reads this text back as the win, so it must stay a plain number. The product is
// widened to 64 bits before multiplying.
void GameHandler::ShowAmounts() {
  for (std::size_t i = 0; i < winningAmounts.size() && i < defaultWinningAmounts.size(); ++i)
    if (winningAmounts[i])
      winningAmounts[i]->set_text(std::to_string(static_cast<std::int64_t>(defaultWinningAmounts[i]) * betValue));
}

// A further deal within dealLimit is allowed only while no win is on the table; a win has to be
// taken or doubled first.
void GameHandler::Deal() {
  if (dealCount >= dealLimit || isHand || betValue < 1) return;
  if (out_ != Request::None || lostHand_) return;  // one deal on its way at a time
  for (auto& b : buttons)
    if (b && b->gameObject()->name() == "Bet")
      if (auto* blinker = b->gameObject()->GetComponent<ButtonBlinker>()) blinker->StopBlinking();
  // Set before the request starts, because the reply handlers clear it and a later assignment
  // could block the table again.
  out_ = Request::Deal;
  SetInteractable(false);
  StartCoroutine(APIHandler::BetsPlaced(
      UserDetail::playerId_Local(), betValue, [this](const JokerBonusBetsPlacedData& r) { OnDealReply(r); },
      [this](Shared::FormRequestFailure why) { OnDealFailed(why); }));
}

// Only the request is ended. The hand, its win and lostHand_ stay as they were, so the same button
// can be pressed again.
void GameHandler::OnFailed(Shared::FormRequestFailure why) {
  out_ = Request::None;
  SetInteractable(true);
  Shared::ShowRequestFailure(why);
}

// Only a timeout leaves open whether the server dealt; the other failures simply release the table
// for another Deal.
void GameHandler::OnDealFailed(Shared::FormRequestFailure why) {
  if (why != Shared::FormRequestFailure::Timeout) return OnFailed(why);
  Shared::ShowRequestFailure(why);
  StartCoroutine(TakeServerState());
}

// A deal that timed out may still have been served: the server then holds a hand this table
// never saw, with its bet booked. A refused take on a balance other than the server's means
// the same: the books differ (a restart forgot the hand, another device played). The
// server's balance is the truth; the hand is closed there as a hand without a win (the take
// of the server's own balance) and the table starts over from it. Until then nothing can be
// played; the close button still works.
engine::Routine GameHandler::TakeServerState() {
  out_ = Request::ServerState;
  SetInteractable(false);
  for (;;) {
    // Declared inside the loop so that each try uses a freshly read balance. It stays empty when
    // the request brings none, and then no take is sent in that round.
    std::optional<double> balance;
    co_await Shared::RequestBalance([&](double b) { balance = b; });
    bool closed = false;
    if (balance)
      co_await APIHandler::TakeAmount(UserDetail::playerId_Local(), *balance,
                                      [&](const TakeAmountData& r) { closed = r.status == 200; });
    if (closed) {
      engine::log_info("The table starts over from the server's balance " + Shared::PointsText(*balance));
      // The server's figure replaces the score instead of being added to it; ResetGame then shows
      // and stores it through AddScore(0) and releases out_.
      score = *balance;
      ResetGame();
      SetInteractable(true);
      co_return;
    }
    engine::log_error("The server's balance is not settled yet; asking again");
    co_await engine::wait(kServerStateRetry);
  }
}

void GameHandler::OnDealReply(const JokerBonusBetsPlacedData& reply) {
  out_ = Request::None;
  SetInteractable(true);
  if (reply.status != 200) {
    engine::log_error("Deal refused: status " + std::to_string(reply.status) + " " + reply.message);
    if (!reply.message.empty()) AndroidToastMsg::ShowAndroidToastMessage(reply.message);
    return;
  }
  engine::log_info("From GameHandler response: CardsData");
  std::vector<Card*> held;
  for (auto& h : heldCards)
    if (alive(h)) held.push_back(h.get());
  // The comparison comes first because the subtraction is unsigned: more held cards than places
  // would wrap to a huge count.
  const std::size_t need = held.size() >= kHandSize ? 0 : kHandSize - held.size();
  // The reply is checked whole before the table changes: a bad one leaves the cards as
  // they are, and Deal can be asked again.
  std::vector<Card*> incoming;
  const auto& cards = reply.data.cards;
  // Reading stops once the free places are filled, so surplus cards in the reply are ignored and
  // not checked.
  for (std::size_t i = 0; i < cards.size() && incoming.size() < need; ++i) {
    Card* c = cards[i].size() == 2 && cardList ? cardList->GetCard(cards[i][0], cards[i][1]) : nullptr;
    const auto same = [&](const Card* o) { return o->rank == c->rank && o->suit == c->suit; };
    // The null test must stay first, since the duplicate test reads through c. A card equal to a
    // held one is refused as well as one repeated within the reply.
    if (!c || std::any_of(held.begin(), held.end(), same) || std::any_of(incoming.begin(), incoming.end(), same)) {
      engine::log_error("Deal reply dropped: card " + std::to_string(i) + " is no card of the deck or comes twice");
      return;
    }
    incoming.push_back(c);
  }
  if (incoming.size() < need) {
    engine::log_error("Deal reply dropped: " + std::to_string(cards.size()) + " cards for " + std::to_string(need) +
                      " places");
    return;
  }
  // Held cards may be in dealedCards too, so they are spared here. After the clear they are known
  // only through heldCards, until a cancel puts them back.
  for (auto& d : dealedCards)
    if (alive(d) && !IsHeld(d.get())) engine::world().destroy(d->gameObject());
  dealedCards.clear();
  for (Card* c : incoming) {
    dealedCards.emplace_back(CardList::Copy(*c, centerCards.get()));
    Play(cardDrawAudio);
  }
  // Counted only after the whole reply was accepted, so a refused or dropped deal does not use up
  // one of the dealLimit deals.
  ++dealCount;
  if (Help_Text) Help_Text->gameObject()->SetActive(false);
  CheckCard();
}

// Relies on Rank being declared in rising order, so Jack to Ace pass the first test. Equal ranks
// are then held in pairs; with three Sevens each card is named twice, and HoldCard ignores the
// repeats.
void GameHandler::CheckCard() {
  for (auto& c : dealedCards)
    if (alive(c) && c->rank >= Rank::Jack) HoldCard(c.get());
  for (std::size_t i = 0; i < dealedCards.size(); ++i)
    for (std::size_t j = i + 1; j < dealedCards.size(); ++j)
      if (alive(dealedCards[i]) && alive(dealedCards[j]) && dealedCards[i]->rank == dealedCards[j]->rank) {
        HoldCard(dealedCards[i].get());
        HoldCard(dealedCards[j].get());
      }
  CheckForHand();
}

bool GameHandler::IsHeld(const Card* c) const {
  return std::any_of(heldCards.begin(), heldCards.end(), [&](const engine::Weak<Card>& h) { return h == c; });
}

void GameHandler::HoldCard(Card* card) {
  if (!card || IsHeld(card)) return;
  heldCards.emplace_back(card);
  if (auto* label = card_label(card)) {
    label->set_color(kHoldYellow);
    label->set_text("HOLD");
  }
  // The listener outlives a cancel, so cancelBound keeps a card that is held again from getting a
  // second one. The weak pointer covers a card destroyed before the click is handled.
  if (!card->cancelBound)
    if (auto* b = card->gameObject()->GetComponent<engine::Button>()) {
      card->cancelBound = true;
      b->onClick.connect([this, weak = engine::Weak<Card>(card)] {
        if (weak) CancelCard(weak.get());
      });
    }
  SetPopUp("Push Cancel to Cancel Holds");
}

void GameHandler::CancelCard(Card* card) {
  if (!card || !IsHeld(card)) return;
  // A card held since an earlier deal is no longer in dealedCards. Putting it back keeps it in the
  // judged hand and lets the next deal replace it.
  if (std::none_of(dealedCards.begin(), dealedCards.end(), [&](const engine::Weak<Card>& d) { return d == card; }))
    dealedCards.emplace_back(card);
  // Entries whose card no longer exists are removed along with the cancelled one.
  std::erase_if(heldCards, [&](const engine::Weak<Card>& h) { return h == card || !h; });
  if (auto* image = card->gameObject()->GetComponent<engine::Image>()) image->set_color(engine::Color::white());
  if (auto* label = card_label(card)) label->set_text("");
}

// Does for all held cards what CancelCard does for one, but only while another deal is still
// possible and no request is out. The list is cleared after the loop because the loop walks it.
void GameHandler::CancelAll() {
  if (dealCount >= dealLimit || isHand || out_ != Request::None) return;
  for (auto& h : heldCards) {
    if (!alive(h)) continue;
    Card* card = h.get();
    if (auto* image = card->gameObject()->GetComponent<engine::Image>()) image->set_color(engine::Color::white());
    if (auto* label = card_label(card)) label->set_text("");
    if (std::none_of(dealedCards.begin(), dealedCards.end(), [&](const engine::Weak<Card>& d) { return d == card; }))
      dealedCards.emplace_back(card);
  }
  heldCards.clear();
}

void GameHandler::CheckForHand() {
  hand.clear();
  for (auto& d : dealedCards)
    if (alive(d)) hand.push_back(d);
  // A card held in this deal is in both lists, so held cards are added only when not already
  // present; otherwise it would count twice.
  for (auto& h : heldCards)
    if (alive(h) && std::none_of(hand.begin(), hand.end(), [&](const engine::Weak<Card>& c) { return c == h.get(); }))
      hand.push_back(h);
  engine::log_info("Total cards = " + std::to_string(hand.size()));
  std::vector<Card*> sorted;
  for (auto& c : hand) sorted.push_back(c.get());
  std::stable_sort(sorted.begin(), sorted.end(), CardRankComparer{});
  // The order and the short circuit matter: each test sets the payout when it matches, so the
  // first match ends the search and a later one cannot overwrite its win.
  isHand = IsFlush(sorted) || IsPair(sorted) || IsStraight(sorted);
  if (isHand) {
    OnlyBlink({"Take", "D-Up"});
    SetDealText("");
    SetPopUp("Press 'Take' or 'D-Up' button");
    return;
  }
  // Without a win, nothing more happens while deals are left: the player may change the holds and
  // deal again.
  if (dealCount < dealLimit) return;
  engine::log_info("Better Luck Next Time!");
  SetPopUp("Better Luck Next Time!");
  // Set before the take is sent, so that Bet and Deal stay blocked if it fails and Take knows to
  // send the closing take again.
  lostHand_ = true;
  SendTake(true);
}

namespace {
std::vector<JokerHands::CardValue> values_of(const std::vector<Card*>& sorted) {
  std::vector<JokerHands::CardValue> v;
  v.reserve(sorted.size());
  for (const Card* c : sorted) v.push_back(value_of(c));
  return v;
}
}  // namespace

// Like the two tests below, this is more than a question: on a match it also starts the row's
// blinking and sets winningAmount.
bool GameHandler::IsFlush(const std::vector<Card*>& sorted) {
  const auto kind = JokerHands::FlushKind(values_of(sorted));
  if (!kind) return false;
  engine::log_info(*kind == JokerHands::kRoyalFlush      ? "Royal Flush!"
                   : *kind == JokerHands::kStraightFlush ? "Straight Flush!"
                                                         : "Flush!");
  RowPayout(*kind);
  return true;
}

bool GameHandler::IsPair(const std::vector<Card*>& sorted) {
  JokerHands::Repeats seen;
  const auto kind = JokerHands::PairKind(values_of(sorted), &seen);
  // The repeats are logged before the result is tested, so a hand whose pair does not pay leaves a
  // trace too.
  engine::log_info(std::to_string(seen.size));
  for (int i = 0; i < seen.size; ++i)
    engine::log_info(std::string(RankName(seen.ranks[i].rank)) + " repeats " + std::to_string(seen.ranks[i].count) +
                     " times");
  if (!kind) return false;
  engine::log_info(*kind == JokerHands::kFullHouse      ? "Full House!"
                   : *kind == JokerHands::kThreeOfAKind ? "Three of a Kind!"
                   : *kind == JokerHands::kTwoPairs     ? "Two Pair!"
                   : *kind == JokerHands::kFourOfAKind  ? "Four of a Kind!"
                                                        : "Is Jacks or Better!");
  RowPayout(*kind);
  return true;
}

bool GameHandler::IsStraight(const std::vector<Card*>& sorted) {
  const auto kind = JokerHands::StraightKind(values_of(sorted));
  if (!kind) return false;
  engine::log_info("Straight!");
  RowPayout(*kind);
  return true;
}

// The row is found by its exact text, so the scene's labels must equal the JokerHands names. The
// win is the number shown in its first child: "150" gives 150, and a missing, unreadable or
// negative amount gives 0.
void GameHandler::RowPayout(std::string_view label) {
  for (auto& row : winningTypes) {
    if (!row) continue;
    auto* text = row->GetComponent<engine::Text>();
    if (!text || text->text() != label) continue;
    blinking = true;
    // The new generation number makes any earlier Blink routine stop, even though blinking has
    // just been set to true again.
    StartCoroutine(Blink(row, ++blinkGen_));
    engine::GameObject* first = row->child(0);
    auto* amount = first ? first->GetComponent<engine::Text>() : nullptr;
    const auto n = amount ? engine::parse_double_tolerant(amount->text()) : std::nullopt;
    winningAmount = n && *n > 0 ? std::trunc(*n) : 0;
  }
}

engine::Routine GameHandler::Blink(engine::Weak<engine::GameObject> row, std::uint64_t generation) {
  // Remembers the winning row so that Guess can write the doubled or lost amount into it.
  typeWon = row.get();
  const auto mine = [&] { return generation == blinkGen_; };
  while (blinking && row && mine()) {
    row->SetActive(false);
    co_await engine::wait(engine::Seconds(0.5));
    // The row may have been destroyed or the hand reset during the wait, so both are tested again.
    // As long as the row exists, every way out leaves it visible.
    if (!row) co_return;
    row->SetActive(true);
    if (!blinking || !mine()) co_return;
    co_await engine::wait(engine::Seconds(0.5));
  }
  if (row) row->SetActive(true);
}

void GameHandler::Take() {
  if (lostHand_) {
    // The lost hand's balance did not reach the server: Take sends it again.
    if (out_ == Request::None) SendTake(true);
    return;
  }
  // isHand stays true after a wrong guess, so Take also closes a lost double-up, with a win of 0.
  if (!isHand || out_ != Request::None) return;
  SendTake(false);
}

void GameHandler::SendTake(bool lost) {
  // The win counts only once the server has accepted the balance it makes.
  const double win = lost ? 0 : winningAmount;
  // The bet already left the score when it was placed. Starting from 215 with a bet of 5 the score
  // is 210; a win of 50 claims 260, and a lost hand claims 210.
  const double claimed = std::max(0.0, score + win);
  out_ = Request::Take;
  SetInteractable(false);
  StartCoroutine(APIHandler::TakeAmount(
      UserDetail::playerId_Local(), claimed,
      [this, lost, win](const TakeAmountData& r) {
        SetInteractable(true);
        if (r.status != 200) {
          engine::log_error("Take refused: status " + std::to_string(r.status) + " " + r.message);
          AndroidToastMsg::ShowAndroidToastMessage(r.message.empty() ? "Take refused" : r.message);
          StartCoroutine(AfterRefusedTake());
          return;
        }
        engine::log_info(r.message);
        if (lost) {
          // out_ keeps the value Take during the delay, which blocks betting and a second closing
          // take until ResetGame clears it.
          StartCoroutine(WaitBeforeReset());  // the take stays out: nothing more to send
          return;
        }
        out_ = Request::None;
        if (centerCards) centerCards->SetActive(true);
        if (doubleUpPanel) doubleUpPanel->SetActive(false);
        // Adds the captured win, so the balance grows by exactly the amount claimed from the
        // server. This must come before ResetGame, which stores the score and zeroes the winning
        // amount.
        AddScore(win);
        isHand = false;
        ResetGame();
      },
      [this](Shared::FormRequestFailure why) { OnFailed(why); }));
}

// A refused take keeps its win for another try, unless the server's balance is not the one
// this table holds: then the books differ and the server's are taken.
engine::Routine GameHandler::AfterRefusedTake() {
  out_ = Request::ServerState;
  SetInteractable(false);
  std::optional<double> balance;
  co_await Shared::RequestBalance([&](double b) { balance = b; });
  // Half of the smallest shown unit is the tolerance: 210.004 against 210 counts as equal, 210.01
  // does not. When no balance arrives, the hand is kept for another try.
  if (balance && std::abs(*balance - score) >= 0.005) {
    engine::log_error("Take refused, and the server's balance " + Shared::PointsText(*balance) +
                      " is not this table's " + Shared::PointsText(score));
    // ResetGame has already released out_ and the buttons are enabled when this returns, so the
    // lines below are skipped.
    co_await TakeServerState();
    co_return;
  }
  out_ = Request::None;
  SetInteractable(true);
}

engine::Routine GameHandler::WaitBeforeReset() {
  co_await engine::wait(kResetDelay);
  ResetGame();
}

void GameHandler::Double_Up() {
  if (!isHand || out_ != Request::None) return;
  if (centerCards) centerCards->SetActive(false);
  if (doubleUpPanel) doubleUpPanel->SetActive(true);
  SetPopUp("");
  // The panel shows the card back until the guess, when Guess puts the mystery card's face there.
  if (auto* image = panel_image(doubleUpPanel); image && defaultCard)
    if (auto* back = defaultCard->gameObject()->GetComponent<engine::Image>()) image->set_sprite(back->sprite());
  Play(dupAudio);
  // Cleared before the request, so Guess does nothing until a valid reply names a new card.
  mysteryCard = nullptr;
  out_ = Request::DoubleUp;
  SetInteractable(false);
  StartCoroutine(APIHandler::DoubleUp(
      UserDetail::playerId_Local(), [this](const JokerBonusDoubleUpData& r) { OnDoubleUpReply(r); },
      [this](Shared::FormRequestFailure why) { OnFailed(why); }));
}

// This reply reports success as the text "success", not as the number 200 used by the deal and the
// take. A refused or dropped reply leaves the hand and its win unchanged.
void GameHandler::OnDoubleUpReply(const JokerBonusDoubleUpData& reply) {
  out_ = Request::None;
  SetInteractable(true);
  if (reply.status != "success") {
    engine::log_error("Double-up refused: " + reply.status + " " + reply.message);
    return;
  }
  const auto& c = reply.data.doubleUp_card;
  Card* card = c.size() == 2 && cardList ? cardList->GetCard(c[0], c[1]) : nullptr;
  if (!card) {
    engine::log_error("Double-up reply dropped: the mystery card is no card of the deck");
    return;
  }
  mysteryCard = card;
  OnlyBlink({"Big", "Small"});
  engine::log_info("Is this mystery card higher than an 8 or smaller than a 6?");
}

void GameHandler::Guess(bool big) {
  Card* card = mysteryCard.get();
  if (!card) return;
  // Big wins from Eight upwards and Small from Six downwards; a Seven loses either way.
  const bool right = big ? card->rank >= Rank::Eight : card->rank <= Rank::Six;
  if (right) {
    // A win of 40 becomes 80, and repeated doubling is capped at kMaxPoints. The balance is not
    // touched here; only Take claims the amount.
    winningAmount = std::min(winningAmount * 2, Shared::kMaxPoints);
    engine::log_info("Correct!");
  } else {
    SetBetValue(0);
    winningAmount = 0;
    engine::log_info("Incorrect");
  }
  if (typeWon)
    if (engine::GameObject* first = typeWon->child(0))
      if (auto* amount = first->GetComponent<engine::Text>()) amount->set_text(Shared::WholePointsText(winningAmount));
  OnlyBlink({"Take"});
  if (auto* image = panel_image(doubleUpPanel))
    if (auto* face = card->gameObject()->GetComponent<engine::Image>()) image->set_sprite(face->sprite());
  SetPopUp("Press 'Take' to continue");
  engine::log_info("Mystery card was " + std::string(RankName(card->rank)) + " of " + std::string(SuitName(card->suit)));
  // One guess per card: with the pointer cleared, another press of Big or Small returns at once.
  mysteryCard = nullptr;
  Play(dupRevealAudio);
}

// Shared end of a won take, a lost hand and a restart from the server's balance. It clears the win
// without paying it, so a win has to be added to the score beforehand.
void GameHandler::ResetGame() {
  winningAmount = 0;
  SetBetValue(0);
  AddScore(0);
  isHand = false;
  dealCount = 0;
  lostHand_ = false;
  out_ = Request::None;
  mysteryCard = nullptr;
  SetDealText("");
  SetPopUp("");
  if (Help_Text) Help_Text->gameObject()->SetActive(true);
  OnlyBlink({"Bet"});
  if (centerCards) {
    centerCards->SetActive(true);
    // The old cards, held ones included, must be marked for destruction before PutBacks runs, or
    // the new backs would be destroyed with them.
    for (const auto& child : centerCards->children())
      if (child->GetComponent<Card>() && !child->destroy_pending()) engine::world().destroy(child.get());
  }
  if (doubleUpPanel) doubleUpPanel->SetActive(false);
  hand.clear();
  heldCards.clear();
  PutBacks();
  blinking = false;
  // With no bet the rows show their base amounts; multiplying by the bet, as ShowAmounts does,
  // would show zeros.
  for (std::size_t i = 0; i < winningAmounts.size() && i < defaultWinningAmounts.size(); ++i)
    if (winningAmounts[i]) winningAmounts[i]->set_text(std::to_string(defaultWinningAmounts[i]));
}

// Alternates the text with the cards until a bet exists. The bet is tested once per two-second
// round, after the cards are visible again, so the routine never ends with them hidden.
engine::Routine GameHandler::GoodLuckAnimation() {
  while (betValue < 1) {
    for (auto& c : dealedCards)
      if (alive(c)) c->gameObject()->SetActive(false);
    if (goodLuckText) goodLuckText->SetActive(true);
    co_await engine::wait(engine::Seconds(1));
    if (goodLuckText) goodLuckText->SetActive(false);
    for (auto& c : dealedCards)
      if (alive(c)) c->gameObject()->SetActive(true);
    co_await engine::wait(engine::Seconds(1));
  }
}

// Fisher-Yates from the end: each place swaps with one at or below it. It relies on random_range
// excluding its upper bound, since i itself would be one past the current place.
void GameHandler::Shuffle() {
  for (std::size_t i = deck.size(); i > 1; --i) {
    const int j = engine::random_range(0, static_cast<int>(i));
    std::swap(deck[i - 1], deck[static_cast<std::size_t>(j)]);
  }
}

void GameHandler::CloseScene() { engine::world().load_scene("MainScene"); }

// Named buttons start blinking and the others stop. One that already blinks is left alone, so it
// does not get a second routine.
void GameHandler::OnlyBlink(std::initializer_list<std::string_view> names) {
  for (auto& b : buttons) {
    if (!b) continue;
    auto* blinker = b->gameObject()->GetComponent<ButtonBlinker>();
    if (!blinker) continue;
    const bool on = std::find(names.begin(), names.end(), b->gameObject()->name()) != names.end();
    if (on) {
      if (!blinker->IsBlinking()) StartCoroutine(blinker->TriggerBlinking());
    } else {
      blinker->StopBlinking();
    }
  }
}

// Unlike OnlyBlink this stops nothing, so after the first bet both Bet and Deal can blink.
void GameHandler::StartBlinking(std::string_view name) {
  for (auto& b : buttons)
    if (b && b->gameObject()->name() == name)
      if (auto* blinker = b->gameObject()->GetComponent<ButtonBlinker>(); blinker && !blinker->IsBlinking())
        StartCoroutine(blinker->TriggerBlinking());
}

void GameHandler::SetPopUp(std::string_view s) {
  if (Pop_Up_Text) Pop_Up_Text->set_text(std::string(s));
}

void GameHandler::SetDealText(std::string_view s) {
  if (Deal_Text) Deal_Text->set_text(std::string(s));
}

void GameHandler::Play(const engine::AudioClip* clip) {
  if (audioSource && clip) audioSource->PlayOneShot(clip);
}

void GameHandler::SetInteractable(bool on) {
  for (auto& b : buttons)
    if (b) b->set_interactable(on);
}
