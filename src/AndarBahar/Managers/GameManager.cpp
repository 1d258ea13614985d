#include "AndarBahar/Managers/GameManager.h"

#include <chrono>

#include "Shared/AndroidToastMsg.h"
#include "Shared/LocalPlayer.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/world.h"

void GameManager::Start() { LocalPlayer::LoadGame(); }

void GameManager::OnApplicationPause(bool pause) {
  // Coming back starts the scene afresh, so every object joins and starts again.
  if (!pause) engine::world().reload_active_scene();
}

void GameManager::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  ++click;
  ShowAndroidToastMessage("Press again to exit");
  engine::log_info("Prss again to exit");
  StartCoroutine(ClickTime());
  if (click >= 2) engine::platform().request_quit();
}

void GameManager::ShowAndroidToastMessage(std::string_view message) {
  AndroidToastMsg::ShowAndroidToastMessage(message);
}

// Real time, so a game that stops its clock cannot make one press count forever.
engine::Routine GameManager::ClickTime() {
  co_await engine::wait_realtime(std::chrono::milliseconds(500));
  click = 0;
}
