/*
 * Plays round results through the table and compares cards, chips, rings, seats and strip at
 * chosen moments of the reveal. A test opens betting first, since a result that comes while the
 * table is still watching reveals nothing, then delivers "OnWinNo" and moves time on with run().
 * Those steps add up, so changing one shifts every later check in the same test. The payload's
 * seats carry other names than the joined ones, which lets a check tell whether the reveal has
 * reached the seats yet.
 */
#include "DragonScripts/Gameplay/RoundWinningHandler.h"

#include <gtest/gtest.h>

#include <regex>

#include "tests/DragonScripts/table_fixture.h"

namespace {

class Reveal : public TableFixture {
 protected:
  // Turns the seats' names from "bot0" into "late0" by dropping the first three letters. The 7 in
  // previousWins is there to show that a code above 2 is drawn as T in the strip.
  json result(int spot, json winNo = {1, 13}) const {
    json late = bots(6, -50);
    for (auto& b : late) b["name"] = "late" + b["name"].get<std::string>().substr(3);
    return {{"winNo", winNo}, {"wins", {spot}}, {"previousWins", {0, 1, 2, 7}}, {"winningSpot", spot},
            {"botsBetsDetails", late}, {"RandomWinAmount", 0}};
  }
  // A chip on each spot, landed, and betting closed.
  void chips_everywhere() {
    // The order matters: chips are taken while betting is open, and the half second lets them land
    // before "OnTimeUp" closes it.
    betting();
    for (const char* s : {"DragonSpot", "TieSpot", "TigerSpot"}) bet(s);
    run(0.5);
    deliver("OnTimeUp");
    step();
  }
  // The payload gives a number but no suit, so any of the four suits passes. regex_match compares
  // the whole name, so card 1 is not taken for card 13.
  bool card(const std::string& name, int number) const {
    return std::regex_match(sprite(name), std::regex("card_[0-3]_" + std::to_string(number)));
  }
};

// From "OnWinNo": first card at once, second at 0.5 s, seats and sweep at 1 s, winner
// frames at 3 s, card backs at 5 s.
TEST_F(Reveal, TheTimelineOfATigerResult) {
  chips_everywhere();
  deliver("OnWinNo", result(2));
  step();
  EXPECT_TRUE(card("Card1", 1));
  EXPECT_EQ(sprite("Card2"), "card_back_dragon");
  EXPECT_EQ(text("ResultsStrip"), "results DXTT......");
  run(0.5);
  EXPECT_TRUE(card("Card2", 13));
  // The seats still show the join's names here, as their change is due at 1 s.
  EXPECT_EQ(text("Bot1Name"), "bot0");
  run(0.5);  // 1.0
  EXPECT_EQ(text("Bot1Name"), "late0");
  EXPECT_EQ(text("Bot1WinText"), "-50");
  EXPECT_EQ(text("OnlineWinText"), "+0");
  EXPECT_EQ(chips_on("Tiger"), 1u);
  run(0.9);  // 1.9: the losing chips went 0.85 s after their flight began
  EXPECT_EQ(chips_on("Dragon"), 0u);
  EXPECT_EQ(chips_on("Tie"), 0u);
  EXPECT_EQ(chips_on("Tiger"), 1u);
  // The stake outlasts the losing chips and is cleared between 1.9 s and 2.1 s, while the winning
  // chip is still due to leave.
  EXPECT_EQ(ui()->tigerBets, 10);
  run(0.2);  // 2.1
  EXPECT_EQ(ui()->tigerBets, 0);
  EXPECT_EQ(text("TigerTotal"), "0");
  EXPECT_TRUE(shown("TigerRing"));
  run(0.85);  // 2.95
  EXPECT_EQ(chips_on("Tiger"), 0u);
  EXPECT_FALSE(shown("TigerWinner"));
  run(0.1);  // 3.05
  EXPECT_FALSE(shown("TigerRing"));
  EXPECT_TRUE(shown("TigerWinner"));
  EXPECT_FALSE(shown("TigerFigure"));
  // Twenty frames take 0.6 s, so they end near 3.6 s and this check falls at 3.75 s.
  run(0.7);  // twenty frames of 0.03 s
  EXPECT_FALSE(shown("TigerWinner"));
  EXPECT_TRUE(shown("TigerFigure"));
  EXPECT_TRUE(card("Card1", 1));
  run(1.3);  // 5.05
  EXPECT_EQ(sprite("Card1"), "card_back_tiger");
  EXPECT_EQ(sprite("Card2"), "card_back_dragon");
}

TEST_F(Reveal, EachCodeShowsItsWinnerAndItsRingAndSweepsTheOthers) {
  const struct {
    int code;
    const char* winner;
    const char* kept;  // the spot whose chips go last
  } cases[] = {{0, "Dragon", "Dragon"}, {1, "Tie", "Tie"}, {2, "Tiger", "Tiger"}, {5, "Tiger", "Tiger"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    SetUp();
    chips_everywhere();
    // The cards are equal in every case, so the winner can come from winningSpot alone and not
    // from comparing them. Code 5 is expected to reveal like 2.
    deliver("OnWinNo", result(c.code, {4, 4}));
    run(1.9);
    for (const char* s : {"Dragon", "Tie", "Tiger"}) EXPECT_EQ(chips_on(s), std::string(s) == c.kept ? 1u : 0u) << s;
    run(1.2);  // 3.1
    for (const char* s : {"Dragon", "Tie", "Tiger"}) {
      EXPECT_EQ(shown(std::string(s) + "Winner"), std::string(s) == c.winner) << s;
      EXPECT_EQ(shown(std::string(s) + "Ring"), std::string(s) != c.winner) << s;
    }
    TearDown();
  }
}

// A result whose cards or strip do not fit the table skips that step and reveals the rest.
TEST_F(Reveal, ResultsThatDoNotFitSkipThatStepOnly) {
  const struct {
    json winNo;
    json previousWins;
    // Card numbers run from 1 to 13, so 0 and 14 are refused, as is a single card. The last case
    // has good cards but twelve results for a strip of ten.
    bool cards;
    std::string strip;
  } cases[] = {
      {{0, 5}, {1}, false, "results XXT......."},
      {{3, 14}, {1}, false, "results XXT......."},
      {{6}, {1}, false, "results XXT......."},
      {{6, 7}, json(std::vector<int>(12, 0)), true, "results DDDDDDDDDD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.winNo.dump());
    SetUp();
    betting();
    engine::LogCapture log;
    json r = result(0);
    r["winNo"] = c.winNo;
    r["previousWins"] = c.previousWins;
    deliver("OnWinNo", r);
    run(0.6);
    EXPECT_EQ(sprite("Card2") != "card_back_dragon", c.cards);
    EXPECT_EQ(log.contains("the cards are not shown") || log.contains("the newest ones are not shown"), true);
    EXPECT_EQ(text("ResultsStrip"), c.strip);
    // This brings the time to 3.2 s, within the winner frames.
    run(2.6);
    EXPECT_TRUE(shown("DragonWinner"));
    TearDown();
  }
}

TEST_F(Reveal, AJoinDuringARevealLetsItFinishAndTheNextResultWaitsForBetting) {
  betting();
  deliver("OnWinNo", result(2, {2, 9}));
  run(1.0);
  // The join comes 1 s in; the winner at 3.1 s and the card backs at 5.1 s show that the reveal
  // kept its own timing.
  join();
  run(2.1);
  EXPECT_TRUE(shown("TigerWinner"));
  run(2.0);
  EXPECT_EQ(sprite("Card1"), "card_back_tiger");
  deliver("OnWinNo", result(0, {9, 2}));
  run(3.2);
  EXPECT_EQ(sprite("Card1"), "card_back_tiger");
  EXPECT_FALSE(shown("DragonWinner"));
}

TEST_F(Reveal, AnUnreadableResultRevealsNothing) {
  betting();
  // One field of the wrong type refuses the whole record, though winningSpot is readable. A
  // missing winNo, by contrast, skips just the cards.
  deliver_text("OnWinNo", R"({"winNo": "high", "winningSpot": 2})");
  run(3.2);
  EXPECT_EQ(sprite("Card1"), "card_back_tiger");
  EXPECT_FALSE(shown("TigerWinner"));
  EXPECT_TRUE(shown("TigerRing"));
}

}  // namespace
