// Betting input: the chip selector and the two tap paths onto the three spots (the scene
// carries one of them). Scene components of "DragonScene"; main thread only.
#pragma once
#include <vector>

#include "Shared/Spot.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/weak.h"

class PlayAreaScript : public engine::Component {
 public:
  static inline engine::Weak<PlayAreaScript> Instance;
  bool isTimeUp = true;
  std::vector<engine::Weak<engine::GameObject>> chipimg;  // one highlight per chip button

  void Awake() override { Instance = this; }
  void Start() override;

  void BetValueSelect(int value);
  void ChipImgSelect(int index);
  void DragonBet(engine::Vec3 point) { Bet(Shared::Spot::left, point); }
  void TieBet(engine::Vec3 point) { Bet(Shared::Spot::middle, point); }
  void TigerBet(engine::Vec3 point) { Bet(Shared::Spot::right, point); }

 private:
  void Bet(Shared::Spot spot, engine::Vec3 point);
};

// The second tap path: on its spot's collider, a press places the selected chip.
class InputHandler : public engine::Component, public engine::MouseHandler {
 public:
  Shared::Spot spot = Shared::Spot::left;
  int bettingPlaceLM = 0;
  engine::Weak<engine::GameObject> camera;  // canvas points are table points

  void OnMouseDown() override;
  void Update() override {}
  void OnClick(engine::Vec3 point);
};

namespace Dragon::Gameplay {

// The first tap path: every press of the pointer is tested against the table's colliders.
class InputManager : public engine::Component {
 public:
  engine::Weak<engine::GameObject> camera;
  bool isTimeUp = false;
  int bettingPlaceLM = 0;

  void Update() override;
};

}  // namespace Dragon::Gameplay
