// The result of an Andar Bahar round: the winning card, the deal of the server's lists,
// the strip of the last five results, the rank ring, the win fetched over HTTP and the
// take that counts it into the balance. Scene component of the table; main thread.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "Shared/Points.h"
#include "engine/component.h"
#include "engine/json_record.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace AndarBahar::UI {
class AndarBahar_UiHandler;
}

namespace AndarBahar::Gameplay {

class AndarBahar_ChipController;

// "OnWinNo".
struct Winning {
  int winNo = 0;
  int win_andhar_bahar = 0;  // 0 Andar, 1 Bahar
  Shared::ServerPoints winPoint;  // not shown: the win comes from "/user/Winamount"
  std::vector<int> previousWin_single;
  std::vector<int> Andar_Card_List;
  std::vector<int> Bahar_Card_List;
  Shared::ServerPoints Balance;
  ENGINE_RECORD(Winning, winNo, win_andhar_bahar, winPoint, previousWin_single, Andar_Card_List, Bahar_Card_List,
                Balance)
};
// The result strip of "OnCurrentTimer".
struct pahila {
  int gametimer = 0;
  std::vector<int> previous_Wins;
  ENGINE_RECORD(pahila, gametimer, previous_Wins)
};
struct data {
  Shared::ServerPoints Winamount;  // empty: the reply held no figure
  ENGINE_RECORD(data, Winamount)
};
// The reply of "/user/Winamount".
struct winneramount {
  int status = 0;
  std::string message;
  Gameplay::data data;
  ENGINE_RECORD(winneramount, status, message, data)
};

// A scene component that nothing reads.
class WinHandler : public engine::Component {
 public:
  engine::Weak<engine::GameObject> AndarImg, BaharImg, Andar, Bahar, oneToFive, sixToTen, elevenToFifteen,
      sixteenToTwentyFive, twentySixToThirty, thirtyOneToThirtyFive, thirtySixToFouty, fortyOneAndMore;
  void OnWin(int /*spot*/, int /*subSpot*/) {}
};

class AndarBahar_RoundWinnerHandlercs : public engine::Component {
 public:
  static inline engine::Weak<AndarBahar_RoundWinnerHandlercs> Instance;

  engine::Weak<UI::AndarBahar_UiHandler> AUI;
  std::vector<std::string> Cards_deck_WinList;  // 52 face sprites, by card number
  engine::Weak<engine::Image> Winner_Image_game_object;
  int winNo = 0;
  int winner = 0;
  int Andhar_Bahar_winNo = 0;
  std::array<engine::Weak<engine::GameObject>, 13> WinnerRing;
  std::vector<engine::Weak<engine::Image>> PreviousWins_History;
  engine::Weak<engine::GameObject> andarWinBlinker, baharWinBlinker;
  bool isBlinking = false;
  int currentBlinkTarget = -1;
  engine::RoutineId blinkRoutine = 0;  // the blink now running: a new round's blink ends it
  double winPoint = 0;  // a whole figure: the win, truncated
  double winround = 0;
  std::string winamounturl, emptyurl;
  bool taken = false;
  bool started = false;
  engine::Seconds delay{0.25};

  // The deal.
  std::vector<int> andarcards, baharcards;
  engine::Prefab Card_andar, Card_bahar;
  engine::Weak<engine::GameObject> Target_andar, Target_bahar, Base_position;
  // A side's dealt cards in rows of `dealColumns` about its place, `dealStep` apart (x between
  // cards, y between rows), so each card's corner stays in sight; 1 column stacks them.
  engine::Vec2 dealStep{0, 0};
  int dealColumns = 1;
  int dealRows = 1;
  std::vector<engine::Weak<engine::GameObject>> CardList_ToDelete;
  std::array<std::array<int, 4>, 13> card_nested_list{};

  AndarBahar_RoundWinnerHandlercs();
  void Awake() override;
  void Start() override;

  // No win waits to be taken: the win line reads as a number not above 0 (a blank, 0).
  bool spinnow() const;

  void OnWin(const std::string& payload);
  void Start_Previouswin(const std::string& payload);
  engine::Routine onwinresponse();
  void TakeBet();
  engine::Routine coinanimation();
  engine::Routine emptyonwinresponse();
  void blinking();
  engine::Routine ShowRings(engine::Weak<engine::GameObject> ring);
  void StartBlinking(int side);
  void StopBlinking();
  void Card_SpinComplete();
  void testing();
  void sec_testing();
  engine::Routine AddToBalance(float amount, engine::Seconds duration);

  engine::Routine Move_Card_animation(std::vector<int> andarholder, std::vector<int> baharholder);
  engine::Routine FlipCard(int cardno, engine::GameObject* parent);
  void Destroy_Cards();
  void nextrounddelete();
  void Card_flip_courout(int i);

  // The cards dealt this round, in order, for the console and tests; dealing() holds
  // until the rank ring has written the win line.
  const std::vector<int>& dealt() const { return dealt_; }
  bool dealing() const { return dealing_; }

 private:
  void ShowStrip(const std::vector<int>& wins);
  std::string FaceOf(int card) const;
  engine::GameObject* PlaceCard(const engine::Prefab& make, engine::GameObject* parent, int card, float scale);
  engine::Routine BlinkSide();
  engine::Routine AndharWin(int i);
  engine::Routine BaharWin(int i);
  engine::Routine Final_Andhar_win(int card);
  engine::Routine Final_Bahar_win();
  engine::Routine SimulatedCard(int card, bool andarSide, bool final);
  std::array<int, 4> Getwin_Array() const;
  engine::Weak<AndarBahar_ChipController> chips_;
  std::vector<int> dealt_;
  bool dealing_ = false;  // the deal and its ring run: the ring still writes the win line
};

}  // namespace AndarBahar::Gameplay
