// The Triple Chance round screen: the three bet boards (single digits, double and triple
// numbers), the round clock with its 10 s cut-off and automatic send, the result hand-off to
// the wheels, the win and its take, and the round's bets kept across leaving, pausing and
// coming back. One component on the screen object of "TripleFun2"; main thread only.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Shared/Points.h"
#include "Shared/SendBet_Res.h"
#include "Shared/winneramount.h"
#include "TripleFun/TripleStakes.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/json_record.h"
#include "engine/routine.h"
#include "engine/signal.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace TripleChance::GamePlay {

class TripleFunWheel;
class UiAnimation;

// A table canvas whose sorting flag draws it above the rest of the screen while set.
class SortingCanvas : public engine::Component {
 public:
  bool overrideSorting = false;
};

class TripleFunScreen : public engine::Component {
 public:
  // ---- records of the room (fields in wire order)
  struct TimerClass {
    int result = 0;
    ENGINE_RECORD(TimerClass, result)
  };
  struct DiceWinNos {
    int winSingleNo = 0;
    int winDoubleNo = 0;
    int winTripleNo = 0;
    std::vector<int> previousWins;
    std::vector<int> previousWinsDouble;
    std::vector<int> previousWinsTriple;
    int RoundCount = 0;
    std::string playerId;
    int winningSpot = 0;
    int winPoint = 0;
    ENGINE_RECORD(DiceWinNos, winSingleNo, winDoubleNo, winTripleNo, previousWins, previousWinsDouble,
                  previousWinsTriple, RoundCount, playerId, winningSpot, winPoint)
  };
  struct bets {
    std::string playerId;
    int points = 0;
    std::vector<int> single;
    std::vector<int> doubleNo;
    std::vector<int> triple;
    std::vector<int> singleVal;
    std::vector<int> doubleVal;
    std::vector<int> tripleVal;
    int totalsingleVal = 0;
    int totaldoubleVal = 0;
    int totaltripleVal = 0;
    ENGINE_RECORD(bets, playerId, points, single, doubleNo, triple, singleVal, doubleVal, tripleVal,
                  totalsingleVal, totaldoubleVal, totaltripleVal)
  };
  // The replies of "/user/Winamount" and "OnBetsPlaced", shared with the other rooms; their
  // figures are empty when left out or refused.
  using winneramount = ::winneramount;
  using SendBet_Res = ::SendBet_Res;
  struct PreviousTripleData {
    std::string playerId;
    int points = 0;
    std::vector<int> single, doubleNo, triple, singleVal, doubleVal, tripleVal;
    int totalsingleVal = 0, totaldoubleVal = 0, totaltripleVal = 0;
    ENGINE_RECORD(PreviousTripleData, playerId, points, single, doubleNo, triple, singleVal, doubleVal,
                  tripleVal, totalsingleVal, totaldoubleVal, totaltripleVal)
  };
  struct PreviousTriple {
    int status = 0;
    std::string message;
    std::optional<PreviousTripleData> data;
    ENGINE_RECORD(PreviousTriple, status, message, data)
  };
  // Records of the room's vocabulary that no live path reads.
  struct weelNumbers {
    int outer_win_no = 0, mid_win_no = 0, inner_win_no = 0;
    ENGINE_RECORD(weelNumbers, outer_win_no, mid_win_no, inner_win_no)
  };
  struct roundInfo {
    int balance = 0, gametimer = 0;
    std::vector<weelNumbers> previousWinData;
    ENGINE_RECORD(roundInfo, balance, gametimer, previousWinData)
  };
  struct winAmount {
    int outer_win = 0, inner_win = 0, win_points = 0;
    std::string player_id;
    int balance = 0;
    ENGINE_RECORD(winAmount, outer_win, inner_win, win_points, player_id, balance)
  };
  struct WinAmountConfirmationData {
    std::string playerId;
    int win_points = 0;
    ENGINE_RECORD(WinAmountConfirmationData, playerId, win_points)
  };
  struct WinAmountConfirmation {
    bool status = false;
    std::string message;
    std::optional<WinAmountConfirmationData> data;
    ENGINE_RECORD(WinAmountConfirmation, status, message, data)
  };
  struct Take_Bet {
    std::string playerId;
    int winpoint = 0;
    ENGINE_RECORD(Take_Bet, playerId, winpoint)
  };
  struct winclear {
    int status = 0;
    std::string message;
    ENGINE_RECORD(winclear, status, message)
  };

  static inline engine::Weak<TripleFunScreen> Instance;
  // The chip toggles' values, by index (chipNo1Btn ... chipNo5000Btn).
  static constexpr std::array<int, 8> kChipValues{1, 5, 10, 50, 100, 500, 1000, 5000};

