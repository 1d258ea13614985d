// The table's screen layer: the display balance, the stakes of the three spots and the
// player's own, the banners, the message pop-up, the loading screen, the history panel and
// the exit. One per table; scene component of "DragonScene"; main thread only.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Shared/Chip.h"
#include "Shared/Spot.h"
#include "engine/component.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace Dragon::UI {

class UiHandler : public engine::Component {
 public:
  static inline engine::Weak<UiHandler> Instance;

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
  float balance = 0;
  std::string stopBetting, startBetting;
  engine::Weak<engine::Image> placeBets;
  float countdownSpeed = 0.25f;
  engine::Weak<engine::Text> dragonBetsTxt, tigerBetsTxt, tieBetsTxt;
  std::int32_t leftTotalBets = 0, middleTotalBets = 0, rightTotalBets = 0;
  std::int32_t tigerBets = 0, dragonBets = 0, tieBetsBets = 0;
  engine::Weak<engine::GameObject> messagePopUP;
  engine::Weak<engine::Text> msgTxt;
  engine::Weak<engine::Image> loadingpnel, loadingImag;
  std::vector<std::string> loadingFrames;
  std::vector<std::string> DragonAnimFrames;
  engine::Weak<engine::Image> DragonAnimpanel;
  bool isLoading = true;

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;

  // One own chip of currentChip on the spot: debited and added to the own stake.
  void AddBets(Shared::Spot spot) { AddBets(spot, currentChip); }
  void AddBets(Shared::Spot spot, Shared::Chip chip);
  // Any chip that lands on the table, whoever placed it.
  void UpDateBets(Shared::Spot spot, std::int32_t chip);
  bool IsEnoughBalancePresent() const { return IsEnoughBalancePresent(currentChip); }
  bool IsEnoughBalancePresent(Shared::Chip chip) const;
  void SetBets(std::int32_t left, std::int32_t middle, std::int32_t right);
  void ResetUi();
  // The join's balance: the account's balance as the server sent it.
  void UpDateBalance(float amount);
  void OnPlayerWin(const std::string& payload);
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
