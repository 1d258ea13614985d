/*
 * Checks the player's settings as typed values over text entries in the preferences. Each setter
 * stores a word, such as "true" or the name of an enum value, and each getter parses that word at
 * the time of the call, falling back to a default when the entry is absent or unreadable. The
 * tests therefore change the store between reads and expect the next read to follow. One test also
 * covers the credential store, which is separate but is emptied together with the preferences.
 */
#include "Lobby/VudorEvadora/Utility/UtilityModel.h"

#include <gtest/gtest.h>

#include "Lobby/VudorEvadora/Scripts/DBPlayerPrefs.h"
#include "engine/credentials.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"

namespace {

using Graphics = UtilityModel::GraphicsMode;
using Control = UtilityModel::GameControlMode;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Preferences::reset_for_tests(tmp_.path()); }
  engine::Preferences& prefs() { return engine::Preferences::instance(); }
  engine::TempFolder tmp_;
};

TEST_F(SettingsTest, EmptyStoreReadsTheDefaults) {
  EXPECT_FALSE(UtilityModel::GetMusic());
  EXPECT_FALSE(UtilityModel::GetSound());
  // Vibration is the one switch that is on by default, so a missing entry must not simply read as
  // false.
  EXPECT_TRUE(UtilityModel::GetVibration());
  EXPECT_EQ(UtilityModel::GetGameGraphics(), Graphics::Medium);
  EXPECT_EQ(UtilityModel::GetGameControl(), Control::Touch);
  EXPECT_TRUE(prefs().keys().empty());  // reading writes nothing
}

TEST_F(SettingsTest, StoredTextsAndTheirReadings) {
  UtilityModel::SetMusic(true);
  UtilityModel::SetSound(true);
  UtilityModel::SetVibration(false);
  UtilityModel::SetGameGraphics(Graphics::High);
  UtilityModel::SetGameControl(Control::JoystickLeft);
  EXPECT_EQ(prefs().get_string("Vantor_Music"), "true");
  EXPECT_EQ(prefs().get_string("Vantor_Sound"), "true");
  EXPECT_EQ(prefs().get_string("Vantor_Vibration"), "false");
  // Enum values are stored by name, not by number, so renaming an enumerator would make texts
  // already stored unreadable.
  EXPECT_EQ(prefs().get_string("Vantor_Graphics"), "High");
  EXPECT_EQ(prefs().get_string("Vantor_GameControl"), "JoystickLeft");
  EXPECT_TRUE(UtilityModel::GetMusic());
  EXPECT_FALSE(UtilityModel::GetVibration());
  EXPECT_EQ(UtilityModel::GetGameGraphics(), Graphics::High);
  EXPECT_EQ(UtilityModel::GetGameControl(), Control::JoystickLeft);
  EXPECT_TRUE(prefs().dirty());  // the setters leave the flush to the next save

  // Either letter case reads, as the plugin's own "True" does.
  const struct { const char* text; bool value; } cases[] = {
      {"TRUE", true}, {"True", true}, {" false ", false}, {"FaLsE", false}};
  for (const auto& c : cases) {
    // The same key is overwritten in each round; the getter must follow without any reload.
    prefs().set_string("Vantor_Music", c.text);
    EXPECT_EQ(UtilityModel::GetMusic(), c.value) << c.text;
  }
  // Written through the other layer, which spells the word with a capital letter, and read back
  // through this one.
  MarloPlugin::DBPlayerPrefs::SetBool("Vantor_Sound", false);
  EXPECT_EQ(prefs().get_string("Vantor_Sound"), "False");
  EXPECT_FALSE(UtilityModel::GetSound());
}

TEST_F(SettingsTest, DeletingAllEntriesBringsBackTheDefaultsAndForgetsTheCredential) {
  UtilityModel::SetMusic(true);
  UtilityModel::SetSound(true);
  // The password lives outside the preferences, so deleting every preferences entry would not
  // remove it unless DeleteAll clears this store too.
  engine::CredentialStore::instance().set("PASSWORD", "secret1");
  MarloPlugin::DBPlayerPrefs::DeleteAll();
  EXPECT_FALSE(UtilityModel::GetMusic());
  EXPECT_FALSE(UtilityModel::GetSound());
  EXPECT_FALSE(engine::CredentialStore::instance().get("PASSWORD"));
}

TEST_F(SettingsTest, DamagedEntriesReadAsTheDefault) {
  // Only a hand-edited store holds these; the screens that read them must still open.
  prefs().set_string("Vantor_Vibration", "yes");
  // No graphics mode has this name, so the reader has to fall back to Medium.
  prefs().set_string("Vantor_Graphics", "Cinematic");
  prefs().set_int("Vantor_Sound", 1);  // a number entry is not a text: absent for the reader
  EXPECT_TRUE(UtilityModel::GetVibration());
  EXPECT_EQ(UtilityModel::GetGameGraphics(), Graphics::Medium);
  EXPECT_FALSE(UtilityModel::GetSound());
}

}  // namespace
