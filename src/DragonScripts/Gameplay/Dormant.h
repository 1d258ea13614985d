// Table pieces that no live path reaches: the joined players' seat bookkeeping, the
// game-start notice, the jar animation, an empty table component and a chip-flight record.
// A scene may carry them. Main thread only.
#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "Shared/Chip.h"
#include "Shared/Player.h"
#include "engine/animation.h"
#include "engine/component.h"
#include "engine/signal.h"
#include "engine/tween.h"
#include "engine/weak.h"

class Bets : public engine::Component {};

namespace Dragon::Gameplay {

class PlayersProfile : public engine::Component {
 public:
  static inline engine::Weak<PlayersProfile> instance;
  std::map<std::string, Shared::Player> players;

  void Awake() override { instance = this; }
  // False (logged) for an id that is already there.
  bool AddPlayer(const Shared::Player& player);
  void RemovePlayer(const std::string& id) { players.erase(id); }
  void ClearPlayer() { players.clear(); }
  // None (logged) for an id that is not there.
  const Shared::Player* GetPlayer(const std::string& id) const;
};

class PlayerManager : public engine::Component {
 public:
  static inline engine::Weak<PlayerManager> Instance;
  std::vector<std::string> profiles;
  std::array<int, 6> occupiedSpotIndex{};  // 1 marks a taken seat

  void Awake() override { Instance = this; }
  void AddPlayer(const std::string& payload);
  void RemovePlayer(const std::string& payload);
  void JoinGame(const std::string& payload);
};

class StartGame : public engine::Component {
 public:
  engine::Signal<> OnGameStart;
  void RegisterDataPlayers(const std::string& payload);
};

// Plays its skeletal animation anim2_6 once on the first track.
class JarAnimation : public engine::Component {
 public:
  std::string anim2_6 = "anim2_6", anim2_5 = "anim2_5";
  engine::Weak<engine::SkeletonAnimation> skeletonAnimation;

  void Start() override;
  void PlayAnimation(int index);
};

struct ChipModel {
  engine::Weak<engine::GameObject> chip;
  engine::Seconds moveTime;
  engine::Ease easeType;
  Shared::Chip chipNo;
  int spwanNo;

  ChipModel(engine::GameObject* c, engine::Seconds time, engine::Ease ease, Shared::Chip no, int spawn)
      : chip(c), moveTime(time), easeType(ease), chipNo(no), spwanNo(spawn) {}
  void MoveChipto(engine::Vec3 target) const;
};

}  // namespace Dragon::Gameplay
