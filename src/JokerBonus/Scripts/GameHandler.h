// The Joker Bonus table: the bet, two deals with automatic holds, the hand check and its
// payout rows, the big/small double-up and the take. The balance lives on the device
// ("points") and is stated to the server with each take; after a deal that timed out the
// server's balance replaces it. Scene component on the screen object; main thread, timed
// steps are routines of this object.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "JokerBonus/Scripts/Cards/CardList.h"
#include "JokerBonus/Scripts/HandEvaluator.h"
#include "JokerBonus/Scripts/JokerRecords.h"
#include "Shared/GameFormRequest.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "engine/weak.h"

// Lower rank first; suits are not looked at.
struct CardRankComparer {
  static int Compare(const Card& x, const Card& y) { return static_cast<int>(x.rank) - static_cast<int>(y.rank); }
  bool operator()(const Card* x, const Card* y) const { return Compare(*x, *y) < 0; }
};

class GameHandler : public engine::Component {
 public:
  engine::Weak<engine::Text> Score_Text, Bet_Text, Pop_Up_Text, Deal_Text, Help_Text;
  engine::Weak<engine::GameObject> centerCards;
  engine::Weak<engine::GameObject> doubleUpPanel;
  engine::Weak<engine::GameObject> bottomPanel;
  std::vector<engine::Weak<engine::Button>> buttons;
  engine::Weak<engine::GameObject> goodLuckText;
  std::vector<engine::Weak<engine::GameObject>> winningTypes;
  std::vector<engine::Weak<engine::Text>> winningAmounts;
  std::vector<engine::Weak<Card>> deck;  // nothing fills it; only Shuffle reads it
  engine::Weak<CardList> cardList;
  engine::Weak<Card> defaultCard;
  std::vector<engine::Weak<Card>> dealedCards;
  std::vector<engine::Weak<Card>> heldCards;
  std::vector<engine::Weak<Card>> hand;
  engine::Weak<Card> mysteryCard;
  std::vector<std::int32_t> defaultWinningAmounts = {1000, 500, 150, 100, 10, 7, 5, 3, 2, 1};
  engine::Weak<engine::GameObject> typeWon;
  std::int32_t betValue = 0;
  double score = 200;
  double winningAmount = 0;  // whole points; a double-up can take it past any int
  bool isHand = false;
  bool blinking = false;
  std::int32_t dealLimit = 2;
  std::int32_t dealCount = 0;
  engine::Weak<engine::AudioSource> audioSource;
  const engine::AudioClip* startAudio = nullptr;
  const engine::AudioClip* betAudio = nullptr;
  const engine::AudioClip* cardDrawAudio = nullptr;
  const engine::AudioClip* dupAudio = nullptr;
  const engine::AudioClip* dupRevealAudio = nullptr;

  static constexpr int kHandSize = 5;
  static constexpr engine::Seconds kResetDelay{3};
  static constexpr engine::Seconds kServerStateRetry{2};

  void Start() override;

  // Bound to the buttons by name.
  void Bet();
  void Deal();
  void CancelAll();
  void Take();
  void Double_Up();
  void Big() { Guess(true); }
  void Small() { Guess(false); }
  void CloseScene();

  void SetBetValue(std::int32_t v);
  void AddScore(double v);
  void ResetGame();
  void CheckCard();
  void HoldCard(Card* card);
  void CancelCard(Card* card);
  void Shuffle();

  // The hand check and its three tests; each test that finds its hand starts the row payout.
  void CheckForHand();
  bool IsFlush(const std::vector<Card*>& sorted);
  bool IsPair(const std::vector<Card*>& sorted);
  bool IsStraight(const std::vector<Card*>& sorted);

  bool Dealing() const { return out_ == Request::Deal; }
  bool Taking() const { return out_ == Request::Take; }
  bool Doubling() const { return out_ == Request::DoubleUp; }
  bool LostHand() const { return lostHand_; }

  // The deal reply: a checked reply fills the row's free places and runs the holds.
  void OnDealReply(const JokerBonusBetsPlacedData& reply);

 private:
  void OnDoubleUpReply(const JokerBonusDoubleUpData& reply);
  void Guess(bool big);
  void SendTake(bool lost);
  void OnFailed(Shared::FormRequestFailure why);
  void OnDealFailed(Shared::FormRequestFailure why);
  engine::Routine TakeServerState();
  engine::Routine AfterRefusedTake();
  void RowPayout(std::string_view label);
  engine::Routine Blink(engine::Weak<engine::GameObject> row, std::uint64_t generation);
  engine::Routine GoodLuckAnimation();
  engine::Routine WaitBeforeReset();
  void PutBacks();
  void OnlyBlink(std::initializer_list<std::string_view> names);
  void StartBlinking(std::string_view name);
  void SetPopUp(std::string_view s);
  void SetDealText(std::string_view s);
  void ShowAmounts();
  void Play(const engine::AudioClip* clip);
  bool IsHeld(const Card* c) const;
  void SetInteractable(bool on);

  // The one request the table has out; a lost hand's take stays out until the reset.
  enum class Request { None, Deal, Take, DoubleUp, ServerState };
  Request out_ = Request::None;
  bool lostHand_ = false;  // the lost hand's balance has still to reach the server
  std::uint64_t blinkGen_ = 0;  // a row blink of an earlier hand ends at its next wake-up
};
