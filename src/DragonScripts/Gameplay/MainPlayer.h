// The seats' win labels and shakes, and the player's own seat: the shake on each bet, the
// win label, the second tap path's chip routine. Scene components of "DragonScene"; main
// thread only.
#pragma once
#include <string>

#include "Shared/Chip.h"
#include "Shared/ChipDate.h"
#include "Shared/Spot.h"
#include "engine/component.h"
#include "engine/tween.h"
#include "engine/weak.h"

namespace Dragon::Gameplay {

// The label shows "+amount" in green, or "-magnitude" in red for a loss, as a whole figure.
void SetWinText(engine::GameObject* label, double amount);
// Moves the label each frame towards `to` at `speed` canvas units per second (z kept 0)
// until it is within 0.01; it may go with its scene at any frame.
engine::Routine FlyTowards(engine::Weak<engine::GameObject> label, engine::Vec3 to, float speed);
// A seat's win label: shown at `from` with the amount, flown to `to`, then put back at
// `from`, hidden unless the seat keeps showing its last win.
engine::Routine PlayWinLabel(engine::Weak<engine::GameObject> label, engine::Vec3 from, engine::Vec3 to, float speed,
                             double amount, bool keep_shown);
// The seat moves by +offset in x, then by -offset, at `speed` units per second.
engine::Routine Shake(engine::Weak<engine::GameObject> seat, float offset, float speed);

}  // namespace Dragon::Gameplay

namespace Dragon::player {

class MainPlayer : public engine::Component {
 public:
  static inline engine::Weak<MainPlayer> Instance;

  float shakeOffset = 0.25f;
  float shakeSpeed = 5;
  engine::Weak<engine::GameObject> Finaltra;
  engine::Vec3 intialPos, finalPos;
  float animationTime = 1;
  engine::Weak<engine::GameObject> winCanvas;
  engine::Ease easeType = engine::Ease::Linear;
  float speed = 1;
  double totalBet = 0;

  void Awake() override { Instance = this; }
  void Start() override;

  void AddBet(int index, Shared::Chip chip, Shared::Spot spot, engine::Vec3 point);
  void WinAnimation(double amount);
  void winner(double amount) { WinAnimation(amount); }
  void wait();

 private:
  engine::Routine PlaceChip(Shared::ChipDate d);
  engine::Routine ClearChildren();
  engine::RoutineId label_ = 0;
};

}  // namespace Dragon::player
