// The table roulette's game manager: starts the module, creates the player, drives the four
// game states, saves on pause and quit, and guards the back key. Every state change asks the
// table's round first (Scripts::assets().round). One instance survives scene loads (it hosts
// the opening and the spin); a later copy hands it its scene's labels and goes. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "Scripts/ViewModel/TableRound.h"
#include "Scripts/ViewModel/ViewModel.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace Managers {

enum class GameState { PREGAME = 0, RUNNING = 1, PAUSED = 2, REWARD = 3 };
const char* state_name(GameState s);

class GameManager : public engine::Component {
 public:
  static inline engine::Weak<GameManager> Instance;

  ViewModel::CharacterTable* characterTable = nullptr;
  ViewModel::CharacterMoney* charMoney = nullptr;
  std::string URL_PATH;
  const std::string& UrlDataPath() const { return URL_PATH; }
  GameState _currentGameState = GameState::PREGAME;
  engine::Weak<engine::Text> BalanceTxt;
  int balance = 0;
  std::vector<engine::Weak<engine::Text>> LastFive;
  engine::Weak<engine::Text> Winner;
  int BetValue = 0;
  engine::Weak<engine::Text> PlacedBetsTxt;
  int click = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Resume: a live table runs on; a closed one is opened only by the start and the reward's return.
  void ToggleGame() { UpdateState(GameState::RUNNING); }
  void TogglePauseGame() { UpdateState(GameState::PAUSED); }
  bool ToggleRewardSystem() { return UpdateState(GameState::REWARD); }
  // False when the table's round refuses the change (it logs why).
  bool UpdateState(GameState state);
  void OnGameClosed() { CloseTable(ViewModel::TablePhase::Closed); }
  // Back from the reward scene: "Game" is loaded and the table opens after `delay`, once.
  bool ReturnToTable(engine::Seconds delay);
  void LoadScene(const std::string& levelName);
  void TakeMoney();
  void BetsPlaced(int x);
  void SetPlacedBets(int x);  // BetValue and its label together
  static void ShowAndroidToastMessage(const std::string& message);
  // Leaves the table for the lobby: the table is saved first and the manager goes with it.
  void ExitToLobby();

 private:
  engine::Routine StartUp();
  void OpenTable(engine::Seconds delay);
  engine::Routine Opening(engine::Seconds delay);
  engine::Routine OnGameOpened();
  bool CloseTable(ViewModel::TablePhase to);
  void ShowSavedMoney();
  engine::Routine ClearClick();
  void adopt_labels(const GameManager& other);
};

}  // namespace Managers
