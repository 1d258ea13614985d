// The Fun Target round screen: the board of ten digits with hold-to-bet and the chip
// selector, the round cycle (countdown, automatic send, bet reply, result, win, take, idle
// logout, throw-out), and the repeat, restore, save, pause and leave across rounds and visits.
// Scene components of "Fun Target"; main thread only.
#pragma once
#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FunTargetScripts/Gameplay/FunTargetDecorations.h"
#include "FunTargetScripts/Utility/FunTargetClasses.h"
#include "Shared/RoundStakes.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "engine/weak.h"

class ButtonBlinker;

namespace FunTarget::GamePlay {

class FunTargetGamePlay : public engine::Component {
 public:
  static inline engine::Weak<FunTargetGamePlay> Instance;
  static constexpr int SINGLE_BET_LIMIT = 5000;
  static constexpr int MAX_INACTIVE_ROUNDS = 2;

  // ---- board
  // Every stake on the table, from the tap to its settlement, and the shown balance. The
  // digit's key is the digit written in decimal.
  Shared::RoundStakes stakes;
  std::array<int, 10> PreviousbetHolder{};  // the stakes at the last board reset
  std::array<int, 10> previousBet{};        // the stakes at the last BET OK
  int currentlySectedChip = 1;
  int latestBetIndex = 0;
  bool canPlaceBet = false;
  bool isUserPlacedBets = false;
  bool isdataLoaded = false;
  bool isPreviousBetPlaced = false;
  bool isContinuousBetting = false;
  engine::Seconds continuousBetDelay{0.15};
  int omegaCounter = 0;

  std::array<engine::Weak<engine::Text>, 10> betvaluetxt;    // stake label per digit
  std::array<engine::Weak<engine::Button>, 10> buttonimages;  // the looks of the digit buttons
  engine::Weak<engine::Button> zeroBetBtn, oneBetBtn, twoBetBtn, threeBetBtn, fourBetBtn, fiveBetBtn, sixBetBtn,
      sevenBetBtn, eightBetBtn, nineBetBtn;
  engine::Weak<engine::GameObject> betButtons;  // parent of the digit buttons (named "0" to "9")
  engine::Weak<engine::Button> betOkBtn, clearBtn, doubleBtn, cancelSpecificBtn, repeatBtn, exitBtn, closebtn, takeBtn;
  engine::Weak<engine::GameObject> arrow;
  std::vector<engine::Weak<engine::Image>> coinimages;
  engine::Weak<engine::Text> balanceText, totalBetText, messageText, winnigText, timerText;
  engine::Weak<funtarget_Sounds> funtargetSounds;

  // ---- round
  engine::RoutineId activeTimerRoutine = 0;  // 0: no countdown runs
  int timer_CountDown = 0;
  int currentTime = 0;
  bool isTimeUp = false;
  bool shouldPlayResultAudio = false;
  bool isTimerBlinking = false;
  engine::Weak<engine::Image> timerImageToBlink;
  engine::Seconds blinkInterval{0.3};
  int lastActiveRound = -1;
  int consecutiveInactiveRounds = 0;
  double winnerAmount = 0;  // the pending win as last fetched
  double winround = 0;  // the balance collecting the pending win leads to
  bool isProcessingTake = false;
  bool started = false;
  bool repeated = false;
  std::vector<int> previousWinsdata;
  std::vector<engine::Weak<engine::Text>> previousWinsText;
  int lastwin = 0, lastwinNo = 0;
  FunTargetClasses::WeelData o;
  engine::Weak<engine::AudioSource> timerAudio, wheelAudio, winnerAudio, loserAudio;
  engine::Weak<engine::GameObject> turnonDisplay, cam, eventhandler;

  // ---- visits
  bool isPause = false;
  bool _isStart = false;
  std::string winamounturl, emptyurl, previousurl, setplayeroffline;
  int minmumTimeAllowed = 6;
  std::array<int, 10> previousWins{};
  std::vector<std::string> commentsArray{"Bets are Empty!!", "For Amusement Only",
                                         "Bet Accepted!! your bet amount is :", "Please click on Take",
                                         "Bets Confirmed"};
  std::vector<engine::Weak<engine::GameObject>> Bets_Container;
  std::string roundcount;
  bool isthisisAFirstRound = true;
  std::array<FunTargetClasses::LastRoundWins, 10> lastRoundWins{};
  // Flags and texts of the earlier round flow, kept by its routines.
  bool isLastGameWinAmountReceived = true, isTimerStarted = false, isSomethingWentWrong = false,
       isCurrentBetPlace = false;
  int previousWinAmount = 0;
  std::string winningAmount;
  std::vector<engine::Weak<engine::Text>> previousWinNOsTxt;

  FunTargetGamePlay();
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // ---- board operations
  void AddListners();
  void SetupContinuousBetting(engine::Button* betButton, int betIndex);
  void StartContinuousBetting(int betIndex, engine::GameObject* btnRef);
  void StopContinuousBetting();
  void AddBet(int betIndex, engine::GameObject* btnREf);
  void CancelLastBet();
  void ClearBets();  // the clear button
  void clearb();
  void DoubleBets();
  void BetOk();
  void PlacePreviousBets();
  void SendBets();
  bool PostBet(const FunTargetClasses::Bet& data);  // false: no socket to send on
  void currentround();
  void storedata();
  void ResetAllBets();
  void UpdateUi();
  void imageselect(int number);
  void MarkPlayerActiveInRound();

