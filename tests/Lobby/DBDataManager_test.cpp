/*
 * Checks how a record is kept as XML text under one preferences key, using a small Stats record
 * and a store in a temporary folder. A test puts text under the key, through Save or by hand, and
 * then builds a Manager, which reads the key as it is constructed. The order matters, because a
 * later Save changes the store but not the record the Manager already holds.
 */
#include "Lobby/VudorEvadora/Scripts/DBDataManager.h"

#include <gtest/gtest.h>

#include "Lobby/VudorEvadora/Utility/UtilityModel.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"

namespace game {
struct Stats {
  std::string name;
  std::int32_t level = 1;
  bool unlocked = false;
  float speed = 0;
  UtilityModel::GraphicsMode graphics = UtilityModel::GraphicsMode::Medium;
  // Unset and empty differ: an unset nick gets no element when saved, while an empty nick element
  // reads back as a present, empty string.
  std::optional<std::string> nick;
  std::vector<std::int32_t> scores;
  ENGINE_RECORD(Stats, name, level, unlocked, speed, graphics, nick, scores)
  friend bool operator==(const Stats&, const Stats&) = default;
};
}  // namespace game

namespace {

using Manager = MarloPlugin::DBDataManager<game::Stats>;

class DBDataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Preferences::reset_for_tests(tmp_.path()); }
  engine::Preferences& prefs() { return engine::Preferences::instance(); }
  engine::TempFolder tmp_;
};

TEST_F(DBDataManagerTest, EmptyKeyHoldsANewRecordAndSaveRoundTrips) {
  Manager first("stats");
  EXPECT_EQ(first.key, "stats");
  EXPECT_EQ(first.Get(), game::Stats{});
  EXPECT_FALSE(prefs().has_key("stats"));

  game::Stats r;
  r.name = "Tom & <Jerry>";
  r.level = 12;
  r.unlocked = true;
  r.speed = 0.1f;
  r.graphics = UtilityModel::GraphicsMode::Ultra;
  r.scores = {3, -4};
  first.Save(r);
  EXPECT_EQ(first.Get(), game::Stats{});  // the held record is not replaced
  EXPECT_FALSE(prefs().dirty());          // flushed

  // The whole text is compared, so element order, escaping and the leading byte order mark are all
  // fixed. The speed must come out as 0.1, not as the float's longer decimal expansion, and the
  // unset nick must leave no trace.
  EXPECT_EQ(prefs().get_string("stats"),
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>"
            "<Stats xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
            "<name>Tom &amp; &lt;Jerry&gt;</name><level>12</level><unlocked>true</unlocked><speed>0.1</speed>"
            "<graphics>Ultra</graphics><scores><int>3</int><int>-4</int></scores></Stats>");

  // The folder is the same, so the second Manager can only see what Save has written to disk.
  engine::Preferences::reset_for_tests(tmp_.path());  // the next run
  Manager again("stats");
  EXPECT_EQ(again.Get(), r);
}

TEST_F(DBDataManagerTest, ReadsIndentedTextWithoutTheMarkAndKeepsDefaultsForMissingElements) {
  // The name is joined from two pieces: the CDATA section gives a<b literally and the character
  // reference 0x41 adds A. The unknown extra element is skipped without spoiling the record.
  prefs().set_string("stats",
                     "<?xml version=\"1.0\"?>\n<Stats>\n  <level>3</level>\n  <nick />\n"
                     "  <!-- note -->\n  <name><![CDATA[a<b]]>&#x41;</name>\n  <extra>x</extra>\n</Stats>\n");
  Manager m("stats");
  EXPECT_EQ(m.Get().level, 3);
  EXPECT_EQ(m.Get().name, "a<bA");
  EXPECT_EQ(m.Get().nick, std::optional<std::string>(""));
  EXPECT_FALSE(m.Get().unlocked);
}

TEST_F(DBDataManagerTest, DamagedTextIsLoggedAndANewRecordHeld) {
  const char* bad[] = {
      "",                                     // empty text
      "<Stats><level>3</level>",              // unterminated
      "<Other><level>3</level></Other>",      // another record's document
      "<Stats><level>many</level></Stats>",   // not a number
      "<Stats><level>3</lvl></Stats>",        // mismatched end tag
      "<Stats><name>&bogus;</name></Stats>",  // unknown entity
      "<Stats/>trailing",
  };
  for (const char* text : bad) {
    // A fresh capture for each text, so that the count of one line below belongs to this text
    // alone.
    engine::LogCapture log;
    prefs().set_string("stats", text);
    Manager m("stats");
    EXPECT_EQ(m.Get(), game::Stats{}) << text;
    EXPECT_EQ(log.lines().size(), 1u) << text;
    EXPECT_EQ(prefs().get_string("stats"), text);  // kept for a look
  }
  // The closing Stats tag meets 200 elements that are still open, so the parse has to end in an
  // empty result however deep it has gone.
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "<a>";
  EXPECT_FALSE(Manager::DeserializeObject("<Stats>" + deep + "</Stats>"));
}

}  // namespace
