// Press-and-hold betting on one table spot: a chip at the press, then faster and faster
// while held. Scene component on each spot of "New_RouletteGame"; main thread only.
#pragma once
#include "engine/component.h"
#include "engine/input.h"
#include "engine/weak.h"

namespace Roulette::Gameplay {

class button : public engine::Component, public engine::PointerHandler {
 public:
  engine::Weak<engine::GameObject> current;  // the spot it serves
  bool isContinuousBetting = false;

  void OnPointerDown(const engine::PointerEventData&) override;
  void OnPointerUp(const engine::PointerEventData&) override;
  void OnDisable() override { isContinuousBetting = false; }

 private:
  engine::Routine Hold();
  engine::RoutineId routine_ = 0;
};

}  // namespace Roulette::Gameplay
