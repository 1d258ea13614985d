// The start-up splash of the scene "Login": a ring that fills in 1 s, then either the
// automatic login with the remembered id or the login panel. Owned by its scene object;
// main thread only.
#pragma once
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/ui.h"

class SplashScreenScript : public engine::Component {
 public:
  engine::GameObject* SplashScreen = nullptr;
  engine::Image* RingFillImg = nullptr;

  void Start() override;

 private:
  engine::Routine Run();
};
