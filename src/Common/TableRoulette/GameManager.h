// The table roulette's game manager: starts the module, creates the player, drives the four
// game states, saves on pause and quit, and guards the back key. One instance survives scene
// loads (it hosts the spin routine); a later copy hands it its scene's labels and goes.
// Main thread only.
#pragma once
#include <string>
#include <vector>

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

  void ToggleGame() { UpdateState(GameState::RUNNING); }
  void TogglePauseGame() { UpdateState(GameState::PAUSED); }
  void ToggleRewardSystem() { UpdateState(GameState::REWARD); }
  void UpdateState(GameState state);
  void OnGameClosed();
  void LoadScene(const std::string& levelName);
  void TakeMoney();
  void BetsPlaced(int x);
  void SetPlacedBets(int x);  // BetValue and its label together
  static void ShowAndroidToastMessage(const std::string& message);
  // Leaves the table for the lobby: the table is saved first and the manager goes with it.
  void ExitToLobby();
  bool opening() const { return opening_; }

 private:
  engine::Routine StartUp();
  engine::Routine Run(GameState state);
  engine::Routine OnGameOpened();
  engine::Routine ClearClick();
  void adopt_labels(const GameManager& other);
  bool opening_ = false;
};

}  // namespace Managers
