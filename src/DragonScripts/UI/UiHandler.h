// The table's screen layer: the display balance, the stakes of the three spots and the
// player's own, the banners, the message pop-up, the loading screen, the history panel and
// the exit. One per table; scene component of "DragonScene"; main thread only.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Shared/Chip.h"
#include "Shared/RoundStakes.h"
#include "Shared/Spot.h"
#include "engine/component.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace Dragon::UI {

class UiHandler : public engine::Component {
 public:
  static inline engine::Weak<UiHandler> Instance;
  static std::string SpotKey(Shared::Spot spot);

  engine::Weak<engine::GameObject> HistoryPanel;
  engine::Weak<engine::GameObject> PredictionTiger, PredictionDragon;
  std::vector<engine::Weak<engine::Image>> TopBG;        // the panel's copy of the results strip
  std::vector<engine::Weak<engine::Image>> MiddleBG;     // the history grid, in cell order
  std::vector<engine::Weak<engine::Image>> slotRecordBG; // rows: child 0 Tiger half, child 1 Dragon half
  engine::Weak<engine::Text> leftBets, middleBets, rightBets;
  engine::Weak<engine::Text> usernameTxt;
  engine::Weak<engine::Text> balanceTxt;
  std::map<Shared::Spot, engine::Weak<engine::Text>> betUiRefrence;
  std::string TigerSelect, TigerUnSelect, DragonSelect, DragonUnSelect;
  Shared::Chip currentChip = Shared::Chip::Chip10;
  // The balance shown: always the stake owner's figure.
  double balance = 0;
  std::string stopBetting, startBetting;
  engine::Weak<engine::Image> placeBets;
  float countdownSpeed = 0.25f;
  engine::Weak<engine::Text> dragonBetsTxt, tigerBetsTxt, tieBetsTxt;
  double leftTotalBets = 0, middleTotalBets = 0, rightTotalBets = 0;
  // The player's own stakes of this round, as the stake owner holds them.
  double tigerBets = 0, dragonBets = 0, tieBetsBets = 0;
  engine::Weak<engine::GameObject> messagePopUP;
  engine::Weak<engine::Text> msgTxt;
  engine::Weak<engine::Image> loadingpnel, loadingImag;
  std::vector<std::string> loadingFrames;
  std::vector<std::string> DragonAnimFrames;
  engine::Weak<engine::Image> DragonAnimpanel;
  bool isLoading = true;
  // Every own chip from the tap to its settlement, and the balance shown.
  Shared::RoundStakes stakes;

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;

  // One own chip of currentChip on the spot: debited and added to the own stake; false
  // when the owner refuses it.
  bool AddBets(Shared::Spot spot) { return AddBets(spot, currentChip); }
  bool AddBets(Shared::Spot spot, Shared::Chip chip);
  // Any chip that lands on the table, whoever placed it.
  void UpDateBets(Shared::Spot spot, double chip);
  bool IsEnoughBalancePresent() const { return IsEnoughBalancePresent(currentChip); }
  bool IsEnoughBalancePresent(Shared::Chip chip) const;
  void SetBets(double left, double middle, double right);
  void ResetUi();
  // The join's balance: the account's balance as the server sent it.
  void UpDateBalance(double amount);
  // Any figure of the server's for the account (a join, the balance asked); the first one
  // ends the loading screen.
  void ReportBalance(double server_balance);
  // Betting opens: the last round's stakes are settled and a new round's begin.
  void OnBettingOpens();
  // The account's win of a round: the label shows it and the balance is asked of the
  // server, whose figure alone says what this account holds (another client of the same
  // account may have staked in the round too, or the figure here may hold the win already).
  void OnPlayerWin(const std::string& payload);
  // The server's answer to the oldest chip still waiting for one (the answers come in the
  // order the chips went out); that chip's stake, none when no chip waits.
  std::optional<Shared::Stake> AnswerOldest(bool taken, std::optional<double> server_balance);
  // The account's balance asked of the server, for when no figure here can be trusted.
  void AskBalance();
  void ShowHistoryGame(const std::string& payload);
  void ShowMessage(const std::string& text);
  void HideMessage();
  void AutoHidehowMessage(const std::string& text, int seconds);
  void ExitLobby();
  void CloseHistoryUI();
  void SetupProfile() {}

  void Refresh();

 private:
  engine::Routine Banner(std::string sprite, bool reset);
  engine::Routine Loading();
  engine::Routine HideLater(int seconds);
  void EndLoading();
};

}  // namespace Dragon::UI

namespace Dragon::Gameplay {

// The value of the player's last chip on each spot; nothing reads it.
class BetManager : public engine::Component {
 public:
  static inline engine::Weak<BetManager> Instance;
  std::map<Shared::Spot, std::int32_t> betHolder{
      {Shared::Spot::left, 0}, {Shared::Spot::middle, 0}, {Shared::Spot::right, 0}};

  void Awake() override { Instance = this; }
  void Start() override;
  void AddBets(Shared::Spot spot, Shared::Chip chip) { betHolder[spot] = GetBetAmount(chip); }
  static std::int32_t GetBetAmount(Shared::Chip chip);
  void ClearBet();
  void PostBets() {}
};

}  // namespace Dragon::Gameplay
