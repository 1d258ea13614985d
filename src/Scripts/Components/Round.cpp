/*
 * Runs the betting countdown and turns clicks, triggers and table notifications into commands. The
 * countdown plays the turn at 0, then looks at the round's phase to decide whether to count again
 * or stop. Components that need the table or the sound take them from the shared assets when no
 * pointer was set, so they work on the same state as the betting table. Subscriptions made in
 * Start last until OnDestroy disposes of them.
 */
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

// One pass of the loop is one second: from 20 it shows 20, waits, shows 19, and so on until the
// pass that shows 0 plays the turn. A start value of 0 or less ends at once without a turn. Both
// exits clear running_, or Timer would refuse every later countdown.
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
      Commands::GameCmdFactory::PlayTurn(*chartacterTable, *gameRoullete)->Execute();
      if (auto* gm = Managers::GameManager::Instance.get()) gm->SetPlacedBets(0);
      // The phase is read after the command has run, so a spin started by this very turn ends the
      // countdown.
      if (assets().round.phase() != ViewModel::TablePhase::Spinning) {
        // No spin (nothing on the table): the 0 shows for its second, then the next count.
        co_await engine::wait_realtime(engine::Seconds(1));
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
}

void MagnetDestroyerInput::OnTriggerEnter2D(engine::GameObject* other) {
  // Destroying the object is enough: ChipGame::OnDestroy reports a placed chip to the table, which
  // then updates its own lists.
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
    // Written straight away: the round refuses saves of a table that is not open.
    Commands::CharacterCmdFactory::SavePlayer(table)->Execute();
  } else {
    engine::log_info("table roulette: the player record of an earlier run is kept");
  }
  // Both branches come through here, so the stored reward time becomes now even when the record
  // was kept.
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
  // A false notification stops before ask, so the round is not questioned about a save that was
  // not requested.
  if (value && Scripts::assets().round.ask(ViewModel::TableInput::Save))
    Commands::CharacterCmdFactory::SavePlayer(*characterTable)->Execute();
}

// The flag is ignored: true and false both load.
void PlayerSaveInput::LoadRound(bool) { Commands::CharacterCmdFactory::LoadPlayer(*characterTable)->Execute(); }

void GameMusicInput::OnClick() {
  if (!gameSound) gameSound = &Scripts::assets().sound;
  Commands::GameCmdFactory::MusicTurn(*gameSound, !gameSound->isMusicOn.value())->Execute();
}

void GameMusicImageDisplay::Start() {
  if (!gameSound) gameSound = &Scripts::assets().sound;
  sub_ = gameSound->isMusicOn.subscribe([this](bool on) {
    // Index 0 holds the sprite for music on, index 1 the one for music off.
    if (auto* img = imageDisplay.get()) img->set_sprite(imageOnOff[on ? 0 : 1]);
  });
}

}  // namespace Components
