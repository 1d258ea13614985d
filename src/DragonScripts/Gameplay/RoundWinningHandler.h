// The result reveal: the two cards, the results strip, the winner ring and frames and the
// end-of-round chip sweep, driven by "OnWinNo"; also fills the strip at a join. One per
// table; scene component of "DragonScene"; main thread only.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "DragonScripts/Gameplay/Records.h"
#include "Shared/Spot.h"
#include "engine/component.h"
#include "engine/signal.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace Dragon::Gameplay {

struct Cards {
  std::vector<std::string> card;  // image k shows card number k + 1
};

class RoundWinningHandler : public engine::Component {
 public:
  static inline engine::Weak<RoundWinningHandler> Instance;

  engine::Weak<engine::GameObject> leftRing, middleRing, rightRing;
  std::vector<std::string> Imgs;  // result markers: 0 Dragon, 1 Tie, 2 Tiger
  std::vector<engine::Weak<engine::Image>> previousWins;  // the results strip, oldest first
  engine::Signal<std::string> onWin;
  std::vector<Cards> Card;  // one set per suit, suits 0 to 3
  engine::Weak<engine::Image> Card1, Card2;
  std::string TigerBackCard, ElephantBackCard;
  bool isTimeUp = true;
  std::vector<std::string> TigerWinnerAnimation, DragonWinnerAnimation, TieWinnerAnimation;
  engine::Weak<engine::Image> TigerWinner, DragonWinner, TieWinner;
  engine::Weak<engine::Image> TigerWinner1, DragonWinner1;

  static constexpr std::array<int, 12> kSuitPool{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};

  void Awake() override;
  void Start() override;

  // False (logged) when the payload cannot be read.
  bool SetWinNumbers(const std::string& payload);
  void OnWin(const std::string& payload);

 private:
  void FillStrip(const std::vector<std::int32_t>& codes, const char* from);
  engine::Routine ShowCards(int card1, int suit1, int card2, int suit2);
  engine::Routine WinnerSequence(Shared::Spot winner, engine::Weak<engine::GameObject> ring, std::string payload);
  engine::Routine WinnerAnimation(Shared::Spot winner);
  const std::string* CardImage(int suit, int number) const;
};

}  // namespace Dragon::Gameplay
