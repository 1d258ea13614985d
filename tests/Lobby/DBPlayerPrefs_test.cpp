/*
 * Checks the typed readers and writers that sit on top of the text-only preferences entries, and
 * the helpers that choose between stored text and a default. The store tests write through one
 * layer and look through the other: values set by the plugin are inspected as raw text, and raw
 * text placed by hand is read back through the plugin. The DefaultValues test needs no store,
 * since its inputs are passed in directly.
 */
#include "Lobby/VudorEvadora/Scripts/DBPlayerPrefs.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Lobby/VudorEvadora/Scripts/DatabaseScript.h"
#include "Lobby/VudorEvadora/Scripts/DefaultValues.h"
#include "Lobby/VudorEvadora/Utility/UtilityModel.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"

namespace {

using MarloPlugin::DBPlayerPrefs;
using MarloPlugin::DefaultValues;

class PluginPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Preferences::reset_for_tests(tmp_.path()); }
  engine::Preferences& prefs() { return engine::Preferences::instance(); }
  engine::TempFolder tmp_;
};

TEST_F(PluginPrefsTest, EveryValueIsKeptAsText) {
  // Nothing is stored yet, so these are the values an absent key reads as: zero, false or empty
  // text.
  EXPECT_EQ(DBPlayerPrefs::GetInt("n"), 0);
  EXPECT_EQ(DBPlayerPrefs::GetFloat("f"), 0.f);
  EXPECT_FALSE(DBPlayerPrefs::GetBool("b"));
  EXPECT_EQ(DBPlayerPrefs::GetString("s"), "");

  DBPlayerPrefs::SetInt("n", 42);
  DBPlayerPrefs::SetFloat("f", 0.1f);
  DBPlayerPrefs::SetBool("b", true);
  // The lowest int is written as a subtraction because the literal 2147483648 does not fit an int,
  // so negating it would give a wider type.
  DBPlayerPrefs::SetInt("neg", -2147483647 - 1);
  for (const char* key : {"n", "f", "b", "neg"}) EXPECT_EQ(prefs().type_of(key), engine::Preferences::Type::Text);
  EXPECT_EQ(prefs().get_string("n"), "42");
  EXPECT_EQ(prefs().get_string("f"), "0.1");
  // The plugin writes a capital T, while UtilityModel stores the same value as "true"; readers
  // have to accept both.
  EXPECT_EQ(prefs().get_string("b"), "True");
  EXPECT_EQ(DBPlayerPrefs::GetInt("n"), 42);
  EXPECT_EQ(DBPlayerPrefs::GetInt("neg"), -2147483647 - 1);
  EXPECT_EQ(DBPlayerPrefs::GetFloat("f"), 0.1f);
  EXPECT_TRUE(DBPlayerPrefs::GetBool("b"));

  DBPlayerPrefs::SetFloat("nan", std::nanf(""));
  // NaN never equals itself, so a plain comparison with the stored value would fail even after a
  // perfect round trip.
  EXPECT_TRUE(std::isnan(DBPlayerPrefs::GetFloat("nan")));

  EXPECT_TRUE(DBPlayerPrefs::HasKey("n"));
  DBPlayerPrefs::DeleteKey("n");
  EXPECT_FALSE(DBPlayerPrefs::HasKey("n"));

  const auto bytes = DBPlayerPrefs::StringToUTF8ByteArray("Ä1");
  // The count is of bytes, not characters: Ä takes two bytes in UTF-8 and the digit takes one.
  EXPECT_EQ(bytes.size(), 3u);
  EXPECT_EQ(DBPlayerPrefs::UTF8ByteArrayToString(bytes), "Ä1");
}

TEST_F(PluginPrefsTest, UnreadableTextIsLoggedAndReadAsEmpty) {
  engine::LogCapture log;
  prefs().set_string("n", "4x2");
  // One more than the largest int, 2147483647. It must read as 0 and be logged, not wrap round to
  // a negative number.
  prefs().set_string("big", "2147483648");
  prefs().set_string("b", "yes");
  prefs().set_string("f", "1,5");
  EXPECT_EQ(DBPlayerPrefs::GetInt("n"), 0);
  EXPECT_EQ(DBPlayerPrefs::GetInt("big"), 0);
  EXPECT_FALSE(DBPlayerPrefs::GetBool("b"));
  EXPECT_EQ(DBPlayerPrefs::GetFloat("f"), 0.f);
  EXPECT_EQ(log.lines().size(), 4u);
  EXPECT_EQ(prefs().get_string("n"), "4x2");  // the store is not changed by a read
}

