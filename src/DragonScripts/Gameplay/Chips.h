// The chips every seat shares: making a chip, its flight onto a spot, the player's own chips
// on both tap paths, other players' and the bots' chips, and the end-of-round sweep.
// Scene components of "DragonScene"; main thread only.
#pragma once
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "DragonScripts/Dragon.Utility/Utility.h"
#include "Shared/BetSpots.h"
#include "Shared/Chip.h"
#include "Shared/ChipDate.h"
#include "Shared/Spot.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "engine/weak.h"

// On each of the three spot objects: which spot it is.
class BettingSpot : public engine::Component {
 public:
  Shared::Spot spotType = Shared::Spot::left;
};

namespace Dragon::Gameplay {

class BetManager;

class ChipSpawner : public engine::Component {
 public:
  static inline engine::Weak<ChipSpawner> Instance;
  // Templates for 10, 50, 100, 500, 1000 and 5000, in this order.
  std::vector<std::pair<Shared::Chip, engine::Prefab>> chips;
  std::vector<engine::Weak<engine::GameObject>> spawnPostions;  // 0: the player and other players
  engine::Weak<engine::GameObject> chipHolder;
  std::map<std::int32_t, engine::Prefab> chipContainer;
  int chipOrderInLayer = 10;

  void Awake() override { Instance = this; }
  void Start() override;
  // A copy of the value's template in the container, at the spawn point; none (logged)
  // for a spawn point that does not exist. A chip with no template of its own takes the
  // template of the nearest lower value, so every real chip shows.
  engine::GameObject* Spawn(int spawnPoint, std::int32_t chip, engine::GameObject* container);
  bool HasTemplate(std::int32_t chip) const { return chipContainer.contains(chip); }
};

class ChipController : public engine::Component {
 public:
  static inline engine::Weak<ChipController> Instance;

  engine::Ease easeType = engine::Ease::OutQuad;
  engine::Weak<engine::GameObject> chipSecondLastSpot;  // where the losing spots' chips go
  engine::Weak<engine::GameObject> chipLastSpot;        // where the winning spot's chips go
  engine::Weak<engine::GameObject> leftParent, rightParent, middleParent;
  engine::Weak<engine::GameObject> LeftChipPos, RightChipPos, MiddleChipPos;
  engine::Seconds chipMoveTime{0.5};  // a sweep flight
  std::function<void(engine::GameObject*, engine::Vec3)> OnUserInput;
  std::function<void(engine::Vec3, Shared::Chip, int, Shared::Spot)> OnServerResponse;
  std::map<Shared::Spot, engine::Weak<engine::GameObject>> chipHolder;
  bool isTimeUp = true;
  engine::Weak<BetManager> betManager;
  Shared::BetSpots betSpots;  // what the chip recorder adds to
  engine::Seconds chipMovetime{0.25};  // a placement flight
  engine::Seconds waitTime{0.85};      // from a sweep flight's start to the chip's removal
  // How far Dragon chips scatter around their landing point, in canvas units.
  float scatter = 0.5f;
  // How long an own chip waits for the server's answer before it is given back.
  engine::Seconds answerTime{3.0};

  void Awake() override { Instance = this; }
  void Start() override;

  void CreateChip(engine::GameObject* hit, engine::Vec3 point);
  void CreatePlayerChip(Shared::ChipDate d);
  // Another player's chip, or the server's answer to this player's own.
  void OnOtherPlayerMove(const std::string& payload);
  void CreateChipForOtherPlayers(engine::Vec3 position, Shared::Chip chip, int spawnPoint, Shared::Spot spot);
  void CreateBotsChips(Shared::ChipDate d);
  void DestroyChips(Shared::Spot winner);
  void TakeChipsBack(Shared::Spot winner) { DestroyChips(winner); }
  engine::GameObject* GetChipParent(Shared::Spot spot) const;
  void MoveChip(engine::GameObject* chip, engine::Vec3 target);
  void MoveChips(engine::GameObject* chip, engine::GameObject* destination);
  // The chip recorder: one entry of the current chip with a spawn number from 1 to 5.
  void AddData(Shared::Spot spot, engine::Vec3 target);

  // Where a chip on the spot lands: Tie and Tiger on their point, Dragon scattered.
  engine::Vec3 LandingTarget(Shared::Spot spot) const;
  engine::Vec3 BotLandingTarget(Shared::Spot spot) const;

 private:
  // Places, debits and announces one own chip; false when it is not taken.
  bool SendOwnChip(Shared::Spot spot, Shared::Chip chip, engine::Vec3 target);
  void OnChipAnswer(const Utility::ChipAnswer& answer);
  // The answer to the oldest chip given back after the wait: taken while betting is open,
  // it goes back on the table.
  void OnLateAnswer(bool taken);
  engine::Routine AwaitAnswer();
  // Every unanswered chip given back: off the balance's debit, the spots' totals and the table.
  void GiveBackAll();
  void TakeOff(Shared::Spot spot, double amount, engine::GameObject* picture);
  engine::Routine Sweep(Shared::Spot winner);
  engine::GameObject* Place(int spawnPoint, std::int32_t chip, Shared::Spot spot, engine::Vec3 target);

  // The pictures of the own chips waiting for their answers, oldest first, and the wait
  // for the oldest one's.
  std::deque<engine::Weak<engine::GameObject>> unanswered_;
  engine::RoutineId answerWait_ = 0;
};

}  // namespace Dragon::Gameplay
