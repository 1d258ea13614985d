// The app shell of the scenes that hold it: loads the local profile, reloads the scene when
// the app comes back from a pause, and guards the back key against an accidental quit.
// Scene component; main thread.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/component.h"
#include "engine/routine.h"

class GameManager : public engine::Component {
 public:
  std::int32_t click = 0;  // back-key presses within the last 0.5 s

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool pause) override;

  static void ShowAndroidToastMessage(std::string_view message);

 private:
  engine::Routine ClickTime();
};
