// The roulette table: chips on the board, the round's bet record, the server-timed round
// (countdown, spin, win, take), repeat and restore of previous bets, and the table's life
// around pauses and leaving. Scene component of "New_RouletteGame"; main thread only.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Roulette/BetBoard.h"
#include "Shared/Points.h"
#include "Shared/RoundStakes.h"
#include "Shared/SendBet_Res.h"
#include "Shared/winneramount.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/json_record.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace Roulette::Gameplay {

// The bet type of a table spot (for inside spots the object's name lists its numbers).
class SpotTag : public engine::Component {
 public:
  explicit SpotTag(std::string t = {}) : tag(std::move(t)) {}
  std::string tag;
};

class RouletteScreen : public engine::Component, public BetLists {
 public:
  static inline engine::Weak<RouletteScreen> Instance;

  // Payloads of the room's events.
  struct TimerClass {
    int result = 0;  // seconds of betting time
    ENGINE_RECORD(TimerClass, result)
  };
  struct DiceWinNos {
    std::vector<std::string> previousWin_single;
    int RoundCount = 0;
    engine::json winNo;  // a number; anything else is no result
    Shared::ServerPoints winPoint;  // carried, not read: a hostile figure must not lose the result
    ENGINE_RECORD(DiceWinNos, previousWin_single, RoundCount, winNo, winPoint)
  };
  struct Take_Bet {
    std::string playerId;
    double winpoint = 0;
    ENGINE_RECORD(Take_Bet, playerId, winpoint)
  };
  // The replies on "OnBetsPlaced" and "/user/Winamount", shared with the other rooms.
  using SendBet_Res = ::SendBet_Res;
  using winneramount = ::winneramount;
  // The server's copy of the player's last bet record. Its stakes are the server's figures,
  // read by the points reader: a refused one is no stake, the others still count.
  struct RoulettePreviousBet {
    using Points = Shared::ServerPoints;
    std::vector<int> straightUp;
    std::vector<std::vector<int>> Split, Street, Corner, line;
    std::vector<Points> straightUpVal, SplitVal, StreetVal, CornerVal, specificBetVal;
    std::vector<int> specificBet;
    std::vector<Points> lineVal;
    Points dozen1Val, dozen2Val, dozen3Val, column1Val, column2Val, column3Val;
    Points onetoEighteenVal, nineteentoThirtysixVal, evenVal, oddVal, blackVal, redVal;
    ENGINE_RECORD(RoulettePreviousBet, straightUp, Split, Street, Corner, line, straightUpVal, SplitVal, StreetVal,
                  CornerVal, specificBetVal, specificBet, lineVal, dozen1Val, dozen2Val, dozen3Val, column1Val,
                  column2Val, column3Val, onetoEighteenVal, nineteentoThirtysixVal, evenVal, oddVal, blackVal,
                  redVal)
  };
  struct RoulettePrevious {
    int status = 0;
    std::string message;
    std::optional<RoulettePreviousBet> data;
    ENGINE_RECORD(RoulettePrevious, status, message, data)
  };

  static constexpr std::array<int, 8> kChipValues = {1, 5, 10, 50, 100, 500, 1000, 5000};
  static constexpr int MAX_INACTIVE_ROUNDS = 2;
  static constexpr int kGameId = 7;

  // ---- board (chips and bets)
  int currentlySelectedChip = 1;
  NumberTable valuesforlowest{}, betvalues{};
  std::string lastflag;
  engine::Weak<engine::GameObject> lastused;
  bool isBetDone = false, zoomed = false, added = false, called = false;
  int straightsum = 0, splitsum = 0, cornersum = 0, linesum = 0, streetsum = 0, specificsum = 0;

  // ---- round
  int timer_CountDown = 0, currentTime = 0, timernow = 0;
  bool canPlaceBet = false, isTimeUp = false;
  int Winno = -1;
  double winningAmount = 0, currentwin = 0;
  bool taken = false, OnZoom = true, _isSpinning = false, started = false;
  int lastActiveRound = -1, consecutiveInactiveRounds = 0;
  std::vector<std::string> PreviousWin_list;
  bool isPause = false;

