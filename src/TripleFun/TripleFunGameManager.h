// Leaving the Triple Chance room: the close button and the back key (a second press within
// 0.5 s quits the app). One component in "TripleFun2"; main thread only.
#pragma once
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/weak.h"

namespace TripleChance::GamePlay {

class TripleFunScreen;

class TripleFunGameManager : public engine::Component {
 public:
  static inline engine::Weak<TripleFunGameManager> instance;
  int click = 0;  // back-key presses in the last 0.5 s
  engine::Weak<TripleFunScreen> screen;  // set by the scene

  void Start() override;
  void Update() override;
  // Keeps the round's bets, then leaves for the lobby through the room's echo.
  void close();

 private:
  engine::Routine ClickTime();
};

}  // namespace TripleChance::GamePlay
