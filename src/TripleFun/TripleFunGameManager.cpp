#include "TripleFun/TripleFunGameManager.h"

#include <chrono>

#include "Scripts/Components/Displays.h"
#include "Shared/AndroidToastMsg.h"
#include "Shared/last_round_holders.h"
#include "Shared/savebinary.h"
#include "TripleChanceScripts/TripleChance_Server/TripleChance_ServerStuff.h"
#include "TripleFun/TripleFunScreen.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"

namespace TripleChance::GamePlay {

void TripleFunGameManager::Start() { instance = this; }

void TripleFunGameManager::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  // The back key leaves the room as the close button does, and the pause mark goes with it.
  close();
  engine::Preferences::instance().set_string("triplepaused", "false");
  ++click;
  AndroidToastMsg::ShowAndroidToastMessage("Press again to exit");
  StartCoroutine(ClickTime());
  if (click > 1) engine::platform().request_quit();
}

// Real time, so a stopped game clock cannot make one press count for ever.
engine::Routine TripleFunGameManager::ClickTime() {
  co_await engine::wait_realtime(std::chrono::milliseconds(500));
  click = 0;
}

void TripleFunGameManager::close() {
  auto* s = screen.get();
  if (!s) s = TripleFunScreen::Instance.get();
  if (!s) return;
  auto& prefs = engine::Preferences::instance();
  auto* link = ServerStuff::TripleChance_ServerResponse::instance.get();
  const int round = link ? link->tripleround : 0;
  Triplelast::winamount = s->HeldWin();
  if (s->isBetConfirmed() || s->WinTextValue() > 0) {
    s->storewithin();
    if (prefs.get_int("tripletrounds") != round) s->store();
  }
  if (!s->isBetConfirmed()) Triplewithin::tripleconfirmed = false;
  prefs.set_int("tripletrounds", round);
  prefs.save();
  savebinary::savefunctiontriple();
  s->leavetheroom();
  Components::InterfaceDisplay::ingame = true;  // the table roulette's flag; nothing reads it
}

}  // namespace TripleChance::GamePlay
