// What both table fixtures read of the table: its components and its visible values,
// and the bet memory that outlives a world. Test thread only.
#pragma once
#include <string>

#include "AndarBahar/AndarBahar_Server/AndarBahar_ServerStuff.h"
#include "AndarBahar/Gameplay/AndarBahar_ChipController.h"
#include "AndarBahar/Gameplay/AndarBahar_RoundWinnerHandlercs.h"
#include "AndarBahar/Gameplay/AndarBahar_Timer.h"
#include "AndarBahar/UI/AndarBahar_UiHandler.h"
#include "Shared/last_round_holders.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace andar_test {

// The tests store this one as the "email" preference and find it again in the saved file's
// devicedetails; the server knows the same account by kDemo, the same digits behind "VQ".
inline constexpr const char* kDemoId = "1234567890";
inline constexpr const char* kDemo = "VQ1234567890";

using Ui = AndarBahar::UI::AndarBahar_UiHandler;
using Results = AndarBahar::Gameplay::AndarBahar_RoundWinnerHandlercs;
using Timer = AndarBahar::Gameplay::AndarBahar_Timer;
using Chips = AndarBahar::Gameplay::AndarBahar_ChipController;

// Back to a process that never saw a table: the in-memory holders outlive scenes.
inline void forget_bet_memory() {
  // Both fixtures call this before loading a table and again in TearDown, so bets confirmed in one
  // case can't be restored in the next.
  Andarwithin::deviceid.clear();
  Andarwithin::confirmed = false;
  Andarwithin::winamount = 0;
  // One holder for each of the 24 stake amounts in the bet message; a holder left out of this list
  // would carry its stake into the next test.
  for (auto* f : {&Andarwithin::A, &Andarwithin::twob, &Andarwithin::threeb, &Andarwithin::fourb, &Andarwithin::fiveb,
                  &Andarwithin::sixb, &Andarwithin::sevenb, &Andarwithin::eightb, &Andarwithin::nineb, &Andarwithin::tenb,
                  &Andarwithin::jb, &Andarwithin::qb, &Andarwithin::kb, &Andarwithin::heartb, &Andarwithin::diamondb,
                  &Andarwithin::spadeb, &Andarwithin::cloverb, &Andarwithin::redb, &Andarwithin::blackb,
                  &Andarwithin::atosix, &Andarwithin::seven, &Andarwithin::eighttok, &Andarwithin::andar,
                  &Andarwithin::bahar})
    *f = 0;
  AndarBaharlast::deviceid.clear();
  AndarBaharlast::winamount = 0;
  // No round the tests open has this number; they join at 7 or 8.
  Ui::withinRound = -1;
  Ui::leftUnanswered = false;
}

// Each call looks the component up again, since a scene load replaces the table; room() and
// results() can be null until the new one is up, so waits test them first.
struct TableView {
  Ui* ui() { return Ui::Instance.get(); }
  Results* results() { return Results::Instance.get(); }
  Timer* timer() { return Timer::instance.get(); }
  Chips* chips() { return Chips::Instance.get(); }
  AndarBahar::ServerStuff::AndarBahar_ServerResponse* room() {
    return AndarBahar::ServerStuff::AndarBahar_ServerResponse::Instance.get();
  }
  engine::GameObject* find(const std::string& name) { return engine::world().find(name, true); }
  // A missing object or Text gives a readable marker such as "<no WinText>" instead of a crash; it
  // also satisfies a check like != "0".
  std::string text(const std::string& name) {
    auto* o = find(name);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<no " + name + ">";
  }
  // False for a name that isn't found as well as for a hidden object.
  bool visible(const std::string& name) {
    auto* o = find(name);
    return o && o->activeInHierarchy();
  }
  std::string scene() { return engine::world().active_scene_name(); }
};

}  // namespace andar_test
