/*
 * Drives the game manager through back presses, pause and resume on a fake platform, and checks
 * what it toasts, logs and loads. The fixture registers a scene that holds one manager and counts
 * its builds, then steps the world by hand, so each test decides when frames and time pass. The
 * last test needs no scene and installs its own fake platform.
 */
#include "AndarBahar/Managers/GameManager.h"

#include <gtest/gtest.h>

#include "Shared/AndroidToastMsg.h"
#include "Shared/LocalPlayer.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/world.h"

namespace {

using engine::Seconds;

class GameManagerTest : public ::testing::Test {
 protected:
  // Preferences are pointed at the temporary folder before the scene loads, so the manager starts
  // on the test's own store.
  void SetUp() override {
    engine::Preferences::reset_for_tests(tmp_.path());
    engine::world().reset();
    fake_ = &engine::install_fake_platform();
    engine::world().register_scene("Table", [this](engine::Scene& s) {
      ++builds_;
      s.create("GameManager")->AddComponent<GameManager>();
    });
    engine::world().load_scene("Table");
    engine::world().step();
    engine::world().step();
  }
  void TearDown() override { engine::world().reset(); }
  // Looked up on each call, because a scene reload builds another manager and a kept pointer would
  // go stale.
  GameManager* manager() { return engine::world().find_object_of_type<GameManager>(); }
  // One back press, delivered in the next frame.
  void press_back() {
    engine::Input::press_key(engine::KeyCode::Escape);
    engine::world().step();
  }
  engine::TempFolder tmp_;
  engine::FakePlatform* fake_ = nullptr;
  int builds_ = 0;
};

TEST_F(GameManagerTest, StartLoadsTheLocalProfile) {
  EXPECT_EQ(LocalPlayer::deviceId, "1");
  EXPECT_EQ(LocalPlayer::balance, "10000");
}

TEST_F(GameManagerTest, OnePressOnlyShowsTheToast) {
  engine::LogCapture log;
  press_back();
  EXPECT_EQ(fake_->toast_texts(), std::vector<std::string>{"Press again to exit"});
  EXPECT_EQ(fake_->toasts[0].duration, engine::ToastDuration::Short);
  EXPECT_TRUE(log.contains("Prss again to exit"));
  EXPECT_EQ(manager()->click, 1);
  engine::world().run_for(Seconds(0.6));
  EXPECT_EQ(manager()->click, 0);
  EXPECT_FALSE(fake_->quit_requested());
}

TEST_F(GameManagerTest, SecondPressWithinHalfASecondQuits) {
  // At 0.3 s the first press still counts, so the second quits; at 0.7 s the count is back to 0
  // and the second press is a first one again.
  const struct { double gap; bool quits; int toasts; } cases[] = {{0.3, true, 2}, {0.7, false, 2}};
  for (const auto& c : cases) {
    // Runs the fixture's setup again so that each case starts with no toasts and no earlier quit
    // request.
    SetUp();
    press_back();
    engine::world().run_for(Seconds(c.gap));
    press_back();
    EXPECT_EQ(fake_->quit_requested(), c.quits) << c.gap;
    EXPECT_EQ(static_cast<int>(fake_->toasts.size()), c.toasts) << c.gap;  // the quitting press shows it too
  }
}

TEST_F(GameManagerTest, ResumeReloadsTheSceneAndPauseDoesNot) {
  engine::world().application_pause(true);
  engine::world().step();
  EXPECT_EQ(builds_, 1);
  engine::world().application_pause(false);
  engine::world().step();
  EXPECT_EQ(builds_, 2);
  EXPECT_NE(manager(), nullptr);
}

TEST(AndroidToastMsg, ShowsShortToasts) {
  auto& fake = engine::install_fake_platform();
  AndroidToastMsg::ShowAndroidToastMessage("Disconnected From Server");
  AndroidToastMsg::ShowAndroidDefaltMessage();
  GameManager::ShowAndroidToastMessage("third copy");
  EXPECT_EQ(fake.toast_texts(), (std::vector<std::string>{"Disconnected From Server", "something went wrong", "third copy"}));
  for (const auto& t : fake.toasts) EXPECT_EQ(t.duration, engine::ToastDuration::Short);
}

}  // namespace
