// The Bingo screen: six tickets, stakes, the server's draw shown on the tickets, the line
// check, the big/small double-up and the take. Scene component on the screen object; main
// thread, timed steps are routines of this object.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Bingo/BingoRecords.h"
#include "Bingo/Board.h"
#include "Shared/GameFormRequest.h"
#include "engine/animation.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "engine/weak.h"

class Gameplay : public engine::Component {
 public:
  static inline engine::Weak<Gameplay> instance;

  std::vector<engine::Weak<Board>> bingoBoards;
  std::vector<engine::Weak<engine::Text>> numbersText;
  std::string markedSprite;  // a cell in a run of three or more
  std::string winnersprite;  // a cell whose number was drawn
  std::vector<engine::Weak<engine::Text>> shownumber;
  std::vector<engine::Weak<engine::Animator>> animate;
  engine::Weak<engine::GameObject> Numbertemp;
  engine::Weak<engine::GameObject> Animationbox;
  std::vector<std::string> card;  // double-up pictures, indexed by the server's number
  double score = 0;  // the server's last balance less the stakes placed since
  engine::Weak<engine::Text> scoreText;
  engine::Weak<engine::Text> winText;
  engine::Weak<engine::Button> takeBtn, bigBtn, smallBtn, startBtn;
  engine::Weak<engine::GameObject> TakeGreen, BigGreen, SmallGreen;
  engine::Weak<engine::Image> backcard;
  std::string redcard;
  std::array<std::int32_t, 6> betholder{};  // stakes placed since the last round was played
  std::int32_t doublevalue = 0;
  bool isFirstround = true;
  std::int32_t totalBets = 0;  // the sum of betholder
  std::int32_t streak = 0;
  std::vector<engine::Weak<engine::GameObject>> hearts;
  engine::Weak<engine::GameObject> Numberssix, Animatonsix;
  engine::Weak<engine::Text> doubletext;

  static constexpr const char* kDoubleKey = "doublebingo";
  static constexpr int kHighestNumber = 25;  // the tickets' numbers are 1 to 25

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Bound to the scene's controls.
  void StartGame();
  void doubler(const std::string& choice);
  void TakeBtn();
  void close();
  void AfterAnimation();

  bool CanStake() const { return score >= 1; }
  void AddBet(int index);
  void cardchanger(int index);
  void showgreen();
  void CallGetBalanceAPI();

  // The figure in winText: a win waits to be taken or doubled while it is above 0.
  double PendingWin() const;
  bool Busy() const { return busy_; }

  // The bet reply: a checked reply plays the round that `sent` staked.
  void OnBetReply(const BingoBetsPlacedData& reply, const std::array<std::int32_t, 6>& sent);

 private:
  void ResetBoards();
  void OnDoubleReply(const BigSmaller& reply);
  void OnTakeReply(const TakeBalance& reply);
  void OnFailed(Shared::FormRequestFailure why);
  engine::Routine DrawDisplay(std::vector<std::int32_t> bingo);
  engine::Routine Heartblink();
  void MarkBoards(int number);
  void CheckForBingo();
  void ShowScore();
  void ServerBalance(double balance);
  void ShowWin(double win);
  void SetBusy(bool on);
  void StartBlinking(const engine::Weak<engine::Button>& b);
  void StopBlinking(const engine::Weak<engine::Button>& b);

  bool busy_ = false;  // a request is out or the draw is being shown
};

// Ends the draw animation: the drawn-number row comes back, the animation box goes.
class afteranimation : public engine::Component {
 public:
  engine::Weak<engine::GameObject> Numbertemp;
  engine::Weak<engine::GameObject> Animationbox;
  void disablebox();
};

// Cycles the title pictures while its object lives.
class BingoTitleAnimation : public engine::Component {
 public:
  std::vector<engine::Weak<engine::GameObject>> titleSprites;
  engine::Seconds interval{0.5};
  void Start() override;

 private:
  engine::Routine CycleSprites();
};
