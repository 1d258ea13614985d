#include "engine/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Scripts/Assets.h"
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
