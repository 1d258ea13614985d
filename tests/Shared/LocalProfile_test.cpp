/*
 * Runs the profile code against preferences in a temp folder and a fake device, so the expected
 * texts follow from a known model and name. Values go from the store to static fields on a load
 * and back on a save; the tests set one side and read the other. The static fields outlive a test,
 * so state left in them would reach the next one.
 */
#include "Shared/LocalPlayer.h"

#include <gtest/gtest.h>

#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "LocalDataBase/LocalDatabase.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/sha256.h"
#include "engine/temp_folder.h"

namespace {

class LocalProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Preferences::reset_for_tests(tmp_.path());
    fake_ = &engine::install_fake_platform();
    fake_->model = "Pixel 7";
    fake_->name = "Rahul's phone";
    // The record is static: one loaded by an earlier test would be saved where the database test
    // expects null.
    LocalDatabase::data.reset();
  }
  engine::Preferences& prefs() { return engine::Preferences::instance(); }
  // The expected id is the hash of model, underscore and name, so it must change together with the
  // fake device set above.
  std::string device_id() const { return engine::sha256_hex("Pixel 7_Rahul's phone"); }
  engine::TempFolder tmp_;
  engine::FakePlatform* fake_ = nullptr;
};

TEST_F(LocalProfileTest, UserDetailJoinTextsComeFromTheStore) {
  EXPECT_EQ(UserDetail::playerId_Local(), "VQ");
  EXPECT_EQ(UserDetail::player_Local_Balance(), "VQ");
  prefs().set_string("email", "9876543210");
  prefs().set_float("points", 1250.f);
  EXPECT_EQ(UserDetail::playerId_Local(), "VQ9876543210");
  // The balance is stored as a number, which reads as no text: the rooms send "VQ".
  EXPECT_EQ(UserDetail::player_Local_Balance(), "VQ");
  prefs().set_string("points", "300");
  EXPECT_EQ(UserDetail::player_Local_Balance(), "VQ300");
  // A logout deletes the store but leaves the static fields.
  UserDetail::Name = "9876543210";
  prefs().delete_all();
  EXPECT_EQ(UserDetail::playerId_Local(), "VQ");
  EXPECT_EQ(UserDetail::Name, "9876543210");
  // The store is already empty, but this static text would stay for later tests.
  UserDetail::Name.clear();
}

TEST_F(LocalProfileTest, LoadOnEmptyStoreGivesDefaultsAndSaveRoundTrips) {
  engine::LogCapture log;
  LocalPlayer::LoadGame();
  EXPECT_TRUE(log.contains("Load"));
  EXPECT_EQ(LocalPlayer::deviceId, "1");
  EXPECT_FALSE(LocalPlayer::profilePic);
  EXPECT_EQ(LocalPlayer::userName, "Guest:" + device_id());
  EXPECT_EQ(LocalPlayer::balance, "10000");

  LocalPlayer::balance = "9400";
  LocalPlayer::SaveGame();
  // A save leaves no unsaved change behind in the preferences.
  EXPECT_FALSE(prefs().dirty());
  EXPECT_EQ(prefs().get_string("deviceId"), "1");  // no leading underscore on this one
  EXPECT_EQ(prefs().get_string("_balance"), "9400");
  // A changed field shows that the next value comes from the store and not from memory.
  LocalPlayer::balance = "changed";
  LocalPlayer::LoadGame();
  EXPECT_EQ(LocalPlayer::balance, "9400");
  EXPECT_EQ(LocalPlayer::profilePic, std::optional<std::string>(""));  // no picture comes back as ""
  EXPECT_EQ(LocalPlayer::userName, "Guest:" + device_id());
}

TEST_F(LocalProfileTest, LocalDatabaseStoresNullUntilLoadedAndReadsItsRecord) {
  LocalDatabase::SaveGame();
  EXPECT_EQ(prefs().get_string("PlayerData"), "null");

  LocalDatabase::LoadGame();  // "null" stored: a fresh record from the device
  ASSERT_TRUE(LocalDatabase::data);
  EXPECT_EQ(LocalDatabase::data->mobileNumber, "");
  EXPECT_EQ(LocalDatabase::data->username, "Pixel 7");
  EXPECT_EQ(LocalDatabase::data->playerId, device_id());
  // An optional without a value has to be written as a JSON null, not as an empty text.
  LocalDatabase::data->mobileNumber.reset();
  LocalDatabase::SaveGame();
  EXPECT_EQ(prefs().get_string("PlayerData"),
            R"({"mobileNumber":null,"username":"Pixel 7","playerId":")" + device_id() + R"("})");

  prefs().set_string("PlayerData", R"({"username":"Asha","playerId":"VQ1"})");
  LocalDatabase::LoadGame();
  EXPECT_EQ(LocalDatabase::data->username, "Asha");
  EXPECT_FALSE(LocalDatabase::data->mobileNumber);

  engine::LogCapture log;
  prefs().set_string("PlayerData", "{not json");
  LocalDatabase::LoadGame();
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(LocalDatabase::data->username, "Pixel 7");
  // The failed read falls back to a device record in memory and leaves the stored text as it was.
  EXPECT_EQ(prefs().get_string("PlayerData"), "{not json");
}

}  // namespace
