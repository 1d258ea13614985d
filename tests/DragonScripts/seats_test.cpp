/*
 * Covers the other seats at the table: the bots and the online seat replay recorded chips that the
 * server picks by index, and they show the names, balances and wins it sends. Replayed chips go
 * out after a delay, so the tests run past the longest one, 1.5 s, before they count. The chips
 * add to the spots' totals but not to the player's own stakes or balance. Bad indexes and figures
 * are skipped one by one, and the rest of the payload still applies.
 */
#include "DragonScripts/Gameplay/Bots.h"

#include <gtest/gtest.h>

#include "tests/DragonScripts/table_fixture.h"

namespace {

class Seats : public TableFixture {
 protected:
  std::size_t table_chips() const { return chips_on("Dragon") + chips_on("Tie") + chips_on("Tiger"); }
  int totals() const { return ui()->leftTotalBets + ui()->middleTotalBets + ui()->rightTotalBets; }
  // Takes the server's index, which counts from 0, while the objects are named from 1: bot(1) is
  // "Bot2".
  Dragon::Gameplay::Bot* bot(int i) const { return find("Bot" + std::to_string(i + 1))->GetComponent<Dragon::Gameplay::Bot>(); }
  Dragon::Gameplay::OnlinePlayerBets* online() const { return Dragon::Gameplay::OnlinePlayerBets::Intsance.get(); }
};

TEST_F(Seats, TheServersIndexesReplayRecordedChipsWithinTheirDelays) {
  betting();
  const json data = {{"onlinePlayersBets", {3, 3}}, {"botsBets", {{{"botIndex", 1}, {"dataIndex", 0}}}}};
  // Read from the seats' own recorded lists, so the test holds whatever chips are recorded there.
  // Index 3 is sent twice and must be played twice.
  const int expected = 2 * Shared::ChipValue(online()->chipData[3].chip) + Shared::ChipValue(bot(1)->chipData[0].chip);
  const int bot_balance = bot(1)->_balance;
  deliver("OnBotsData", data);
  run(0.05);
  EXPECT_EQ(table_chips(), 0u);
  run(0.8);  // the online seat's chips are out by 0.8 s
  // At least two, as the bot's chip may already be out by 0.85 s.
  EXPECT_GE(table_chips(), 2u);
  run(0.7);  // and a bot's by 1.5 s
  EXPECT_EQ(table_chips(), 3u);
  EXPECT_EQ(totals(), expected);
  EXPECT_EQ(bot(1)->_balance, bot_balance - Shared::ChipValue(bot(1)->chipData[0].chip));
  EXPECT_EQ(text("Balance"), "10000.00");
  EXPECT_EQ(ui()->dragonBets + ui()->tieBetsBets + ui()->tigerBets, 0);
}

TEST_F(Seats, NothingIsReplayedOutsideBetting) {
  const json data = {{"onlinePlayersBets", {0, 1, 2}}, {"botsBets", {{{"botIndex", 0}, {"dataIndex", 0}}}}};
  const struct {
    const char* when;
    std::function<void()> before;
    std::function<void()> after;
  } cases[] = {
      {"first round", [this] { join(); }, {}},
      {"after time up", [this] { betting(); deliver("OnTimeUp"); }, {}},
      {"betting closes while the chips wait", [this] { betting(); }, [this] { run(0.05); deliver("OnTimeUp"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    SetUp();
    c.before();
    deliver("OnBotsData", data);
    // The first two cases have an empty function here, and calling one would throw.
    if (c.after) c.after();
    run(1.6);
    EXPECT_EQ(table_chips(), 0u);
    EXPECT_EQ(totals(), 0);
    TearDown();
  }
}

TEST_F(Seats, IndexesOutsideTheSeatsOrTheirListsAreSkippedWithALine) {
  betting();
  engine::LogCapture log;
  deliver("OnBotsData", {{"onlinePlayersBets", {99, 0}},
                         {"botsBets", {{{"botIndex", 9}, {"dataIndex", 0}}, {{"botIndex", -1}, {"dataIndex", 0}},
                                       {{"botIndex", 2}, {"dataIndex", 50}}, {{"botIndex", 2}, {"dataIndex", 1}}}}});
  run(1.6);
  // Of the six entries two are good: online index 0, and bot 2 with its recorded chip 1.
  EXPECT_EQ(table_chips(), 2u);
  EXPECT_TRUE(log.contains("the online seat has no recorded chip 99"));
  EXPECT_TRUE(log.contains("no bot seat 9"));
  EXPECT_TRUE(log.contains("no bot seat -1"));
  EXPECT_TRUE(log.contains("a bot seat has no recorded chip 50"));
}

TEST_F(Seats, BotDetailsShowNameBalanceAvatarAndWin) {
  betting();
  json details = bots(6);
  // The refused balance does not cost this seat its name, avatar or win, which are checked below.
  details[0] = {{"name", "Kai"}, {"balance", -1234.9}, {"win", -50}, {"avatarNumber", 3}};
  details[1] = {{"name", "Lin"}, {"balance", 1e12}, {"win", 0}, {"avatarNumber", 99}};
  engine::LogCapture log;
  deliver("OnCurrentTimer", {{"botsBetsDetails", details}, {"balance", "10000"}});
  step();
  EXPECT_EQ(text("Bot1Name"), "Kai");
  // A negative balance is no points figure: the seat keeps what it showed.
  EXPECT_EQ(text("Bot1Balance"), "1000");
  EXPECT_TRUE(log.contains("refused the figure -1234.9"));
  EXPECT_EQ(text("Bot2Balance"), "1000000000000");
  EXPECT_EQ(sprite("Bot1Avatar"), "avatar_3");
  EXPECT_EQ(text("Bot1WinText"), "-50");
  EXPECT_EQ(find("Bot1WinText")->GetComponent<engine::Text>()->color(), engine::Color::red());
  EXPECT_TRUE(shown("Bot1Win"));
  EXPECT_EQ(text("Bot2Name"), "Lin");
  // An avatar number that does not exist falls back to avatar_1.
  EXPECT_EQ(sprite("Bot2Avatar"), "avatar_1");
  EXPECT_TRUE(log.contains("no avatar 99"));
  // A bot's win of 0 shows no label, unlike the online seat, which shows "+0".
  EXPECT_FALSE(shown("Bot2Win"));
  // The flight takes 90 / 200 = 0.45 s, so one second covers it.
  run(1.0);  // to the avatar, 90 units at 200 a second, then hidden
  EXPECT_FALSE(shown("Bot1Win"));
  // A join of a table that was still watching plays no win.
  join();
  details[0]["win"] = 70;
  deliver("OnCurrentTimer", {{"botsBetsDetails", details}, {"balance", "10000"}});
  step();
  EXPECT_FALSE(shown("Bot1Win"));
}

TEST_F(Seats, TheOnlineSeatKeepsShowingItsLastWin) {
  betting();
  deliver("OnWinNo", {{"winNo", {2, 3}}, {"winningSpot", 2}, {"RandomWinAmount", 0}});
  run(2.5);
  EXPECT_TRUE(shown("OnlineWin"));
  EXPECT_EQ(text("OnlineWinText"), "+0");
  // By now the label has finished its move and is back where it started, still visible.
  EXPECT_EQ(find("OnlineWin")->world_position(), online()->intialPos);
}

}  // namespace

// A result whose seats' wins are missing or no figures leaves every seat's label as it was;
// the ones that are there still play.
TEST_F(Seats, AResultWithoutTheSeatsWinsLeavesTheirLabelsAsTheyWere) {
  betting();
  deliver("OnWinNo", {{"winNo", {2, 3}}, {"winningSpot", 2}, {"botsBetsDetails", bots(6, 40)}, {"RandomWinAmount", 700}});
  run(2.5);
  ASSERT_EQ(text("OnlineWinText"), "+700");
  // Betting opens again so that the next result is for a new round, with the labels still holding
  // +40 and +700.
  deliver("OnTimerStart");
  json seats = bots(6);
  for (auto& s : seats) s.erase("win");
  // Index 2 is Bot3, the one seat left with a win.
  seats[2]["win"] = -100;
  const struct {
    const char* what;
    json payload;
    const char* bot1;  // the bot win labels, which hide after their flight
    const char* online;
  } cases[] = {
      {"no wins", {{"winNo", {2, 3}}, {"winningSpot", 2}, {"botsBetsDetails", seats}}, "+40", "+700"},
      {"a win past a whole number", {{"winNo", {2, 3}}, {"winningSpot", 2}, {"RandomWinAmount", 1e10}}, "+40", "+700"},
      {"no payload at all", json::object(), "+40", "+700"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log;
    deliver("OnWinNo", c.payload);
    run(1.05);
    // The label keeps its old text but stays hidden, so no earlier win is played again.
    EXPECT_FALSE(shown("Bot1Win"));
    EXPECT_EQ(text("Bot1WinText"), c.bot1);
    EXPECT_EQ(text("OnlineWinText"), c.online);
    run(2);
  }
  // The one seat whose win came plays it.
  EXPECT_EQ(text("Bot3WinText"), "-100");
}
