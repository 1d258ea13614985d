/*
 * Drives the owner of a round's stakes through placing, sending, answers, time-outs and settling,
 * and checks the money after each move. The main test is a table: every case runs its steps in
 * order on one owner, and each step names the balance shown, the open stakes and the accepted
 * stakes expected after it. Two smaller tests cover the limits on placing and what a result does
 * to stakes in different states.
 */
#include "Shared/RoundStakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Shared::RoundStakes;
using Shared::StakeState;

// One step of a round and what the owner must say after it.
struct Step {
  std::string what;
  std::function<void(RoundStakes&)> act;
  // The balance the player sees: the last known figure less the open stakes.
  double shown;
  double open;      // placed + sent
  // Settled stakes drop out of this sum, so a case with 150 accepted expects 0 after Settle.
  double accepted;  // accepted this round
};

struct Case {
  std::string name;
  std::vector<Step> steps;
};

// A fatal assertion leaves only this helper, not the calling step, so a refused chip is reported
// here and the step's later calls still run.
void Place(RoundStakes& s, const char* spot, double v) { ASSERT_TRUE(s.Place(spot, v)); }

// A timed-out stake is no longer open, so its money shows again, but it is remembered until the
// round ends. When a late answer takes it, the accepted sum grows by 100 while the balance stays
// at 1000; the debit arrives with the next Report(900).
TEST(RoundStakes, TransitionsKeepTheShownBalanceWithTheServers) {
  // To trace the case answered stake by stake: 1000 less 170 open shows 830. Taking a without a
  // figure lowers the known balance to 900 and the open sum to 70, so 830 stays. Refusing b with
  // the figure 900 leaves 20 open and shows 880. Taking c with the figure 880 leaves nothing open,
  // and 880 stays.
  const std::vector<Case> cases = {
      {"placed, sent, accepted with the reply's balance",
       {{"join", [](auto& s) { s.Report(1000); }, 1000, 0, 0},
        {"two chips", [](auto& s) { Place(s, "a", 100); Place(s, "b", 50); }, 850, 150, 0},
        {"send", [](auto& s) { EXPECT_EQ(s.Send().size(), 2u); }, 850, 150, 0},
        {"accept", [](auto& s) { s.Accept(850); }, 850, 0, 150},
        {"result", [](auto& s) { s.Settle(); }, 850, 0, 0}}},
      {"accepted without a figure moves the stakes into the reported balance",
       {{"join", [](auto& s) { s.Report(1000); }, 1000, 0, 0},
        {"chip and send", [](auto& s) { Place(s, "a", 100); s.Send(); }, 900, 100, 0},
        {"accept", [](auto& s) { s.Accept(); }, 900, 0, 100}}},
      {"refused with a balance gives the stakes back and takes the figure",
       {{"join", [](auto& s) { s.Report(1000); }, 1000, 0, 0},
        {"chip and send", [](auto& s) { Place(s, "a", 300); s.Send(); }, 700, 300, 0},
        {"400", [](auto& s) { EXPECT_EQ(s.Refuse(990), 300); }, 990, 0, 0}}},
      {"unanswered gives back only what was in flight",
       {{"join", [](auto& s) { s.Report(1000); }, 1000, 0, 0},
        {"chip, send, chip", [](auto& s) { Place(s, "a", 100); s.Send(); Place(s, "b", 20); }, 880, 120, 0},
        {"time-out", [](auto& s) { EXPECT_EQ(s.Refuse(), 100); }, 980, 20, 0}}},
      {"a time-out gives back and a late answer finds its stake",
       {{"join", [](auto& s) { s.Report(1000); }, 1000, 0, 0},
        {"two chips out", [](auto& s) { Place(s, "a", 100); Place(s, "b", 50); s.Send(); }, 850, 150, 0},
        {"time-out", [](auto& s) { EXPECT_EQ(s.TimeOut(), 150); }, 1000, 0, 0},
        {"nothing answered in time", [](auto& s) { EXPECT_FALSE(s.AnswerOldest(true)); }, 1000, 0, 0},
        {"late: taken", [](auto& s) { EXPECT_EQ(s.AnswerLate(true)->spot, "a"); }, 1000, 0, 100},
        {"its debit comes with the figure", [](auto& s) { s.Report(900); }, 900, 0, 100},
        {"late: refused", [](auto& s) { EXPECT_EQ(s.AnswerLate(false)->spot, "b"); }, 900, 0, 100},
        {"none left", [](auto& s) { EXPECT_FALSE(s.AnswerLate(true)); }, 900, 0, 100}}},
      {"an unanswered stake is forgotten with its round",
       {{"join", [](auto& s) { s.Report(1000); }, 1000, 0, 0},
        {"chip out, time-out", [](auto& s) { Place(s, "a", 100); s.Send(); s.TimeOut(); }, 1000, 0, 0},
        {"no undo or clear touches it", [](auto& s) { EXPECT_FALSE(s.Undo()); EXPECT_EQ(s.Clear(), 0); }, 1000, 0, 0},
        {"next round", [](auto& s) { s.Settle(); s.NewRound(2); }, 1000, 0, 0},
        {"its late answer finds nothing", [](auto& s) { EXPECT_FALSE(s.AnswerLate(true)); }, 1000, 0, 0}}},
      {"a placed stake never sent is given back at the close",
       {{"join", [](auto& s) { s.Report(500); }, 500, 0, 0},
        {"chip", [](auto& s) { Place(s, "a", 200); }, 300, 200, 0},
        {"close", [](auto& s) { EXPECT_EQ(s.CloseRound(), 200); }, 500, 0, 0}}},
      {"undo and clear touch placed stakes only",
       {{"join", [](auto& s) { s.Report(1000); }, 1000, 0, 0},
        {"restore", [](auto& s) { s.Restore("r", 400); }, 1000, 0, 400},
        {"sent chip", [](auto& s) { Place(s, "a", 100); s.Send(); }, 900, 100, 400},
        {"two placed", [](auto& s) { Place(s, "b", 10); Place(s, "c", 20); }, 870, 130, 400},
        {"undo", [](auto& s) { EXPECT_EQ(s.Undo()->spot, "c"); }, 890, 110, 400},
        {"clear", [](auto& s) { EXPECT_EQ(s.Clear(), 10); }, 900, 100, 400},
        {"undo finds nothing", [](auto& s) { EXPECT_FALSE(s.Undo()); }, 900, 100, 400}}},
      {"the settled round is no stake of the next one",
       {{"join", [](auto& s) { s.Report(1000); }, 1000, 0, 0},
        {"bet", [](auto& s) { Place(s, "a", 100); s.Send(); s.Accept(900); }, 900, 0, 100},
        {"result", [](auto& s) { s.Settle(); }, 900, 0, 0},
        {"next round", [](auto& s) { s.NewRound(2); }, 900, 0, 0},
        {"undo has nothing", [](auto& s) { EXPECT_FALSE(s.Undo()); EXPECT_EQ(s.Clear(), 0); }, 900, 0, 0}}},
      {"each stake answered on its own, oldest first",
       {{"join", [](auto& s) { s.Report(1000); }, 1000, 0, 0},
        {"three chips out", [](auto& s) { Place(s, "a", 100); Place(s, "b", 50); Place(s, "c", 20); s.Send(); },
         830, 170, 0},
        {"a taken, no figure", [](auto& s) { EXPECT_EQ(s.AnswerOldest(true)->spot, "a"); }, 830, 70, 100},
        {"b refused with a figure", [](auto& s) { EXPECT_EQ(s.AnswerOldest(false, 900)->spot, "b"); }, 880, 20, 100},
        {"c taken with a figure", [](auto& s) { EXPECT_EQ(s.AnswerOldest(true, 880)->spot, "c"); }, 880, 0, 120},
        {"nothing left in flight", [](auto& s) { EXPECT_FALSE(s.AnswerOldest(true)); }, 880, 0, 120}}},
      {"a credited win counts until the next report",
       {{"join", [](auto& s) { s.Report(900); }, 900, 0, 0},
        {"take", [](auto& s) { s.Credit(190); }, 1090, 0, 0},
        {"server's figure", [](auto& s) { s.Report(1090); }, 1090, 0, 0}}},
  };
  for (const auto& c : cases) {
    // A fresh owner for each case; within a case the steps build on one another, so the first
    // failing step is the one to read.
    RoundStakes s;
    // Round 1 is opened here so that the steps calling NewRound(2) move on to a different round.
    s.NewRound(1);
    for (const auto& step : c.steps) {
      SCOPED_TRACE(c.name + ": " + step.what);
      step.act(s);
      EXPECT_DOUBLE_EQ(s.Shown(), step.shown);
      EXPECT_DOUBLE_EQ(s.OpenTotal(), step.open);
      EXPECT_DOUBLE_EQ(s.Total(StakeState::Accepted), step.accepted);
    }
  }
}