  // ---- repeat and restore: the previous bet as keys and stakes
  bool repeated = false;
  std::vector<std::string> previous_straight, previous_split, previous_street, previous_corner, previous_line;
  std::vector<int> previous_straightvalues, previous_splitvalue, previous_streetvalue, previous_cornervalue,
      previous_linevalues;
  int previous_dozenvalue01 = 0, previous_dozenvalue02 = 0, previous_dozenvalue03 = 0;
  int previous_columvalue01 = 0, previous_columnvalue02 = 0, previous_columnvalue03 = 0;
  int previous_onetoEighteenValue = 0, previous_nineteentoThirtysixValue = 0, previous_evenValue = 0,
      previous_oddValue = 0, previous_blackValue = 0, previous_redValue = 0;

  // ---- addresses
  std::string winamounturl, emptyurl, previousurl, setplayeroffline;

  // ---- scene objects (set by the scene builder)
  engine::Weak<engine::Text> balanceTxt, totalBetsTxt, MessagePopup, WinText, timerTxt, resultTxt;
  std::vector<engine::Weak<engine::Text>> PreviousWin_Text;
  std::array<engine::Weak<engine::GameObject>, kPockets> BetsNumber;  // cell n: child 0 blinks, child 1 is spot n
  std::vector<engine::Weak<engine::GameObject>> SplitBets_Button, StreetBets_Button, CornerBets_Button,
      SpecificBets_Button, LineBets_Button, dozenBets_button, ColumnBets_Button, onetoEighteenBets_Button,
      nineteentoThirtysixBets_Button, evenBets_button, oddBets_button, redBets_button, blackBets_button;
  // Flash groups of the outside spots.
  std::vector<engine::Weak<engine::GameObject>> dozen1, dozen2, dozen3, eighteen, nine, even, odd, red, black;
  std::array<engine::Weak<engine::Toggle>, 8> chipButtons, chipButtons_Middle;
  std::vector<engine::Weak<engine::GameObject>> dSelecteds, coins_middle;
  engine::Weak<engine::Button> betOkBtn, cancelbtn, repeatbutton, takeBtn, exitbtn, undoBtn;
  engine::Weak<engine::GameObject> betok, repeatbtn, wheelright, timeGlow, _tableImage, Shadow, middlewheel;
  engine::Weak<engine::GameObject> leftnew, rightnew, _wheelZoom_transition, _wheelZoom_Right, _wheelZoom_Left;
  engine::Weak<engine::GameObject> turnonDisplay, cam, eventhandler;
  engine::Weak<engine::Animator> anime, wheelobj, rouletteObj, cameraAnimation;
  engine::Weak<engine::AudioSource> betAudioSource, buttonAudioSource, timer_AudioSource, spin_AudioSource,
      spin_AudioStopSource, takebtnaudiosource, winningaudiosource;
  // The chip-bar move.
  bool _changePos_Objs = false, _originalPos_Objs = false;
  engine::Weak<engine::GameObject> _chipImage, _transitionchipImage, chipImage_OriginalPos, _chipObj_Middle,
      _chipObj_original, _cancelSPecificBet_transition, _cancelSpecificBet_bottom, _cancelSpecificBet_Left,
      _cancelBet_transition, _cancelBet_bottom, _cancelBet_Right;

  // ---- lifecycle
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // ---- board
  void AddListeners();
  void selector(int index);
  void m_selector(int index);
  void currentcoin(int value);
  void AddBets(engine::GameObject* spot);
  void Specificclear();
  void CancelAllBets();
  void ResetAllBets();
  void UpdateUi();
  void MarkPlayerActiveInRound();
  void zoomineffect();
  void zoomouteffect();
  void ChipImageMove();
  void ResetUi_Pos();

  // ---- bets
  void OnBetsOk();
  void betstesting();
  void SendBets();
  void PostBet(const bets& data);
  void SendBets_Response(const std::string& data);
  void testing();  // a test hook of the scene: bound to no control

  // ---- round
  void OnTimerStart(const std::string& data);
  void OnCurrentTimer(const std::string& data);  // the join step, on the visit's first "OnCurrentTimer"
  void CheckRoundInactivity();
  void throwout();
  void afterzoom();
  void showwinamount();
  void SendTakeAmountRequest();
  void StopTakeBlink();
  void startprevious(const std::vector<std::string>& values);
  void displayprevious();
  void textcolor();
  void zoom_function();
  void tester(int number);
  bool spinnoww() const;  // no win pending
  double WinField() const;  // the whole figure in the win field

