#include "Common/TableRoulette/GameManager.h"

#include <charconv>
#include <filesystem>
#include <string>

#include "Scripts/Assets.h"
#include "Scripts/Components/Round.h"
#include "Scripts/Infrastructure/Gateways.h"
#include "engine/data_folder.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace Managers {

const char* state_name(GameState s) {
  switch (s) {
    case GameState::PREGAME: return "PREGAME";
    case GameState::RUNNING: return "RUNNING";
    case GameState::PAUSED: return "PAUSED";
    case GameState::REWARD: return "REWARD";
  }
  return "?";
}

void GameManager::Awake() {
  if (GameManager* other = Instance.get(); other && other != this) {
    // The surviving manager shows this scene's labels from now on.
    other->adopt_labels(*this);
    engine::world().destroy(gameObject());
    return;
  }
  if (!characterTable) characterTable = &Scripts::assets().table;
  if (!charMoney) charMoney = &Scripts::assets().money;
  if (!gameObject()->parent()) engine::world().keep_across_loads(gameObject());
  Instance = this;
}

void GameManager::adopt_labels(const GameManager& other) {
  BalanceTxt = other.BalanceTxt;
  LastFive = other.LastFive;
  Winner = other.Winner;
  PlacedBetsTxt = other.PlacedBetsTxt;
  if (auto* t = BalanceTxt.get()) t->set_text(std::to_string(balance));
  SetPlacedBets(BetValue);
}

void GameManager::Start() {
  if (Instance.get() != this) return;
  StartCoroutine(StartUp());
}

engine::Routine GameManager::StartUp() {
  URL_PATH = (engine::data_folder() / "Saves").string() + "/";
  auto& prefs = engine::Preferences::instance();
  const int stored = prefs.get_int("Balance", 10000);
  balance = stored;
  if (auto* t = BalanceTxt.get()) t->set_text(std::to_string(balance));
  prefs.set_int("Balance", stored);
  // The money shows the player's record from the first frame, not a default until the opening.
  if (engine::file_exists(Infrastructure::SaveRoundGateway::file_path().string())) ShowSavedMoney();
  else charMoney->characterMoney = 10000;
  co_await engine::next_frame();  // every component of the table scene has started by now
  engine::log_info("Directory: " + URL_PATH);
  std::error_code ec;
  std::filesystem::create_directories(URL_PATH, ec);
  if (ec) engine::log_error("table roulette: cannot create " + URL_PATH + ": " + ec.message());
  co_await Components::Player::CreatePlayer(*characterTable, "Kenzo318", URL_PATH + "player");
  if (Scripts::assets().round.ask(ViewModel::TableInput::Open)) OpenTable(engine::Seconds(0));
}

void GameManager::ShowSavedMoney() {
  auto gw = std::make_shared<Infrastructure::SaveRoundGateway>(this);
  auto* money = charMoney;
  gw->RoundSequentialLoad().then([gw, money] { money->characterMoney = gw->roundData().playerMoney; }).subscribe();
}

bool GameManager::UpdateState(GameState state) {
  auto& round = Scripts::assets().round;
  switch (state) {
    case GameState::RUNNING:
      if (!round.ask(ViewModel::TableInput::Resume)) return false;
      engine::Time::timeScale = 1;
      break;
    case GameState::PAUSED:
      if (!round.ask(ViewModel::TableInput::Pause)) return false;
      engine::Time::timeScale = 0;
      break;
    case GameState::REWARD:
      if (!CloseTable(ViewModel::TablePhase::Reward)) return false;
      engine::Time::timeScale = 1;
      break;
    case GameState::PREGAME:
      break;
  }
  _currentGameState = state;
  engine::log_info(std::string("[GameManager] Current state game is now ") + state_name(state));
  return true;
}

void GameManager::OpenTable(engine::Seconds delay) {
  // The round holds the opening, so a close before its end stops it.
  Scripts::assets().round.own_routine(this, StartCoroutine(Opening(delay)));
}

bool GameManager::ReturnToTable(engine::Seconds delay) {
  if (!Scripts::assets().round.ask(ViewModel::TableInput::ReturnFromReward)) return false;
  engine::world().load_scene("Game");
  OpenTable(delay);
  return true;
}

