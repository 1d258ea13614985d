#include "Scripts/Components/Round.h"

#include <string>

#include "Common/TableRoulette/GameManager.h"
#include "Scripts/Assets.h"
#include "Scripts/Commands/Commands.h"
#include "Scripts/Components/Displays.h"
#include "Scripts/Infrastructure/Gateways.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace Scripts {

void RouletteTimer::Timer(int countDown) {
  if (running_) return;  // the running countdown goes on; never two at once
  if (!chartacterTable) chartacterTable = &assets().table;
  if (!gameRoullete) gameRoullete = &assets().roullete;
  running_ = true;
  StartCoroutine(Run(countDown));
}

engine::Routine RouletteTimer::Run(int countDown) {
  for (;;) {
    if (countDown <= 0) {
      running_ = false;
      co_return;
    }
    if (auto* t = TimerTxt.get()) t->set_text(std::to_string(countDown));
    co_await engine::wait_realtime(engine::Seconds(1));
    countDown -= 1;
    if (auto* t = TimerTxt.get()) t->set_text(std::to_string(countDown));
    if (countDown <= 0) {
      auto cmd = Commands::GameCmdFactory::PlayTurn(*chartacterTable, *gameRoullete);
      cmd->Execute();
      if (auto* gm = Managers::GameManager::Instance.get()) gm->SetPlacedBets(0);
      if (!static_cast<Commands::PlayTurnCmd*>(cmd.get())->started() && !Commands::PlayTurnCmd::spinning()) {
        // Nothing on the table: the next round's betting starts at once instead of standing at 0.
        countDown = kRoundSeconds;
        continue;
      }
      running_ = false;
      co_return;
    }
    if (countDown <= 10)
      if (auto* anim = Commands::AnimationScript::instance.get()) anim->_hideRoulette = false;
  }
}

void dummyscript::Update() {
  gameObject()->rect().euler.z += static_cast<float>(20 * engine::Time::deltaTime);
}

}  // namespace Scripts

namespace Components {

void MagnetDestroyerDisplay::Start() {
  if (!characterTable) characterTable = &Scripts::assets().table;
  if (auto* m = magnetDestroyer.get()) m->SetActive(false);
  sub_ = characterTable->OnRound.subscribe([this](bool r) { MagnetDestroyer(r); });
}

void MagnetDestroyerDisplay::MagnetDestroyer(bool isRound) {
  if (isRound) return;
  Commands::GameCmdFactory::ResetTableTurn(this, *characterTable, 10)->Execute();
  // An empty table after a spin has nothing to sweep: betting opens again at once.
  if (characterTable->currentTableCount <= 0 && !sweeping) {
    characterTable->currentTableActive = true;
    if (auto* timer = Scripts::RouletteTimer::instance.get()) timer->Timer(Scripts::RouletteTimer::kRoundSeconds);
    if (auto* anim = Commands::AnimationScript::instance.get()) anim->_startShift_Pos = true;
  }
}

void MagnetDestroyerInput::OnTriggerEnter2D(engine::GameObject* other) {
  if (other && other->CompareTag("Chip")) engine::world().destroy(other);
}

void GamePlayInput::OnClick() {
  if (auto* gm = Managers::GameManager::Instance.get()) gm->SetPlacedBets(0);
}

engine::Routine Player::CreatePlayer(ViewModel::CharacterTable& table, std::string tableName, std::string playerPath) {
  table.tableName = std::move(tableName);
  auto& prefs = engine::Preferences::instance();
  // A record from an earlier run keeps its money and chips: the load on opening reads it.
  if (!engine::file_exists(playerPath)) {
    table.characterMoney->characterMoney = 10000;
    table.OnSaveGame.push(true);
  } else {
    engine::log_info("table roulette: the player record of an earlier run is kept");
  }
  prefs.set_string("LastRewardOpen", std::to_string(ViewModel::now_ticks()));
  prefs.set_float("SecondsToWaitReward", 120.0f);
  co_await engine::next_frame();
}

void PlayerSaveInput::Start() {
  if (!characterTable) characterTable = &Scripts::assets().table;
  subs_ += characterTable->OnSaveGame.subscribe([this](bool v) { SaveRound(v); });
  subs_ += characterTable->OnLoadGame.subscribe([this](bool v) { LoadRound(v); });
}

void PlayerSaveInput::SaveRound(bool value) {
  if (value) Commands::CharacterCmdFactory::SavePlayer(*characterTable)->Execute();
}

void PlayerSaveInput::LoadRound(bool) { Commands::CharacterCmdFactory::LoadPlayer(*characterTable)->Execute(); }

void GameMusicInput::OnClick() {
  if (!gameSound) gameSound = &Scripts::assets().sound;
  Commands::GameCmdFactory::MusicTurn(*gameSound, !gameSound->isMusicOn.value())->Execute();
}

void GameMusicImageDisplay::Start() {
  if (!gameSound) gameSound = &Scripts::assets().sound;
  sub_ = gameSound->isMusicOn.subscribe([this](bool on) {
    if (auto* img = imageDisplay.get()) img->set_sprite(imageOnOff[on ? 0 : 1]);
  });
}

}  // namespace Components
