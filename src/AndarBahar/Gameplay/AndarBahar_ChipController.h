// The chips on the Andar Bahar table: a tap on a spot becomes a stake and a chip that flies
// from its button; the bots' throws fly from their seats; every landed chip is recorded for
// the bots to replay; cancel and the result sweep them away. Scene component; main thread.
#pragma once
#include <array>
#include <vector>

#include "AndarBahar/Utility/AndarBahar_Records.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/signal.h"
#include "engine/tween.h"
#include "engine/weak.h"

namespace AndarBahar::UI {
class AndarBahar_UiHandler;
}

namespace AndarBahar::Gameplay {

class AndarBahar_Timer;
class AndarBahar_Spawner;

class AndarBahar_ChipController : public engine::Component {
 public:
  static inline engine::Weak<AndarBahar_ChipController> Instance;

  engine::Weak<UI::AndarBahar_UiHandler> uiHandler;
  engine::Weak<AndarBahar_Timer> timer;
  engine::Weak<AndarBahar_Spawner> chipSpawner;
  engine::Signal<engine::GameObject*, engine::Vec3> OnUserInput;
  Utility::AndarBhar_AiBot_Data* AndarBhar_Ai = nullptr;  // the scene's recorded throws
  // Landing point and parent of each spot's chips, by spot value.
  std::array<engine::Weak<engine::GameObject>, Utility::kSpotCount> Card_Parent;
  engine::Seconds chipMovetime{0.3};
  engine::Seconds speed{0.2};
  float sweepStep = 48;  // canvas units a swept chip moves per frame
  engine::Ease easeType = engine::Ease::OutQuad;
  engine::Weak<engine::GameObject> chipDistroyerSpot;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void AddUserBet(engine::GameObject* spotObject, engine::Vec3 point);
  void CreateChip(engine::Vec3 target, Shared::Chip chip, Utility::Spots spot, int spawnIndex);
  engine::GameObject* GetChipParent(Utility::Spots spot) const;
  void DestroyChips();
  // Sweeps only the player's own chips (a repeat replaces them).
  void DestroyPlayerChips();
  static int SpawnIndexOf(Shared::Chip chip);
  std::size_t ChipCount() const { return chips.size(); }
  bool TimeIsUp() const { return isTimeUp; }

 private:
  engine::Routine Sweep(engine::Weak<engine::GameObject> chip);
  engine::Routine Fly(engine::Weak<engine::GameObject> chip, engine::Vec3 target);
  bool isTimeUp = false;
  std::vector<engine::Weak<engine::GameObject>> chips;
  std::vector<engine::Weak<engine::GameObject>> playerChips_;
  engine::Signal<>::Id upId_ = 0, startId_ = 0;
};

// One per betting spot: a press on its collider becomes the chip controller's input.
class AndarBahar_InputHandler : public engine::Component, public engine::MouseHandler {
 public:
  Utility::Spots spot = Utility::Spots::A;
  std::vector<engine::Weak<engine::GameObject>> cards;  // the spot cards that zoom
  int number = 0;                                       // this spot's index in cards
  engine::Weak<AndarBahar_ChipController> chipController;

  void OnMouseDown() override;
};

// Makes chip objects from the eight templates at a spawn point, each drawn above the last.
class AndarBahar_Spawner : public engine::Component {
 public:
  std::array<engine::Prefab, 8> chips;  // 10, 25, 50, 100, 500, 1000, 5000, 10000
  std::vector<engine::Weak<engine::GameObject>> spawnPostions;
  int chipOrderInLayer = 10;

  void Start() override;
  engine::GameObject* Spawn(int spawnIndex, Shared::Chip chip, engine::GameObject* parent);

 private:
  std::vector<std::pair<Shared::Chip, engine::Prefab*>> chipContainer;
};

}  // namespace AndarBahar::Gameplay
