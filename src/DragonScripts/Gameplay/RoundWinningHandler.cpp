/*
 * Turns a round's result payload into the reveal on the table. OnWin parses it, picks random suits
 * for the two cards and starts two coroutines side by side: one turns the cards, the other waits,
 * passes the result to the bots, the online players and the chips, then plays the winner's frames
 * and puts the card backs up again. The strip is painted at once, from the same payload or from a
 * join's. Scene objects are held weakly and looked up again after waits, since they can go while a
 * coroutine sleeps.
 */
#include "DragonScripts/Gameplay/RoundWinningHandler.h"

#include <chrono>
#include <utility>

#include "DragonScripts/Dragon.Utility/Utility.h"
#include "DragonScripts/Gameplay/Bots.h"
#include "DragonScripts/Gameplay/Chips.h"
#include "DragonScripts/Gameplay/Timer.h"
#include "Lobby/VudorEvadora/Utility/UtilitySound.h"
#include "engine/log.h"
#include "engine/random.h"

namespace Dragon::Gameplay {

using namespace std::chrono_literals;

namespace {

MarloPlugin::UtilitySound* sound() { return MarloPlugin::UtilitySound::Instance.get(); }

void show(const engine::Weak<engine::Image>& image, bool on) {
  if (auto* i = image.get()) i->gameObject()->SetActive(on);
}

}  // namespace

void RoundWinningHandler::Awake() { Instance = this; }

void RoundWinningHandler::Start() {
  const engine::Weak<RoundWinningHandler> self(this);
  onWin.AddListener([self](std::string payload) {
    if (auto* me = self.get()) me->OnWin(payload);
  });
  // Subscribes only if Timer::Instance is already set, which Timer does in its Awake; without a
  // timer isTimeUp keeps its initial true.
  Timer::FollowBetting(this, &RoundWinningHandler::isTimeUp);
}

// Paints from index 0 and stops at the shorter of the two lists. With fewer codes than images, the
// images left over keep their old sprites.
void RoundWinningHandler::FillStrip(const std::vector<std::int32_t>& codes, const char* from) {
  if (codes.size() > previousWins.size())
    engine::log_error(std::string(from) + ": " + std::to_string(codes.size()) + " results for a strip of " +
                      std::to_string(previousWins.size()) + "; the newest ones are not shown");
  if (Imgs.size() < 3) return;
  for (std::size_t i = 0; i < codes.size() && i < previousWins.size(); ++i) {
    // Codes 0 and 1 pick their own marker and every other value picks marker 2, so the size check
    // above must ask for three.
    if (auto* image = previousWins[i].get()) image->set_sprite(Imgs[codes[i] == 0 ? 0 : codes[i] == 1 ? 1 : 2]);
  }
}

bool RoundWinningHandler::SetWinNumbers(const std::string& payload) {
  const auto data = Utility::Utility::GetObjectOfType<InitialData>(payload);
  if (!data) return false;
  FillStrip(data->previousWins, "OnCurrentTimer");
  return true;
}

// Card numbers count from 1, so number 13 reads index 12. The pointer leads into Card and holds
// only while that list is unchanged; null means suit or number is out of range.
const std::string* RoundWinningHandler::CardImage(int suit, int number) const {
  if (suit < 0 || static_cast<std::size_t>(suit) >= Card.size()) return nullptr;
  const auto& set = Card[static_cast<std::size_t>(suit)].card;
  if (number < 1 || static_cast<std::size_t>(number) > set.size()) return nullptr;
  return &set[static_cast<std::size_t>(number - 1)];
}

void RoundWinningHandler::OnWin(const std::string& payload) {
  auto* timer = Timer::Instance.get();
  // After a join in mid-round nothing is revealed, not even on the strip, until the next
  // OnTimerStart clears the flag.
  if (!timer || timer->is_a_FirstRound) return;
  const auto result = Utility::Utility::GetObjectOfType<DiceWinNos>(payload);
  if (!result) return;
  // The suits are not in the payload: a copy of the pool is shuffled and its first two entries are
  // used. Each suit is in it three times, so both cards may share one.
  std::array<int, 12> pool = kSuitPool;
  for (std::size_t i = pool.size() - 1; i > 0; --i)
    std::swap(pool[i], pool[static_cast<std::size_t>(engine::random_range<int>(0, static_cast<int>(i) + 1))]);
  // ShowCards dereferences both lookups unchecked, so they are tested here. A bad card number
  // skips only the cards; the strip and the winner sequence still run.
  if (result->winNo.size() < 2 || !CardImage(pool[0], result->winNo[0]) || !CardImage(pool[1], result->winNo[1])) {
    engine::log_error("OnWinNo: no two card numbers from 1 to 13 in " + payload + "; the cards are not shown");
  } else {
    StartCoroutine(ShowCards(result->winNo[0], pool[0], result->winNo[1], pool[1]));
  }
  FillStrip(result->previousWins, "OnWinNo");
  switch (result->winningSpot) {
    case 0: StartCoroutine(WinnerSequence(Shared::Spot::left, leftRing, payload)); break;
    case 1: StartCoroutine(WinnerSequence(Shared::Spot::middle, middleRing, payload)); break;
    default: StartCoroutine(WinnerSequence(Shared::Spot::right, rightRing, payload)); break;
  }
}

engine::Routine RoundWinningHandler::ShowCards(int card1, int suit1, int card2, int suit2) {
  if (auto* c = Card1.get()) c->set_sprite(*CardImage(suit1, card1));
  co_await engine::wait(0.5s);
  if (auto* c = Card2.get()) c->set_sprite(*CardImage(suit2, card2));
}

// Ring and payload are taken by value because the coroutine outlives the OnWin call that starts
// it. Counted from the result, the bets are handled at 1 s, the ring goes off at 3 s and the card
// backs return at 5 s.
engine::Routine RoundWinningHandler::WinnerSequence(Shared::Spot winner, engine::Weak<engine::GameObject> ring,
                                                    std::string payload) {
  co_await engine::wait(1s);
  if (auto* bots = BotsManager::Instance.get()) bots->UpdateBotData(payload);
  if (auto* online = OnlinePlayerBets::Intsance.get()) online->OnWin(payload);
  if (auto* chips = ChipController::Instance.get()) chips->DestroyChips(winner);
  co_await engine::wait(2s);
  if (auto* r = ring.get()) r->SetActive(false);
  // Not awaited: the card backs return two seconds later whether or not the frames have all been
  // played.
  StartCoroutine(WinnerAnimation(winner));
  co_await engine::wait(2s);
  if (auto* s = sound()) s->Cardflipsound();
  if (auto* c = Card1.get()) c->set_sprite(TigerBackCard);
  if (auto* c = Card2.get()) c->set_sprite(ElephantBackCard);
}

engine::Routine RoundWinningHandler::WinnerAnimation(Shared::Spot winner) {
  engine::Weak<engine::Image> target;
  const std::vector<std::string>* frames = nullptr;
  engine::Seconds each{0.03};
  switch (winner) {
    case Shared::Spot::left:
      // Left and right have a second image that is hidden while the frames play and shown again at
      // the end; the middle has none.
      show(DragonWinner1, false);
      if (auto* s = sound()) s->DragonRoarsound();
      target = DragonWinner;
      frames = &DragonWinnerAnimation;
      break;
    case Shared::Spot::middle:
      if (auto* s = sound()) s->DragonRoarsound();
      target = TieWinner;
      frames = &TieWinnerAnimation;
      each = engine::Seconds(0.1);
      break;
    case Shared::Spot::right:
      if (auto* s = sound()) s->TigerRoarsound();
      show(TigerWinner1, false);
      target = TigerWinner;
      frames = &TigerWinnerAnimation;
      break;
  }
  show(target, true);
  // A copy, so that a change to the member list during a wait cannot upset the loop.
  const std::vector<std::string> sprites = *frames;
  for (const auto& sprite : sprites) {
    if (auto* image = target.get()) image->set_sprite(sprite);
    co_await engine::wait(each);
  }
  show(target, false);
  if (winner == Shared::Spot::left) show(DragonWinner1, true);
  if (winner == Shared::Spot::right) show(TigerWinner1, true);
}

}  // namespace Dragon::Gameplay
