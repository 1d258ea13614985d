// The table's stakes and balance without a server: the answers to the player's chips
// delivered by hand, in the order the chips went out, and the wait that gives a chip back.
#include "DragonScripts/UI/UiHandler.h"

#include <gtest/gtest.h>

#include "tests/DragonScripts/table_fixture.h"

namespace {

class BalanceRule : public TableFixture {
 protected:
  void pick(int value) { PlayAreaScript::Instance->BetValueSelect(value); }
};

// Three chips out at once; the server takes the first, refuses the second (betting had
// closed for it) and takes the third: only the refused one leaves the table.
TEST_F(BalanceRule, EachAnswerSettlesItsOwnChipInTheOrderTheyWent) {
  betting();
  for (const char* spot : {"DragonSpot", "TieSpot", "TigerSpot"}) tap(spot);
  run(0.15);
  EXPECT_EQ(text("Balance"), "9970.00");
  EXPECT_EQ(ui()->stakes.InState(Shared::StakeState::Sent).size(), 3u);
  answer(200);
  EXPECT_EQ(text("Balance"), "9970.00");
  answer(400);
  EXPECT_EQ(text("Balance"), "9980.00");
  answer(200);
  run(0.5);
  EXPECT_EQ(text("Balance"), "9980.00");
  EXPECT_EQ(text("DragonBet"), "10");
  EXPECT_EQ(text("TieBet"), "0");
  EXPECT_EQ(text("TigerBet"), "10");
  EXPECT_EQ(text("TieTotal"), "0");
  EXPECT_EQ(chips_on("Tie"), 0u);
  EXPECT_EQ(chips_on("Tiger"), 1u);
  EXPECT_FALSE(ui()->stakes.Sending());
}

// No answer within 3 s: the chip comes off the balance's debit, the stakes and the table,
// and the server is asked (there is none here, so the join's figure stays). Its answer may
// still come, before any younger chip's: taken while betting is open, the chip is on the
// table again as the server holds it; refused, nothing comes back.
TEST_F(BalanceRule, AChipWithoutAnAnswerIsGivenBackAfterThreeSeconds) {
  const struct {
    int status;
    const char* line;
    const char* stake;
  } cases[] = {{200, "taken after all", "500"}, {400, "an answer after its chip was given back", "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    SetUp();
    betting();
    engine::LogCapture log;
    pick(500);
    tap("TigerSpot");
    run(2.8);
    EXPECT_EQ(text("Balance"), "9500.00");
    run(0.3);
    EXPECT_TRUE(log.contains("no answer in time"));
    EXPECT_EQ(text("Balance"), "10000.00");
    EXPECT_EQ(text("TigerBet"), "0");
    EXPECT_EQ(text("TigerTotal"), "0");
    EXPECT_EQ(chips_on("Tiger"), 0u);
    pick(100);
    tap("DragonSpot");
    run(0.15);
    deliver("OnChipMove", {{"status", c.status}, {"message", "late"}, {"data", {{"balance", 9500}}}});
    step();
    EXPECT_TRUE(log.contains(c.line));
    EXPECT_EQ(text("TigerBet"), c.stake);
    EXPECT_EQ(text("TigerTotal"), c.stake);
    EXPECT_EQ(chips_on("Tiger"), c.status == 200 ? 1u : 0u);
    // The younger chip still waits for its own answer.
    EXPECT_EQ(ui()->stakes.InState(Shared::StakeState::Sent).size(), 1u);
    EXPECT_EQ(text("DragonBet"), "100");
    TearDown();
  }
}

// The shown balance is the last figure of the server's less the chips still out; a win
// notice adds nothing to it, whenever it comes, and asks the server instead.
TEST_F(BalanceRule, AWinNoticeAsksTheServerAndAddsNothingToTheFigure) {
  const struct {
    const char* name;
    bool result_after_join;
  } cases[] = {{"result seen after the join", true}, {"join after the result", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    engine::LogCapture log;
    join();
    if (c.result_after_join) deliver("OnWinNo", {{"winNo", {1, 2}}, {"winningSpot", 2}});
    deliver("OnPlayerWin", {{"winAmount", 250}});
    step();
    EXPECT_EQ(text("Balance"), "10000.00");
    EXPECT_EQ(text("PlayerWinText"), "+250");
    EXPECT_TRUE(log.contains("asking the server for the balance"));
    TearDown();
  }
}

// A join while a chip is still out: the new figure may or may not hold it, so the chip
// stays out of the shown balance until its answer.
TEST_F(BalanceRule, AJoinKeepsAChipStillOutOffTheShownBalance) {
  betting();
  pick(100);
  tap("DragonSpot");
  run(0.15);
  join("7000");
  step();
  EXPECT_EQ(text("Balance"), "6900.00");
  answer(200);
  EXPECT_EQ(text("Balance"), "6900.00");
  EXPECT_EQ(text("DragonBet"), "100");
}

}  // namespace
