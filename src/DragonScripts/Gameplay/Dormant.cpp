/*
 * Turns player payloads into changes to the table's player map and carries two small picture
 * effects. PlayerManager parses the text and PlayersProfile keeps one record per player id. The
 * manager reaches the profile through a weak instance pointer, so with no profile, or with text
 * that does not parse, nothing changes. StartGame runs the join before it emits its signal, so
 * listeners are called after the seating.
 */
#include "DragonScripts/Gameplay/Dormant.h"

#include "DragonScripts/Dragon.Utility/Utility.h"
#include "DragonScripts/Gameplay/Records.h"
#include "engine/log.h"

namespace Dragon::Gameplay {

bool PlayersProfile::AddPlayer(const Shared::Player& player) {
  // emplace leaves the stored record untouched when the id is taken, so a second join cannot
  // overwrite the first.
  if (!players.emplace(player.playerId, player).second) {
    engine::log_error("player " + player.playerId + " is already at the table");
    return false;
  }
  return true;
}

const Shared::Player* PlayersProfile::GetPlayer(const std::string& id) const {
  auto it = players.find(id);
  // The pointer leads into the map itself and is good only until that player is erased or the map
  // cleared.
  if (it != players.end()) return &it->second;
  engine::log_error("player " + id + " is not at the table");
  return nullptr;
}

void PlayerManager::AddPlayer(const std::string& payload) {
  const auto player = Utility::Utility::GetObjectOfType<Shared::Player>(payload);
  auto* profiles_ = PlayersProfile::instance.get();
  if (player && profiles_) profiles_->AddPlayer(*player);
}

void PlayerManager::RemovePlayer(const std::string& payload) {
  const auto id = Utility::Utility::GetObjectOfType<PlayerId>(payload);
  auto* profiles_ = PlayersProfile::instance.get();
  if (id && profiles_) profiles_->RemovePlayer(id->playerId);
}

void PlayerManager::JoinGame(const std::string& payload) {
  const auto list = Utility::Utility::GetObjectOfType<std::vector<Shared::Player>>(payload);
  auto* profiles_ = PlayersProfile::instance.get();
  if (!list || !profiles_) return;
  // The list position doubles as the seat index: with eight players, all eight enter the map, 0 to
  // 5 mark seats and the last two are logged. Players added before a duplicate stay.
  for (std::size_t i = 0; i < list->size(); ++i) {
    if (!profiles_->AddPlayer((*list)[i])) return;  // a player seated twice ends the join
    if (i < occupiedSpotIndex.size()) occupiedSpotIndex[i] = 1;
    else engine::log_info("player Limit exceeded");
  }
}

void StartGame::RegisterDataPlayers(const std::string& payload) {
  if (auto* manager = PlayerManager::Instance.get()) manager->JoinGame(payload);
  // Emitted even when the join stopped early or no manager exists.
  if (!OnGameStart.empty()) OnGameStart.emit();
}

void JarAnimation::Start() { skeletonAnimation = gameObject()->GetComponent<engine::SkeletonAnimation>(); }

void JarAnimation::PlayAnimation(int index) {
  (void)index;
  if (auto* skeleton = skeletonAnimation.get()) skeleton->SetAnimation(0, anim2_6, false);
}

void ChipModel::MoveChipto(engine::Vec3 target) const {
  if (auto* c = chip.get()) engine::tween::move(c, target, moveTime).ease(easeType);
}

}  // namespace Dragon::Gameplay