engine::Routine GameManager::Opening(engine::Seconds delay) {
  Scripts::assets().round.begin_opening();
  ShowSavedMoney();
  if (delay.count() > 0) co_await engine::wait_realtime(delay);
  co_await OnGameOpened();
  engine::Time::timeScale = 1;
  _currentGameState = GameState::RUNNING;
  engine::log_info(std::string("[GameManager] Current state game is now ") + state_name(GameState::RUNNING));
}

engine::Routine GameManager::OnGameOpened() {
  co_await engine::wait_realtime(engine::Seconds(1));
  auto& t = *characterTable;
  t.currentTableCount = 0;
  t.currentTable.clear();
  t.currentNumbers.clear();
  t.currentTableInGame.clear();
  t.lastNumber = 0;
  t.lastTable.clear();
  co_await engine::wait_realtime(engine::Seconds(2));
  Scripts::assets().round.open_betting();
  t.currentChipSelected = t.find_chip(ViewModel::KeyFicha::Chip1);
  // The record's chips come back in the step that opens betting: no tap lands in between.
  t.OnLoadGame.push(true);
  co_await engine::next_frame();
}

bool GameManager::CloseTable(ViewModel::TablePhase to) {
  auto& round = Scripts::assets().round;
  if (!round.ask(to == ViewModel::TablePhase::Reward ? ViewModel::TableInput::Reward : ViewModel::TableInput::Close))
    return false;
  // The opening or the spin goes with the table; a round in play is settled by its result first.
  round.stop_routine();
  const bool wheel_turning = round.phase() == ViewModel::TablePhase::Spinning;
  if (round.in_play()) {
    const ViewModel::RoundSettlement s = round.settle();
    if (wheel_turning) balance = ViewModel::add_points(balance, s.result());  // the round's end adds it otherwise
  }
  engine::log_info("Game have been closed! Files was saved!");
  characterTable->OnSaveGame.push(true);
  characterTable->OnResetGame.push(true);
  characterTable->currentNumbers.clear();
  characterTable->currentTableInGame.clear();
  round.close(to);
  return true;
}

void GameManager::OnApplicationPause(bool paused) {
  // Only the save: the chips stay on the table, so coming back finds the round as it was,
  // and a process ended in the background finds them in the file.
  if (paused) characterTable->OnSaveGame.push(true);
}

void GameManager::OnApplicationQuit() { characterTable->OnSaveGame.push(true); }

void GameManager::ExitToLobby() {
  // A second tap finds the table closed: nothing is saved over the first save.
  if (!CloseTable(ViewModel::TablePhase::Closed)) return;
  engine::Time::timeScale = 1;  // a table paused before it was left does not freeze the lobby
  engine::world().load_scene("MainScene");
  engine::world().destroy(gameObject());
}

void GameManager::LoadScene(const std::string& levelName) { engine::world().load_scene(levelName); }

void GameManager::TakeMoney() {
  if (auto* t = BalanceTxt.get()) t->set_text(std::to_string(balance));
}

void GameManager::BetsPlaced(int x) { SetPlacedBets(ViewModel::add_points(BetValue, x)); }

void GameManager::SetPlacedBets(int x) {
  BetValue = x < 0 ? 0 : x;
  if (auto* t = PlacedBetsTxt.get()) t->set_text(std::to_string(BetValue));
}

void GameManager::ShowAndroidToastMessage(const std::string& message) { engine::platform().toast(message); }

engine::Routine GameManager::ClearClick() {
  co_await engine::wait(engine::Seconds(0.5));
  click = 0;
}

void GameManager::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
    click += 1;
    ShowAndroidToastMessage("Press again to exit");
    engine::log_info("Prss again to exit");
    StartCoroutine(ClearClick());
    if (click > 1) engine::platform().request_quit();
  }
  if (auto* t = PlacedBetsTxt.get()) {
    int shown = 0;
    const std::string& s = t->text();
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), shown);
    if (ec != std::errc() || p != s.data() + s.size() || shown <= 0)
      if (s != "0") t->set_text("0");
  }
}

void GameManager::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

}  // namespace Managers