TEST_F(PluginPrefsTest, DatabaseScriptHelpers) {
  DatabaseScript::SetDataWithoutKey("k", "v1", false);
  // The key first holds a number entry, so the next write has to change the entry's type as well
  // as its value.
  prefs().set_int("typed", 5);
  DatabaseScript::SetDataWithoutKey("typed", "text now", true);
  EXPECT_EQ(prefs().get_string("typed"), "text now");
  EXPECT_EQ(DatabaseScript::GetDataWithoutKey("k", "d"), "v1");
  EXPECT_EQ(DatabaseScript::GetDataWithoutKey("absent", "d"), "d");
  // An entry with empty text counts as missing for the reader, although has_key still reports it
  // further down.
  prefs().set_string("empty", "");
  EXPECT_EQ(DatabaseScript::GetDataWithoutKey("empty", "d"), "d");

  DatabaseScript::DeleteDataWithoutKey("empty");  // empty text: kept
  DatabaseScript::DeleteDataWithoutKey("k");
  DatabaseScript::DeleteDataWithoutKey("absent");
  EXPECT_TRUE(prefs().has_key("empty"));
  EXPECT_FALSE(prefs().has_key("k"));

  // The argument acts as a confirmation: with false the store is left alone, with true every entry
  // goes.
  DatabaseScript::ClearAllData(false);
  EXPECT_TRUE(prefs().has_key("typed"));
  DatabaseScript::ClearAllData(true);
  EXPECT_TRUE(prefs().keys().empty());
}

TEST(DefaultValues, StoredTextOrTheDefault) {
  const std::optional<std::string> none;
  EXPECT_EQ(DefaultValues::String(std::string(""), "dflt"), "dflt");
  EXPECT_EQ(DefaultValues::String(none, "dflt"), "dflt");
  EXPECT_EQ(DefaultValues::String(std::string("x"), "dflt"), "x");
  // The default is text too and goes through the same conversion as a stored value, which is why
  // it is given as "7" and not 7.
  EXPECT_EQ(DefaultValues::Int(none, "7"), 7);
  EXPECT_EQ(DefaultValues::Int(std::string("-12"), "7"), -12);
  EXPECT_TRUE(DefaultValues::Bool(std::string("TRUE"), "False"));
  EXPECT_FALSE(DefaultValues::Bool(none, "False"));
  EXPECT_EQ(DefaultValues::Float(std::string("2.5"), "0"), 2.5f);
  EXPECT_EQ(DefaultValues::Double(none, "0.25"), 0.25);
  EXPECT_EQ(DefaultValues::Custom<int>(std::string("9"), 3), 9);
  EXPECT_EQ(DefaultValues::Custom<UtilityModel::GraphicsMode>(std::string("Ultra"), UtilityModel::GraphicsMode::Low),
            UtilityModel::GraphicsMode::Ultra);
  EXPECT_EQ(DefaultValues::Custom<UtilityModel::GraphicsMode>(none, UtilityModel::GraphicsMode::Low),
            UtilityModel::GraphicsMode::Low);
  EXPECT_EQ(DefaultValues::CustomList<int>(std::nullopt, 4), 4);
  EXPECT_EQ(DefaultValues::CustomList<int>(5, 4), 5);

  engine::LogCapture log;
  EXPECT_EQ(DefaultValues::Int(std::string("seven"), "7"), 7);        // bad stored text: the default
  EXPECT_EQ(DefaultValues::Int(std::string("x"), "also bad"), 0);     // both bad: 0
  EXPECT_EQ(DefaultValues::Custom<int>(std::string("99999999999"), 1), 1);  // out of range
  // The four lines are one for "seven", two for the pair "x" and "also bad", and one for the
  // number too large for an int.
  EXPECT_EQ(log.lines().size(), 4u);
}

}  // namespace