  // ---- board (set up when the screen starts)
  std::array<int, 10> Single_Bets_Container{};
  std::array<int, 100> Double_Bets_Container{};
  std::array<int, 1000> Triple_Bets_Container{};
  std::map<int, int> TripleBets;                 // every cell 0-999; 0: no stake
  std::vector<int> triplekeys, triplevalue;      // one pair per triple chip: cell, its stake after it
  std::vector<std::pair<int, int>> _betsData;    // spot -> stake, in the order of each spot's first chip
  int currentlySelectedChip = 10;
  int SelectedBets_section = 0;
  int currentmultiple = 0;
  int totalBets = 0;
  double balance = 0;  // the shown balance: the stake owner's figure, mirrored at every refresh
  bool canPlaceBet = false;
  bool added = false;
  bool betadded = false;
  bool _tripletable_zoomout = false, _playanim = true;
  bool _doubletable_zoomInOut = false, _playdouble = true;
  std::vector<int> singleBets_keys, singleValues_keys, doubleBets_keys, doubleValues_keys, tripleBets_keys,
      tripleValues_keys;
  std::vector<int> singleBets_Array, singleValues_Array, doubleBets_Array, doubleValues_Array, tripleBets_Array,
      tripleValues_Array;
  double winnerAmount = 0;  // whole points; points never go through a float or an int

  // ---- round
  double winround = 0;
  int single = 0, double_ = 0, triple = 0;  // the last result
  int currentTime = 0;
  int timer_CountDown = 0;
  int minutes = 0, seconds = 0;
  int countrounds = 0;
  bool isTimeUp = false;
  bool started = false;
  bool _playblinkAnim = false;
  bool repeated = false;
  bool isPause = false;
  std::vector<int> PreviousWin_singleLocal, PreviousWin_doubleLocal, PreviousWin_tripleLocal;

  // ---- kept rounds
  std::array<int, 10> previous_round_single{};
  std::array<int, 100> previous_round_double{};
  std::vector<int> previous_round_triplekey, previous_round_triplevalue;

  // ---- scene objects (set by the scene)
  std::vector<engine::Weak<engine::Button>> singleGridBtns, doubleGridBtns, tripleGridBtns;
  std::array<engine::Weak<engine::Toggle>, 8> chipToggles;  // chipNo1Btn ... chipNo5000Btn
  std::array<engine::Weak<engine::Image>, 8> chipimages;
  engine::Weak<engine::GameObject> TripleBetting_Table, RighteShadow_panel, DoubleBetting_Table, LeftShadow_panel;
  engine::Weak<engine::GameObject> CancelBets_Left, CancelSpecificBets_Left, CancelBets_Right,
      CancelSpecificBets_Right;
  engine::Weak<engine::Button> clearBtn_Left, ClearSpecificBets_Left, clearBtn_Right, ClearSpecificBets_Right;
  engine::Weak<engine::Text> balanceTxt, totalBetsTxt, message, timerTxt, winTxt, WinNo_txt;
  engine::Weak<engine::Button> betOkBtn, TakeBtn, Repeatbtn, closebtn, wheelZoomON, WheelZoomOff;
  engine::Weak<engine::GameObject> betokpink, Takepink, prevbet, prevbetpink;
  engine::Weak<engine::GameObject> Wheel, Wheel_shadowPanel, UiAnimation_Obj;
  std::vector<engine::Weak<engine::GameObject>> FillerList;
  engine::Weak<engine::AudioSource> timer_AudioSource, spin_AudioSource, bets_AudioSource;
  engine::Weak<TripleFunWheel> wheel;
  engine::Weak<engine::Text> commentTxt, Minutes, Seconds;  // used only by the unused helpers below

  // Seconds an "OnBetsPlaced" reply may take before the stakes are given back; 0: the HTTP time-out.
  double betReplyTimeout = 0;

