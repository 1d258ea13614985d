// The table alone on the driven clock: the scene "AndarBahar 1" with no socket link and an
// API host that refuses at once, for the clock, the deal, the record and the guards.
// Room events are handed to the table's components directly. One per test; main thread.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "AndarBahar/AndarBahar_Server/AndarBahar_ServerStuff.h"
#include "AndarBahar/Gameplay/AndarBahar_CardHandler.h"
#include "AndarBahar/Gameplay/AndarBahar_ChipController.h"
#include "AndarBahar/Gameplay/AndarBahar_RoundWinnerHandlercs.h"
#include "AndarBahar/Gameplay/AndarBahar_Timer.h"
#include "AndarBahar/UI/AndarBahar_UiHandler.h"
#include "Shared/AppSettings.h"
#include "Shared/WebRequest.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "scenes/register_all.h"
#include "tests/AndarBahar/table_view.h"

namespace andar_test {

class OfflineTable : public ::testing::Test, protected TableView {
 protected:
  void SetUp() override {
    engine::world().reset();
    engine::Input::clear();
    engine::Preferences::reset_for_tests(data_.path());
    platform_ = &engine::install_fake_platform();
    Shared::AppSettings::Get().host = "http://127.0.0.1:1";
    Shared::AppSettings::Get().http_timeout = std::chrono::milliseconds(2000);
    forget_bet_memory();
    scenes::register_all();
    auto& p = prefs();
    p.set_string("email", kDemoId);
    p.set_float("points", 5000);
    p.set_string("andarstarted", "true");
    p.set_string("andarpaused", "false");
    engine::world().load_scene("AndarBahar 1");
    frames(2);
  }
  void TearDown() override {
    engine::world().reset();
    forget_bet_memory();
  }

  // A new table in a new world, for the next case of a table.
  void fresh() {
    TearDown();
    SetUp();
  }
  engine::Preferences& prefs() { return engine::Preferences::instance(); }
  void frame(double dt = 1.0 / 30) {
    Shared::WebRequest::Client().wait(std::chrono::milliseconds(0));
    engine::world().step(engine::Seconds(dt));
  }
  void frames(int n, double dt = 1.0 / 30) {
    for (int i = 0; i < n; ++i) frame(dt);
  }
  // Frames of the driven clock until `seconds` of it have passed.
  void run_for(double seconds, double dt = 1.0 / 30) {
    const double end = engine::Time::realtimeSinceStartup + seconds;
    while (engine::Time::realtimeSinceStartup + 1e-9 < end) frame(dt);
  }
  template <class Cond>
  bool run_until(Cond cond, double seconds = 10, double dt = 1.0 / 30) {
    const double end = engine::Time::realtimeSinceStartup + seconds;
    while (!cond()) {
      if (engine::Time::realtimeSinceStartup >= end) return cond();
      frame(dt);
    }
    return true;
  }

  // The join's sync, as the room hands it over.
  void join(int left, int round = 7, const std::string& wins = "[]") {
    timer()->OnCurrentTime(R"({"gametimer":)" + std::to_string(left) + R"(,"previous_Wins":)" + wins +
                           R"(,"RoundCount":)" + std::to_string(round) + "}");
    frame();
  }
  // Stakes placed through the chip controller, as a tap on the spot would.
  void tap_spot(AndarBahar::Utility::Spots spot) {
    const std::string name(AndarBahar::Utility::kSpotNames[static_cast<std::size_t>(spot)]);
    engine::Input::tap_collider(find("Spot_" + name)->GetComponent<engine::Collider2D>());
    frame();
  }

  float stripe() { return find("YellowStripe")->GetComponent<engine::Image>()->fill_amount(); }

  engine::TempFolder data_;
  engine::FakePlatform* platform_ = nullptr;
  engine::LogCapture log_;
};

}  // namespace andar_test
