// "OnCurrentTimer" and "OnWinNo" are each read as two records by different parts of the
// table; each part takes what it can read.
#include "DragonScripts/Gameplay/Records.h"

#include <gtest/gtest.h>

#include "tests/DragonScripts/table_fixture.h"

namespace {

using PayloadReads = TableFixture;

// previousWins and RandomWinAmount show how the two reads divide: an unreadable previousWins stops
// the names, the strip and the balance alike, while an unreadable RandomWinAmount costs the bots'
// names alone.
TEST_F(PayloadReads, AJoinTakesTheBotsTheStripAndTheBalanceEachAsFarAsItCanRead) {
  const json seats = bots(6);
  const struct {
    const char* what;
    std::string payload;
    bool bots_named;
    std::string strip;
    bool loaded;  // balance taken, loading screen gone
    std::string balance;
  } cases[] = {
      {"whole", json{{"previousWins", {0, 1, 2}}, {"botsBetsDetails", seats}, {"balance", "2500.5"}}.dump(), true,
       "results DXT.......", true, "2500.50"},
      {"balance as a number", json{{"previousWins", {2}}, {"balance", 2500}}.dump(), false, "results T.........",
       true, "2500.00"},
      {"no balance", json{{"previousWins", {1}}, {"botsBetsDetails", seats}}.dump(), true, "results X.........",
       false, "0.00"},
      {"balance not a number", json{{"balance", "lots"}, {"botsBetsDetails", seats}}.dump(), true,
       "results ..........", false, "0.00"},
      {"strip unreadable", json{{"previousWins", "0,1"}, {"botsBetsDetails", seats}, {"balance", "900"}}.dump(),
       false, "results ..........", false, "0.00"},
      {"bots' record unreadable",
       json{{"previousWins", {0}}, {"botsBetsDetails", seats}, {"RandomWinAmount", "x"}, {"balance", "900"}}.dump(),
       false, "results D.........", true, "900.00"},
      {"no JSON", "{\"balance\": ", false, "results ..........", false, "0.00"},
      {"fewer bots than seats", json{{"botsBetsDetails", bots(2)}, {"balance", "10"}}.dump(), true,
       "results ..........", true, "10.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // gtest has already run SetUp before the body and runs TearDown after it, so with this pair
    // per case the fixture must stand either one being called twice in a row.
    SetUp();
    engine::LogCapture log;
    deliver_text("OnCurrentTimer", c.payload);
    step();
    // Seats are named from 1 and the payload's list counts from 0, so "bot0" belongs to Bot1.
    EXPECT_EQ(text("Bot1Name"), c.bots_named ? "bot0" : "");
    EXPECT_EQ(text("ResultsStrip"), c.strip);
    EXPECT_EQ(shown("LoadingPanel"), !c.loaded);
    EXPECT_EQ(text("Balance"), c.balance);
    // The raw payload is logged even when it is no JSON. The spelling "currunt" is part of the
    // text looked for, so it has to change together with the log line.
    EXPECT_TRUE(log.contains("currunt data " + c.payload));
    TearDown();
  }
}

TEST_F(PayloadReads, FewerBotDetailsThanSeatsLeaveTheOthersAsTheyWere) {
  join();
  engine::LogCapture log;
  json two = bots(2);
  // The new name shows that the second payload was applied at all; without it, a table that
  // ignored the short list would pass the Bot3 check too.
  two[0]["name"] = "new";
  deliver("OnCurrentTimer", {{"botsBetsDetails", two}, {"balance", "10"}});
  step();
  EXPECT_EQ(text("Bot1Name"), "new");
  EXPECT_EQ(text("Bot3Name"), "bot2");
  EXPECT_TRUE(log.contains("bot details for 2 of 6 seats"));
}

// The table's balance is the account's, as the server sends it at every join.
TEST_F(PayloadReads, EveryJoinSetsTheBalanceTheServerSent) {
  betting("750");
  bet("TigerSpot");
  EXPECT_EQ(text("Balance"), "740.00");
  // A win notice adds nothing of its own: the server's next figure holds it.
  deliver("OnWinNo", {{"winNo", {1, 2}}, {"winningSpot", 2}});
  deliver("OnPlayerWin", {{"winAmount", 20}});
  step();
  // 750 less the 10 chip is 740. Had the notice's 20 been added, this would read 760.
  EXPECT_EQ(text("Balance"), "740.00");
  join("5000");
  step();
  EXPECT_EQ(text("Balance"), "5000.00");
}

TEST_F(PayloadReads, OneResultDrivesTheRevealTheBotsAndTheOnlineSeat) {
  betting();
  json late = bots(6, 30);
  late[5]["name"] = "sixth";
  deliver("OnWinNo", {{"winNo", {8, 8}}, {"previousWins", {1}}, {"winningSpot", 1}, {"botsBetsDetails", late},
                      {"RandomWinAmount", 700}});
  // The seats change 1 s into the reveal, so 1.05 s is just past that point.
  run(1.05);
  EXPECT_EQ(text("Bot6Name"), "sixth");
  EXPECT_EQ(text("Bot6WinText"), "+30");
  EXPECT_EQ(text("OnlineWinText"), "+700");
  // previousWins has one entry, so the rest of XXT is what the strip showed before: a short list
  // does not blank it.
  EXPECT_EQ(text("ResultsStrip"), "results XXT.......");
}

TEST_F(PayloadReads, AResultWithoutCardsOrSeatsStillShowsItsWinner) {
  betting();
  engine::LogCapture log;
  deliver("OnWinNo", {{"winningSpot", 1}});
  // The winner frames run from 3.0 s to about 3.6 s, so 3.1 s falls while they show.
  run(3.1);
  EXPECT_TRUE(shown("TieWinner"));
  EXPECT_EQ(text("Bot1Name"), "bot0");
  EXPECT_TRUE(log.contains("the cards are not shown"));
  EXPECT_TRUE(log.contains("bot details for 0 of 6 seats"));
}

}  // namespace