  // Notified after every refresh of the board (front ends, summaries).
  engine::Signal<> onBoardChanged;

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool pause) override;
  void OnApplicationQuit() override;

  // A win waits to be taken exactly when the win text reads as a whole number above 0.
  bool spinnow() const;
  double WinTextValue() const;
  // The win as the holders and the save file keep it (32 bits), never wrapped.
  std::int32_t HeldWin() const;
  // The round's bets are sent or with the server (confirmed, or shown again on return): the
  // board takes no chip for them and no clear gives them back.
  bool isBetConfirmed() const { return stakes_.Confirmed(); }
  // The owner of the round's stakes and of the shown balance.
  TripleStakes& stakes() { return stakes_; }
  const TripleStakes& stakes() const { return stakes_; }

  // ---- board
  void AddBets(int kind, int i);  // kind 1 single, 2 double, 3 triple (i: index in the shown section)
  void TapSingle(int i);
  void TapDouble(int i);
  void TapTriple(int i);
  void BetsBtn(int section);
  void addrow(int r);
  void columnbets(int k);
  void double_addrow(int r);
  void double_columnbets(int k);
  void UpdateUi();
  void clearbets();
  void CancelSpecificBets();
  void ResetAllBets();
  void SendBets();
  bets MakeRecord() const;  // the placed stakes as the record SendBets sends
  static bets RecordOf(const std::vector<Shared::Stake>& stakes);
  void BettingButtonInteractablity(bool on);
  void TripleZoomIn_table();
  void TripleZoomOut_table();
  void DoubleZoomIn_table();
  void DoubleZoomOut_table();
  void coinanimation(int k);
  void SelectChip(int k);  // a chip toggle turning on

  // ---- round
  void OnTimerStart(const std::string& payload);
  void StartTimer(int seconds);  // the countdown; a new one ends the one running
  engine::Routine Timer(int counter);
  void setprevious(std::vector<int> single, std::vector<int> doubble, std::vector<int> tripple);
  engine::Routine OnRoundEnd(std::string payload);
  void SendBets_Response(const std::string& payload);
  // The room was joined again on a new link.
  void Relinked();
  void OnBetsOk();
  void SendTakeAmountRequest();
  // The take's count-up of the balance text from `from` to the credited figure, a step a frame.
  engine::Routine coinparcel(double from);
  engine::Routine WinAnimation(int d, int s, int t);
  engine::Routine justblink(int d, int s, int t);
  void changetriple(int t);
  void mySpinComplete();
  void throwout();
  void zoomon();
  void zoomoff();
  void StopTakeBlink();
  void StopBetokBlink();
  void StopPrevAnim();
  void PrevBet();
  bool countdownRunning() const;
  // Puts the triple table (with its shadow) and the double table (with its) on top or not.
  void SetTablesOnTop(bool triple, bool doubleTable);

  // ---- kept rounds
  void store();
  void storewithin();
  void clearstore();
  void restore();
  void restorewithin();
  void repeatclear();
  void showui();
  void Repeatbetts();
  void triplerestoration(int roundCount);
  void leavetheroom();
  void repeatassign();
  engine::Routine previousserverdata();
  // Stakes never sent go back before the screen goes (leaving, pausing): nothing sends them later.
  void GiveBackUnsent();

  // Kept from the room's first design; nothing in the round calls them.
  engine::Routine Enable_OverrideSorting();
  engine::Routine ShowWinAmount(double amount);
  engine::Routine GetCurrentTimer();
  void SecToMin(int timer);
  void OnWinAmount(const std::string& res);
  void testing() { winnerAmount = 50000; }
  void RepeatBets() { ShowMessage("Please wait"); }

 private:
  engine::Routine triplewinresponse();
  engine::Routine emptytriplewinresponse();
  engine::Routine SPinStart();
  engine::Routine TakeBlinkAnim();
  engine::Routine BetBlinkAnim();
  engine::Routine PrevBetAnim();
  // The cut-off: at the 10 s mark the board is sent; a join past it only closes the board.
  void TenSecondMark(bool atMark);
  engine::Routine ReplyWait();
  engine::Routine ResolveUnanswered();
  void GiveBackSentBets(const std::string& why, std::optional<double> server_balance);
  engine::Routine AskBalance();  // the server's figure replaces the shown one's base
  // The board (containers, triple pairs, clear-specific's record, total) drawn from the owner.
  void ShowStakes();
  void LoadLast();  // the last saved round into the previous-round arrays
  enum class Saved { Repeat, Held, Settled };
  void PutSaved(Saved how);
  void AppendLocalHistories();  // the screen's result lists onto the wheels' rows
  void FlashSpots(int d, int s, int t, bool on);  // a negative number leaves that grid alone
  void TakePairs(const std::vector<int>& keys, const std::vector<int>& values);  // staked pairs to restore
  void SetMarker(engine::Button* b, int stake);
  void SetSpotImage(engine::Button* b, bool on);
  engine::Button* TripleCellButton(int t) const;
  void SetInteractable(const engine::Weak<engine::Button>& b, bool on);
  void Show(const engine::Weak<engine::GameObject>& o, bool on);
  void ShowMessage(const std::string& text);
  void RestartRoutine(engine::RoutineId& id, engine::Routine r);
  UiAnimation* ui() const;

  TripleStakes stakes_;
  bool firstWinReply_ = false;     // the join's win request has not completed yet
  engine::RoutineId countdown_ = 0, takeBlink_ = 0, betBlink_ = 0, prevBlink_ = 0, justBlink_ = 0;
  engine::RoutineId replyWait_ = 0;  // the time-out of the send in flight
  engine::RoutineId take_ = 0;       // a take: its clear request, then its count-up
  engine::Signal<>::Id spinListener_ = 0;
  bool spinListening_ = false;
};

}  // namespace TripleChance::GamePlay
