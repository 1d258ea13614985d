// A fresh world on the driven clock with the table roulette's scenes, a data folder of its
// own and fresh shared assets; results of the wheel fixed by the test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "Common/TableRoulette/GameManager.h"
#include "Scripts/Infrastructure/Gateways.h"
#include "Scripts/Assets.h"
#include "engine/console.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/json_record.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "scenes/table_roulette_scenes.h"

namespace table_test {

inline std::uint64_t g_now = 639000000000000000ULL;  // a fixed local moment, in ticks
inline std::uint64_t fake_now() { return g_now; }
inline void advance_clock_seconds(std::uint64_t s) { g_now += s * 10000000ULL; }

class TableFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::world().reset();
    fake_ = &engine::install_fake_platform();
    engine::Preferences::reset_for_tests(folder_.path());
    Scripts::Assets::reset();
    Infrastructure::PlayRoundGateway::i = 0;
    Infrastructure::PlayRoundGateway::forced_results.clear();
    ViewModel::set_now_ticks_for_tests(&fake_now);
    std::error_code ec;  // a table of cases starts each case without the last one's record
    std::filesystem::remove(Infrastructure::SaveRoundGateway::file_path(), ec);
    auto& w = engine::world();
    w.register_scene("Game", scenes::build_table_roulette_scene);
    w.register_scene("Reward", scenes::build_reward_scene);
    w.register_scene("MainScene", [](engine::Scene& s) { s.create("Lobby"); });
  }
  void TearDown() override {
    engine::world().reset();
    Scripts::Assets::reset();
    ViewModel::set_now_ticks_for_tests(nullptr);
    engine::Time::timeScale = 1;
  }

  // Loads "Game" and runs through the manager's 3 s opening.
  void open_table() {
    engine::world().load_scene("Game");
    run(3.5);
  }
  void run(double seconds) { engine::world().run_for(engine::Seconds(seconds)); }
  void console(const std::string& line) {
    if (!console_) console_ = std::make_unique<engine::ConsoleFrontEnd>(out_);
    console_->run(line);
    engine::world().step();
    engine::world().step();
  }
  std::string text(const std::string& name) {
    auto* o = engine::world().find(name, true);
    auto* t = o ? o->GetComponentInChildren<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  Scripts::Assets& a() { return Scripts::assets(); }
  int money() { return a().money.characterMoney.value(); }
  int bet() { return a().money.characterBet.value(); }
  int held() { return money() + bet(); }  // the money and the stakes on the table
  ViewModel::TablePhase phase() { return a().round.phase(); }
  bool spinning() { return phase() == ViewModel::TablePhase::Spinning; }

  void place(const std::string& chip, const std::string& button) {
    console("tap " + chip);
    run(0.1);  // the chip reaches the selector's trigger
    console("tap " + button);
  }
  // Both taps are delivered in the same frame.
  void tap_twice_in_one_frame(const std::string& name) {
    auto* o = engine::world().find(name, true);
    ASSERT_NE(o, nullptr) << name;
    engine::Input::tap(o);
    engine::Input::tap(o);
    engine::world().step();
  }
  // The record on file now.
  ViewModel::Round record() {
    auto t = engine::read_file(Infrastructure::SaveRoundGateway::file_path());
    auto r = t ? engine::parse_record<ViewModel::Round>(*t) : std::nullopt;
    return r ? *r : ViewModel::Round{"<none>", -1, ""};
  }
  std::vector<ViewModel::TableChips> record_chips() {
    auto t = engine::parse_record<ViewModel::Table>(record().playerTable);
    return t ? t->TableChips : std::vector<ViewModel::TableChips>{};
  }
  // A new run of the app: the process ended (after its quit notice, or killed without one).
  void restart(bool quit_notice) {
    if (quit_notice) engine::world().application_quit();
    engine::world().reset();
    Scripts::Assets::reset();
    engine::Time::timeScale = 1;
    auto& w = engine::world();
    w.register_scene("Game", scenes::build_table_roulette_scene);
    w.register_scene("Reward", scenes::build_reward_scene);
    w.register_scene("MainScene", [](engine::Scene& s) { s.create("Lobby"); });
    open_table();
    run(0.5);
  }

  engine::TempFolder folder_;
  engine::FakePlatform* fake_ = nullptr;
  std::ostringstream out_;
  std::unique_ptr<engine::ConsoleFrontEnd> console_;
};

}  // namespace table_test