  // ---- repeat and restore
  void repeat();
  void restore();
  void repeatclear();
  void clearpreviouslocal() { repeatclear(); }

  // ---- save, pause, leave
  void restoration();
  void store();
  void storewithin();
  void clearstored();
  void clearstoredwithin();
  void close();

  // Routines, public so a scene event or a test can start them.
  engine::Routine Timer(int counter);
  engine::Routine OnRoundEnd(std::string data);
  engine::Routine RoundEndIenums();
  // after_new_link: asked again after the link came back, for a result the table may
  // have missed; a reply of no win then changes nothing.
  engine::Routine roulettewinresponse(bool after_new_link = false);
  engine::Routine coinanimation();
  engine::Routine emptyroulettewinresponse();
  engine::Routine previouscall();
  engine::Routine TakeBlink();
  engine::Routine RepeatBlinkAnim(std::string callerName);
  engine::Routine BetBlinkAnim();
  engine::Routine BetsBlink(int winno, double blinkDuration);

  // The round's stakes and the shown balance, one owner from the tap to the settlement.
  const Shared::RoundStakes& stakes() const { return stakes_; }
  double balance() const { return stakes_.Shown(); }
  // The round's bet is held by the server: accepted stakes, or a 222 for this round.
  bool isBetConfirmed() const;
  // The send is waiting for the server's reply; the board stays locked meanwhile.
  bool awaitingBetReply() const { return stakes_.Sending(); }
  int RoundNumber() const;  // the room's round counter
  bool leaving() const { return leaving_; }  // the idle logout is under way

 private:
  struct SpotInfo {
    engine::Weak<engine::GameObject> spot;
    std::string tag;
  };
  bool BetsLocked() const { return isBetConfirmed() || stakes_.Sending(); }
  // Past the countdown's 10-s mark (or joined below it): nothing placed now would be sent.
  bool ClosedByTime() const { return isTimeUp || currentTime <= 10; }
  // The board's lists built from stakes, each spot once, in the order first staked.
  BetLists BoardOf(const std::vector<Shared::Stake>& stakes) const;
  // The table shows the owner's stakes, the settled round's chips included until the take.
  void RebuildBoard();
  void ShowStakes();
  void Resync();  // the server's balance asked for: after a take, at the join
  engine::GameObject* SpotByKey(const std::string& key) const;
  engine::GameObject* OutsideSpot(Outside o) const;
  void ShowStake(engine::GameObject* spot, const std::string& tag, int stake);
  void HideStake(engine::GameObject* spot, const std::string& tag);
  void RefundBoard();
  void ReturnBets(std::optional<double> server_balance);
  void ClearTableAfterRound();
  void ShowPrevious(const std::vector<std::string>& values);
  void SetMessage(const std::string& text);
  void SetWinField(double value);
  int WinMark() const;  // the win field for the integer preference and holder that flag it
  void ShowBalance(double value);
  void KeepBalance();
  void SaveRound();          // both holders and the file
  void KeepRoundOnLeave();   // what leaving keeps, without the leave itself
  void LogoutDueToRoundInactivity();
  void letsdocalculation();
  void showui();
  engine::Routine BetReplyTimeout();
  engine::Routine LeaveFallback();
  engine::Routine FlashGroup(std::vector<engine::Weak<engine::GameObject>> group);
  void Emit(const std::string& event);

  std::map<std::string, SpotInfo, std::less<>> spots_;  // inside spots by key, outside ones by tag
  std::vector<SpotInfo> allSpots_;
  Shared::RoundStakes stakes_;
  // The server holds a bet of this round that the owner holds no copy of: a 222, or a
  // return whose confirmed bet is still being fetched.
  int heldByServerRound_ = -1;
  bool countingUp_ = false;
  bool leaving_ = false;
  engine::RoutineId blinkCoroutine = 0;
  engine::RoutineId betReplyTimer_ = 0;
  engine::Signal<>::Id disconnectHook_ = 0, newLinkHook_ = 0;
};

}  // namespace Roulette::Gameplay
