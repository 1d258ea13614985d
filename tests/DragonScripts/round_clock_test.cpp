/*
 * Follows the table's clock through betting, time up, waiting and the watching state after a join.
 * The tests deliver the server's events, move time on by fractions of a second and read the phase,
 * the countdown and the banners, along with the flag that stops chips. Checks sit between whole
 * seconds so that they do not depend on which frame a second falls in.
 */
#include "DragonScripts/Gameplay/Timer.h"

#include <gtest/gtest.h>

#include "tests/DragonScripts/table_fixture.h"

namespace {

using RoundClock = TableFixture;

// What the clock shows half a second into each second of betting, and whether chips are
// still taken, with and without the server's "OnTimeUp" 14.5 s after the start.
TEST_F(RoundClock, BettingCountsFifteenDownAndClosesAtTheServersTimeUpOrAfterSixteenSeconds) {
  for (const bool server_time_up : {false, true}) {
    SCOPED_TRACE(server_time_up ? "with OnTimeUp" : "without OnTimeUp");
    SetUp();
    betting();
    EXPECT_FALSE(chips()->isTimeUp);
    run(0.2);
    EXPECT_TRUE(shown("PlaceBets"));
    EXPECT_EQ(sprite("PlaceBets"), "banner_start");
    for (int second = 0; second < 14; ++second) {
      // The first pass adds 0.3 to the 0.2 already run, so the checks fall at 0.5 s, 1.5 s and so
      // on to 13.5 s, where the countdown goes from 15 to 2.
      run(second == 0 ? 0.3 : 1.0);
      EXPECT_EQ(text("Phase"), "Start Time");
      EXPECT_EQ(text("Countdown"), std::to_string(15 - second));
      if (second == 1) {
        EXPECT_FALSE(shown("PlaceBets"));
      }
    }
    run(0.7);  // 14.2: one second left
    EXPECT_EQ(text("Countdown"), "1");
    EXPECT_TRUE(shown("PlaceBets"));
    EXPECT_EQ(sprite("PlaceBets"), "banner_stop");
    run(0.3);  // 14.5
    if (server_time_up) {
      deliver("OnTimeUp");
      step();
      EXPECT_TRUE(chips()->isTimeUp);
      EXPECT_EQ(text("Phase"), "Time Up");
      EXPECT_EQ(text("Countdown"), "10");
      // Time up counts ten seconds down, so half a second more is sure to reach 0.
      run(10.5);
      EXPECT_EQ(text("Countdown"), "0");
    } else {
      run(1.0);  // 15.5
      EXPECT_EQ(text("Countdown"), "0");
      // The countdown reaches 0 a second before chips are refused, so a 0 on the clock does not
      // mean that betting has closed.
      EXPECT_FALSE(chips()->isTimeUp);
      run(1.0);  // 16.5
      EXPECT_TRUE(chips()->isTimeUp);
      // Closing without the server sets isTimeUp and leaves gamestate at canBet, so gamestate
      // alone cannot tell whether chips are taken.
      EXPECT_EQ(timer()->gamestate, Dragon::Gameplay::gameState::canBet);
      run(3.0);
      EXPECT_EQ(text("Phase"), "Start Time");
      EXPECT_EQ(text("Countdown"), "0");
    }
    TearDown();
  }
}

TEST_F(RoundClock, AWaitAfterARoundCountsThreeDownAndPlaysTheVsFrames) {
  betting();
  deliver("OnTimeUp");
  run(1);
  deliver("OnWait");
  step();
  EXPECT_TRUE(shown("VsPanel"));
  EXPECT_EQ(timer()->gamestate, Dragon::Gameplay::gameState::wait);
  EXPECT_EQ(text("Phase"), "Wait Time");
  EXPECT_EQ(text("Countdown"), "3");
  // The frames take 1.08 s in total, so the panel is gone by 1.2 s.
  run(1.2);  // 24 frames of 0.045 s
  EXPECT_FALSE(shown("VsPanel"));
  run(2.0);
  EXPECT_EQ(text("Countdown"), "0");
}

// Each join puts the table back to watching until betting next opens.
TEST_F(RoundClock, EveryJoinStartsAFirstRoundThatOnlyTheNextTimerStartEnds) {
  const json result = {{"winNo", {3, 9}}, {"previousWins", {2, 2, 2}}, {"winningSpot", 2}};
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit == 0 ? "first join" : "join again after a round");
    join();
    step();
    EXPECT_TRUE(timer()->is_a_FirstRound);
    EXPECT_TRUE(shown("MessagePopUp"));
    EXPECT_EQ(text("MessageText"), "please wait for next round...");
    deliver("OnTimeUp");
    step();
    EXPECT_NE(text("Phase"), "Time Up");
    deliver("OnWinNo", result);
    run(1.5);
    EXPECT_NE(sprite("Card2"), "card_0_9");
    // rfind from position 0 finds the text at the very start or not at all, which makes this a
    // prefix check.
    EXPECT_EQ(sprite("Card1").rfind("card_back", 0), 0u);
    // The stake of the visit before can still be there on the second pass, so the tap is measured
    // against the figure found here and not against 0.
    const int staked = ui()->tigerBets;
    tap("TigerSpot");
    run(0.2);
    EXPECT_EQ(ui()->tigerBets, staked);
    deliver("OnWait");
    step();
    EXPECT_TRUE(shown("VsPanel"));
    EXPECT_FALSE(shown("MessagePopUp"));
    EXPECT_NE(text("Countdown"), "3");  // no wait countdown
    run(1.5);
    deliver("OnTimerStart");
    step();
    EXPECT_FALSE(timer()->is_a_FirstRound);
    tap("TigerSpot");
    run(0.2);
    EXPECT_EQ(ui()->tigerBets, 10);  // the opening cleared the round's stakes
    deliver("OnWait");
    run(4);
    EXPECT_EQ(text("Phase"), "Wait Time");
  }
}

}  // namespace
