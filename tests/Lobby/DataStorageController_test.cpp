/*
 * Checks the objects that live once per game: the storage controller, the Singleton base and the
 * HUD. Credentials are split between two places, the id in the preferences and the password in the
 * credential store, and the tests look at both, including the file on disk. The singleton tests
 * drive the engine world by registering scenes, loading them and stepping, because waking and
 * removal happen there and not at the load call's own line. The world is shared by all tests, so
 * it is reset before and after each one.
 */
#include "Lobby/VudorEvadora/Scripts/DataStorageController.h"

#include <gtest/gtest.h>

#include "Lobby/VudorEvadora/Hud/HudScript.h"
#include "Lobby/VudorEvadora/Scripts/Singleton.h"
#include "engine/credentials.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/world.h"

namespace {

// The smallest possible singleton. The hits field marks one particular instance, so a test can
// tell a survivor from a fresh replacement.
class Counter : public Singleton<Counter> {
 public:
  int hits = 0;
};

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Preferences::reset_for_tests(tmp_.path());
    engine::world().reset();
  }
  void TearDown() override { engine::world().reset(); }
  engine::Preferences& prefs() { return engine::Preferences::instance(); }
  // Creates the component on first use and returns the same one afterwards, so a test that never
  // asks for it runs without a controller in the world.
  DataStorageController& controller() {
    if (!controller_) controller_ = engine::world().create_object("storage")->AddComponent<DataStorageController>();
    return *controller_;
  }
  engine::TempFolder tmp_;
  DataStorageController* controller_ = nullptr;
};

TEST_F(StorageTest, RemembersTheIdInPrefsAndThePasswordOnlyInCredentialStorage) {
  EXPECT_EQ(DataStorageController::Instance.get(), &controller());
  EXPECT_FALSE(controller().Email());
  EXPECT_FALSE(controller().Password());

  engine::LogCapture log;
  controller().SaveCredentials("9876543210", "s3cret-pw");
  EXPECT_EQ(controller().Email(), "9876543210");
  EXPECT_EQ(controller().Password(), "s3cret-pw");
  EXPECT_FALSE(prefs().has_key("PASSWORD"));
  // Reads the file itself, not the store in memory, which proves both that the save was flushed
  // and that the password is not in it.
  const auto prefs_file = engine::read_file(prefs().file_path());
  ASSERT_TRUE(prefs_file);  // flushed
  EXPECT_EQ(prefs_file->find("s3cret-pw"), std::string::npos);
  EXPECT_FALSE(log.contains("s3cret-pw"));

  // A blank id leaves the stored one; the password alone is replaced.
  controller().SaveCredentials("  ", "other-pw");
  EXPECT_EQ(controller().Email(), "9876543210");
  EXPECT_EQ(controller().Password(), "other-pw");
  // The reverse case: a password of white space alone keeps the stored one while the id is
  // replaced.
  controller().SaveCredentials("1234567890", "\t");
  EXPECT_EQ(controller().Email(), "1234567890");
  EXPECT_EQ(controller().Password(), "other-pw");

  controller().DeleteCredentials();
  EXPECT_FALSE(controller().Email());
  EXPECT_FALSE(controller().Password());
}

TEST_F(StorageTest, FirstScreenAndFreeKeys) {
  // -1 means that no screen has been stored. It has to stay distinct from 0, which is a valid
  // screen, as the next save shows.
  EXPECT_EQ(controller().GetFirstScreenData(), -1);
  controller().SaveLoadingScreen(0);
  EXPECT_EQ(controller().GetFirstScreenData(), 0);
  EXPECT_FALSE(controller().ReadData("notes"));
  controller().SaveData("{\"a\":1}", "notes");
  EXPECT_EQ(controller().ReadData("notes"), "{\"a\":1}");
  controller().DeleteData("notes");
  EXPECT_FALSE(controller().ReadData("notes"));
}

TEST_F(StorageTest, SingletonIsMadeOnceAndKeptAcrossLoads) {
  engine::world().register_scene("A", [](engine::Scene&) {});
  engine::world().register_scene("B", [](engine::Scene& s) { s.create("late")->AddComponent<Counter>(); });
  engine::world().load_scene("A");
  engine::world().step();

  // No scene has placed a Counter so far, so this call makes the object itself and names it after
  // the class.
  Counter* first = Counter::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->name(), "Counter");
  EXPECT_EQ(Counter::Instance(), first);
  first->hits = 3;

  // A second one waking later removes its own object; the first survives the load.
  engine::world().load_scene("B");
  engine::world().step();
  engine::world().step();
  EXPECT_EQ(Counter::Instance(), first);
  EXPECT_EQ(Counter::Instance()->hits, 3);
  EXPECT_EQ(engine::world().find("late"), nullptr);
  EXPECT_NE(engine::world().find("Counter"), nullptr);
}

// Records that Awake ran, so a test can see whether an object was passed over while its scene was
// waking.
struct Woken : engine::Component {
  bool awake = false;
  void Awake() override { awake = true; }
};

TEST_F(StorageTest, SingletonInASceneFileLeavesItsNeighboursWaking) {
  Woken* after = nullptr;
  engine::world().register_scene("C", [&](engine::Scene& s) {
    // The singleton is created ahead of its neighbours, so it wakes and makes itself persistent
    // while they are still waiting for their turn.
    s.create("first")->AddComponent<Counter>();
    s.create("second")->AddComponent<Woken>();
    after = s.create("third")->AddComponent<Woken>();
  });
  engine::world().load_scene("C");
  engine::world().step();
  engine::world().step();
  EXPECT_TRUE(engine::world().find("second")->GetComponent<Woken>()->awake);
  EXPECT_TRUE(after->awake);
  ASSERT_NE(Counter::Instance(), nullptr);
  EXPECT_EQ(Counter::Instance()->gameObject()->name(), "first");
  // D is empty, so anything found after this load must have been kept on purpose.
  engine::world().register_scene("D", [](engine::Scene&) {});
  engine::world().load_scene("D");
  engine::world().step();
  EXPECT_NE(engine::world().find("first"), nullptr);  // kept across the load
}

TEST_F(StorageTest, HudShowsAndHidesItsPanel) {
  auto* root = engine::world().create_object("hud");
  auto* panel = root->create_child("panel");
  auto* hud = root->AddComponent<HudScript>();
  hud->HudPanel = panel;
  EXPECT_EQ(HudScript::Instance.get(), hud);
  hud->HudDeactivated();
  EXPECT_FALSE(panel->activeSelf());
  hud->HudActivated();
  EXPECT_TRUE(panel->activeSelf());
  HudScript{}.HudActivated();  // no panel set: nothing happens
}

}  // namespace