TEST(RoundStakes, PlacingIsBoundByTheShownBalance) {
  RoundStakes s;
  // Without a reported balance there is nothing to stake against, so even a small chip is refused.
  EXPECT_FALSE(s.Place("a", 10)) << "no figure yet";
  s.Report(100);
  EXPECT_FALSE(s.Place("a", 0));
  EXPECT_FALSE(s.Place("a", -5));
  EXPECT_TRUE(s.Place("a", 60));
  // Only 40 of the 100 is still shown after the first chip, so 50 is refused; exactly 40 passes
  // and brings the balance to 0.
  EXPECT_FALSE(s.Place("b", 50));
  EXPECT_TRUE(s.Place("b", 40));
  // Still 60: the refused zero and negative stakes left nothing on the spot.
  EXPECT_DOUBLE_EQ(s.OnSpot("a"), 60);
  EXPECT_DOUBLE_EQ(s.Shown(), 0);
}

TEST(RoundStakes, ResultGivesBackWhatWasNeverSentAndSettlesTheRest) {
  RoundStakes s;
  s.Report(1000);
  ASSERT_TRUE(s.Place("a", 100));
  s.Send();
  s.Accept(900);
  ASSERT_TRUE(s.Place("b", 50));
  // At this point a is accepted and b only placed, with 850 shown. Settling returns b's 50, which
  // makes 900, and moves a's 100 to the settled sum.
  s.Settle();
  EXPECT_DOUBLE_EQ(s.Shown(), 900);
  EXPECT_FALSE(s.HasPlaced());
  EXPECT_DOUBLE_EQ(s.Total(StakeState::Settled), 100);
  EXPECT_DOUBLE_EQ(s.OnSpot("a"), 0) << "a settled chip is not this round's stake";
}

}  // namespace
