// The local-clock Fun Target screen: its own 60 s clock, a local balance that bets never
// reduce, chip toggles, and a digit drawn on the device at "OnWinNo"; with it the watchdog
// that closes the link when the account is used elsewhere. Scene components a scene may
// carry instead of the round screen; main thread only.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "FunTargetScripts/Utility/FunTargetClasses.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace net {
class SocketClient;
}

namespace FunTarget::GamePlay {

class FunTargetTimerGameScreen : public engine::Component {
 public:
  static constexpr int SINGLE_BET_LIMIT = 5000;

  engine::Weak<engine::Button> exitBtn, betOkBtn, clearBtn, doubleBtn, repeatBtn;
  std::array<engine::Weak<engine::Button>, 10> digitBtns;  // zeroBetBtn .. nineBetBtn
  // chipNo1Btn .. chipNo5000Btn with the chip values they select.
  std::vector<std::pair<engine::Weak<engine::Toggle>, int>> chipToggles;
  engine::Weak<engine::Text> timerText, balanceText, GameIdTxt, totalBetText, winnigText, count;
  std::vector<engine::Weak<engine::Text>> previousWinNOsTxt;
  engine::Weak<engine::GameObject> WaitPanel;

  double balance = 0;
  double totalBet = 0;
  int currentlySectedChip = 1;
  std::array<int, 10> betHolder{};
  std::array<int, 10> previousBet{};
  std::array<int, 10> PreviousbetHolder{};
  std::array<int, 10> previousWins{};
  int previousWinAmount = 0;

  int currentTime = 0;
  bool canStopTimer = false, isdataLoaded = false, canPlaceBet = false, isTimeUp = false, isUserPlacedBets = false,
       isBetConfirmed = false, isPreviousBetPlaced = false, isLastGameWinAmountReceived = true,
       isthisisAFirstRound = true, isTimerStarted = false, isSomethingWentWrong = false, isCurrentBetPlace = false,
       isActive = false;
  int lastwinNo = -1;
  std::string roundcount, tempRoundCount, winningAmount, currentComment;
  int minmumTimeAllowed = 6;
  std::vector<std::string> commenstArray{"Bets are Empty!!", "For Amusement Only",
                                         "Bet Accepted!! your bet amount is :", "Please click on Take",
                                         "Bets Confirmed"};

  void Start() override;
  void OnApplicationPause(bool paused) override;

  void OnTimerStart();
  engine::Routine Timer(int counter);
  void AddBet(int digit, engine::GameObject* btn);
  void OnBetCalculation();
  void PlacePreviousBets();
  void RepeatBets();
  void OnClickOnDoubleBetBtn();
  void ResetAllBets();
  engine::Routine OnRoundEnd(std::string payload);
  void OnWinAmount(const std::string& payload);
  void UpdateRoundData(const FunTargetSocketClasses::CurrenRoundInfo& info, bool isFirstARound);
  void SendBets();
  void PostBet(const FunTargetSocketClasses::Bet&) {}
  void OnWinTheBet(int winnigNO);
  void OnInvalidUser(const std::string& msg);
  engine::Routine ResetAll();
  const FunTargetSocketClasses::Bet& lastBet() const { return lastBet_; }

 private:
  void Refresh();
  void SetBoard(bool on);  // repeat, double, clear, BET OK
  void LockBoard();
  void SetDefaults();
  engine::Routine WaitThenTimer();
  engine::Routine Bulb();
  std::string BetOkCaption() const;
  void SetBetOkCaption(const std::string& caption);
  void ShowStakes();
  FunTargetSocketClasses::Bet lastBet_;
};

}  // namespace FunTarget::GamePlay

namespace Server::FuntargetTimer {

// Closes the request wrapper's link when the server says the account logged in elsewhere.
class TF_ServerResponse : public engine::Component {
 public:
  net::SocketClient* socket = nullptr;  // set in the scene
  static inline engine::Weak<TF_ServerResponse> intance;
  std::function<void()> OnForceExit;

  void Awake() override;
  void OnDestroy() override;

  void CurrentRoundInfo(const std::string& payload);
  void OnBetPlaced(const std::string& payload);
  void OnWinAmount(const std::string& payload);

 private:
  void ForceExit();
};

}  // namespace Server::FuntargetTimer