  // ---- round operations
  void OnTimerStart(const std::string& res);
  engine::Routine Timer(int counter);
  void SendBets_Response(const std::string& data);
  engine::Routine OnRoundEnd(std::string res);
  engine::Routine Spin(int winNo, int xFactorImage);
  engine::Routine showwin();
  engine::Routine funtargetwinresponse();
  engine::Routine emptywinresponse(std::function<void(bool)> onComplete);
  void setinitialarray(std::vector<int> values);
  void CheckRoundInactivity();
  void LogoutDueToRoundInactivity();
  void throwout();
  void SendTakeAmountRequest();
  void TakeButton();  // the Take button: blinkers off, then the take
  engine::Routine coinanimation(double W);

  // ---- visits
  void funrestoration();
  // The room joined again on a new link after its first sync.
  void BackOnNewLink();
  engine::Routine previousdata();
  // The fetched stakes put back: placed anew in a repeat, else as the server's own.
  void restoredata(const std::array<int, 10>& fetched);
  void RepeatBets();
  void RepeatButton();  // the repeat button: blinkers off, then the repeat
  void close();
  engine::Routine settingoffline();

  // ---- routines no live path starts
  void showui();
  void justshowbets();
  void restorewithin();
  engine::Routine startprevious(std::vector<int> values);
  void GetCurrentTimer();
  void testing();
  engine::Routine takeblink();
  void wintextupdate();
  void OnWinTheBet(int winnigNO);
  void OnWinAmount(const std::string& res);
  void LoadDefaultData();
  void UpdateRoundData(const FunTargetClasses::CurrenRoundInfo& curretRoundInfo, bool isFirstARound);
  void SomeThingWentWrong();
  void StartNextOrNewRound(bool isAFirstRound);
  void RemoveSocketListners();
  bool WasPlayerActiveInRound() const { return totalBet() > 0 || isBetConfirmed(); }
  void AddSocketListners() {}
  void DisableToggleBgImage(engine::GameObject*) {}
  void localsave() {}
  void changecolor(engine::GameObject*) {}

  // ---- reading the screen
  // True when no win is pending: the win display is empty or reads 0 or less.
  bool spinnow() const;
  bool WinPending() const { return !spinnow(); }
  double WinDisplayValue() const;  // the win display as a whole figure, 0 when empty
  // ---- the board as the owner of the stakes has it
  double balance() const { return stakes.Shown(); }
  // The chips on the table per digit, the settled ones kept until the take among them.
  std::array<int, 10> betHolder() const;
  double totalBet() const;
  bool isBetConfirmed() const { return stakes.Confirmed(); }
  // A confirmed bet, or one sent and not yet answered: what pause, leave and restore keep.
  bool BetHeld() const { return stakes.Confirmed() || stakes.Sending(); }
  static std::string FormatBalance(double value);  // two decimals
  int RoundNumber() const;  // the room's round as the link counts it
  int SumOf(const std::array<int, 10>& values) const;

 private:
  engine::Button* DigitButton(int digit) const;
  std::vector<ButtonBlinker*> BoardBlinkers() const;
  void StopBoardBlinkers(bool onlyBlinking);
  void StartBlink(engine::Component* target);
  void StopBlink(engine::Component* target);
  void ShowStake(int digit);
  static void ShowLook(engine::GameObject* button, bool staked);
  void ShowStakedDigits();
  void ShowBalance();
  void SetMessage(std::string_view text);
  void SetInteractable(engine::Button* b, bool on);
  void SetShown(engine::Button* b, bool on);
  void LockBoard();
  void MonitorBets();
  void AutoSend();
  void RejectBets(const std::string& message, std::optional<double> serverBalance);
  void LateReply(int status, const std::vector<Shared::Stake>& unanswered, std::optional<double> serverBalance);
  void StorePoints();
  void AskServerBalance();
  bool BoardStill() const;
  engine::Routine ServerBalance();
  engine::Routine Resync();
  void ShowStakes();
  bool PlaceOn(int digit, int amount);
  // Rewrites this round's placed stakes (cancel-last, the eraser): each given back, then placed again.
  void ReplacePlaced(int digit, int keep);
  void SaveRoundFile();
  void DrawHistory();
  void StartTimerBlink();
  void StopTimerBlink();
  engine::Routine TimerBlink();
  engine::Routine ContinuousBetting(int betIndex, engine::Weak<engine::GameObject> btnRef);
  engine::Routine ProcessTakeSequence();
  engine::Routine BetReplyWatch(int sendNumber);
  void EmitOnLeaveRoom();

  // One entry per "OnBetsPlaced" emitted, oldest first. A reply answers the newest one still
  // waiting (an older one may never be answered); with none waiting, it is the late answer to
  // the last one that timed out, which keeps its stakes so a late 200 puts them back.
  struct SentRecord {
    int id = 0;
    std::vector<Shared::Stake> stakes;
    bool timedOut = false;
  };

  engine::RoutineId holdRoutine_ = 0;
  engine::RoutineId timerBlinkRoutine_ = 0;
  int sends_ = 0;                  // numbers each send, so its time-out finds its own
  std::deque<SentRecord> awaiting_;  // sends the server has not answered yet
  engine::RoutineId balanceRoutine_ = 0;  // the balance question under way
  int lastResultRound_ = -1;       // the room's round when the last result came
  int moneyEpoch_ = 0;             // raised by every send, reply, take and result
  bool loggedOut_ = false;         // the idle logout ran: the scene is on its way out
};

class FunTargetBettingChips : public engine::Component {
 public:
  std::vector<engine::Weak<engine::Button>> chips;  // caption: the chip value; "-1" the eraser
  std::vector<engine::Weak<engine::GameObject>> selectedChips;
  engine::Weak<engine::AudioSource> buttonClick;

  void Start() override;
  void OnToggleValueChanged(engine::Button* selectedChip);
};

}  // namespace FunTarget::GamePlay
