#include "engine/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Scripts/Assets.h"
#include "Scripts/Commands/Commands.h"
#include "Scripts/Infrastructure/Gateways.h"
#include "Scripts/ViewModel/TableRound.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "scenes/register_all.h"

namespace {

// Each scene in its main states, drawn at the reference size: no text or control a player
// needs may lie outside the canvas, under an opaque image drawn later, over another text,
// or broken inside a word.
class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::world().reset();
    Scripts::Assets::reset();
    engine::set_platform(std::make_unique<engine::DesktopPlatform>());
    engine::Preferences::reset_for_tests(folder_.path());
    window_ = std::make_unique<engine::WindowFrontEnd>(engine::WindowFrontEnd::Options{1920, 1080, true});
    if (!window_->ok()) GTEST_SKIP() << "no offscreen video here: " << window_->error();
    scenes::register_all();
  }
  void TearDown() override {
    window_.reset();
    engine::world().reset();
    Scripts::Assets::reset();
  }
  void run(double s) { engine::world().run_for(engine::Seconds(s)); }

  // The faults now, less the deliberate ones (a substring of the fault's line).
  void expect_clean(const std::string& state, const std::vector<std::string>& meant = {}) {
    for (const std::string& f : window_->layout_faults()) {
      bool ok = false;
      for (const auto& m : meant) ok = ok || f.find(m) != std::string::npos;
      if (!ok) ADD_FAILURE() << state << ": " << f;
    }
  }

  engine::TempFolder folder_;
  std::unique_ptr<engine::WindowFrontEnd> window_;
};

TEST_F(LayoutTest, EachSceneAsItOpens) {
  // Meant to cover: the splash over the login while it plays, a room's joining screen over
  // its table until the room's first sync (no server here).
  const std::vector<std::string> joining = {"covered by LoadingPanel", "covered by JoiningPanel", "covered by TurnOnDisplay"};
  const struct {
    const char* name;
    std::vector<std::string> meant;
  } scenes_[] = {{"Login", {"covered by SplashScreen"}}, {"MainScene", {}}, {"Game", {}}, {"Bingo", {}},
                 {"JokerBonusGameScene", {}}, {"Fun Target", joining}, {"New_RouletteGame", joining},
                 {"DragonScene", joining}, {"AndarBahar 1", joining}, {"TripleFun2", joining}};
  for (const auto& [name, meant] : scenes_) {
    engine::world().load_scene(name);
    run(1.5);
    expect_clean(name, meant);
    engine::world().reset();
    Scripts::Assets::reset();
    scenes::register_all();
  }
}

TEST_F(LayoutTest, TheLobbyWithEachPanelOpen) {
  engine::world().load_scene("MainScene");
  run(1);
  std::vector<engine::GameObject*> panels;
  std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* o) {
    if (o->GetComponent<engine::Modal>()) panels.push_back(o);
    for (auto& c : o->children()) walk(c.get());
  };
  for (engine::Scene* s : engine::world().loaded_scenes())
    for (auto& r : s->roots()) walk(r.get());
  ASSERT_FALSE(panels.empty());
  for (engine::GameObject* p : panels) {
    p->SetActive(true);
    run(0.3);
    expect_clean("MainScene with " + p->name());
    p->SetActive(false);
    run(0.1);
  }
}

}  // namespace

namespace {

// The socket rooms' tables as a player sees them once joined: the joining screen gone, the
// table shown, as the room's first sync leaves them.
TEST_F(LayoutTest, EachRoomsTableOnceJoined) {
  const struct {
    const char* scene;
    const char* joining;  // the screen over the table until the first sync
    const char* table;    // the table's root, shown by that sync; null: always shown
    std::vector<std::string> later;  // shown in the round: the closed table, a board's shadow
  } rooms[] = {{"New_RouletteGame", "TurnOnDisplay", "Table", {"TableOverlay"}},
               {"Fun Target", "JoiningPanel", nullptr, {}},
               {"DragonScene", "LoadingPanel", nullptr, {}},
               {"AndarBahar 1", nullptr, nullptr, {}},
               {"TripleFun2", nullptr, nullptr, {"LeftShadow_panel"}}};
  for (const auto& r : rooms) {
    engine::world().load_scene(r.scene);
    run(0.5);
    if (r.joining)
      if (auto* j = engine::world().find(r.joining, true)) j->SetActive(false);
    if (r.table)
      if (auto* t = engine::world().find(r.table, true)) t->SetActive(true);
    run(0.5);
    // Texts the round fills (balance, round, result, stakes) hold a value of a usual width.
    std::function<void(engine::GameObject*)> fill = [&](engine::GameObject* o) {
      if (!o->activeSelf()) return;
      if (auto* t = o->GetComponent<engine::Text>(); t && t->enabled() && t->text().empty()) t->set_text("123");
      for (auto& c : o->children()) fill(c.get());
    };
    for (engine::Scene* s : engine::world().loaded_scenes())
      for (auto& root : s->roots()) fill(root.get());
    run(0.1);
    if (const char* dir = std::getenv("LAYOUT_SHOTS")) window_->save_png(std::string(dir) + "/" + r.scene + ".png");
    expect_clean(std::string(r.scene) + " joined");
    for (const std::string& name : r.later) {
      auto* o = engine::world().find(name, true);
      ASSERT_NE(o, nullptr) << name;
      o->SetActive(true);
      run(0.1);
      expect_clean(std::string(r.scene) + " with " + name);
      o->SetActive(false);
    }
    engine::world().reset();
    Scripts::Assets::reset();
    scenes::register_all();
  }
}

}  // namespace

namespace {

TEST_F(LayoutTest, TheLoginOnceTheSplashEnds) {
  engine::world().load_scene("Login");
  const bool ended = engine::world().run_until(
      [] {
        auto* s = engine::world().find("SplashScreen", true);
        return s && !s->activeInHierarchy();
      },
      engine::Seconds(10));
  if (!ended) GTEST_SKIP() << "the splash waits for the server here";
  run(0.5);
  expect_clean("Login");
}

}  // namespace

namespace {

// The table roulette with a stake down, while its wheel turns.
TEST_F(LayoutTest, TheTableRouletteSpinning) {
  engine::world().load_scene("Game");
  run(3.5);
  Infrastructure::PlayRoundGateway::forced_results = {4};
  for (const char* name : {"Chip100", "Number_3"}) {
    engine::Input::tap(engine::world().find(name, true));
    run(0.1);
  }
  expect_clean("Game staked");
  ASSERT_TRUE(engine::world().run_until([] { return Scripts::assets().round.phase() == ViewModel::TablePhase::Spinning; }, engine::Seconds(25)));
  run(0.5);
  expect_clean("Game spinning");
  Infrastructure::PlayRoundGateway::forced_results.clear();
}

}  // namespace
