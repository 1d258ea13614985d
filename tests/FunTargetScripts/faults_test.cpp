#include "FunTargetScripts/Gameplay/FunTargetGamePlay.h"

#include <gtest/gtest.h>

#include <string>

#include "Shared/Points.h"
#include "tests/FunTargetScripts/funtarget_fixture.h"

// The room after the server went away and came back: a dropped link, a stalled server and a
// restarted one, at each phase of a round. By the end of the next round the table shows the
// server's balance again, and no chip is left on the board unsent.
namespace funtarget_test {
namespace {

enum class Fault { Drop, Stall, Restart };
enum class Phase { Betting, AfterTheBet, AtTheResult, AtTheTake };

struct FaultCase {
  const char* name;
  Fault fault;
  Phase phase;
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

constexpr auto kReplyTimeOut = std::chrono::milliseconds(1500);
constexpr auto kStall = std::chrono::milliseconds(2000);  // past the bet reply's time-out
constexpr auto kDown = std::chrono::milliseconds(300);
constexpr double kBalanceAfterRestart = 3000;  // what the database holds when it is back

class Faults : public RoomTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    Shared::AppSettings::Get().http_timeout = kReplyTimeOut;
  }
  void stake(int digit, int chip_value) {
    chip(chip_value);
    tap_digit(digit);
  }
  void confirm() {
    click("BetOkBtn");
    ASSERT_TRUE(run_until_network([&] { return screen()->isBetConfirmed(); }));
  }

  // The fault, and frames until the server answers again (and the room joined anew where
  // the link went).
  void hit_and_recover(Fault fault, const std::function<void()>& meanwhile = {}) {
    const std::size_t joins = seen("joins");
    switch (fault) {
      case Fault::Drop:
        backend_.drop(socket_->connection_id());
        break;
      case Fault::Stall:
        backend_.stall(kStall);
        break;
      case Fault::Restart:
        backend_.restart(kDown, kBalanceAfterRestart);
        break;
    }
    // A restarted server answers nothing, its test controls neither, until it is up.
    if (fault == Fault::Restart) run_until_late_reply([] { return false; }, kDown + std::chrono::milliseconds(100));
    if (meanwhile) meanwhile();
    if (fault == Fault::Stall) {
      // The room's clock runs at the wall clock's pace, as it would while a server is stuck.
      run_until_late_reply([] { return false; }, kStall + std::chrono::milliseconds(300));
    } else {
      ASSERT_TRUE(run_until_network([&] { return seen("joins") > joins; })) << "the room did not join again";
    }
    settle();
  }

  // Lets the round under way run out, then plays one more round to its end, taking a win
  // that waits; the balance the table shows then.
  void play_to_the_end_of_the_next_round(bool result_out) {
    if (!result_out) {
      run_until([&] { return text_of("Timer") == "0:0"; }, 30);
      result(1, "1X");
    }
    if (screen()->WinPending()) take();
    start_round(13);
    EXPECT_TRUE(screen()->canPlaceBet) << "the next round's board stays shut";
    EXPECT_FALSE(screen()->isBetConfirmed()) << "a bet of a round that is over holds the next one";
    settle();
    // The win of a round whose result went by unseen shows now.
    if (screen()->WinPending()) take();
    ASSERT_TRUE(run_until([&] { return text_of("Timer") == "0:0"; }, 20));
    settle();
    result(2, "1X");
    if (screen()->WinPending()) take();
    settle();
  }
  void take() {
    click("TakeBtn");
    run_until_network([&] { return !screen()->isProcessingTake && !screen()->WinPending(); });
    settle();
  }
};

TEST_P(Faults, TheTableShowsTheServersBalanceByTheEndOfTheNextRound) {
  const FaultCase c = GetParam();
  open_room();
  start_round(25);
  ASSERT_EQ(text_of("Balance"), "5000.00");
  bool result_out = false;
  switch (c.phase) {
    case Phase::Betting:
      // Nothing at stake: no reply of this round brings the server's figure.
      hit_and_recover(c.fault);
      break;
    case Phase::AfterTheBet:
      // The server books the bet; its answer is still out when the fault comes.
      control("betreply", {{"mode", "hold"}, {"holdMs", 1000}});
      stake(4, 100);
      click("BetOkBtn");
      ASSERT_TRUE(run_until_network([&] { return seen("bets") == 1; }));
      hit_and_recover(c.fault, [&] { control("betreply", {{"mode", "normal"}}); });
      break;
    case Phase::AtTheResult:
      stake(4, 100);
      confirm();
      ASSERT_TRUE(run_until([&] { return text_of("Timer") == "0:0"; }, 30));
      hit_and_recover(c.fault, [&] { control("result", {{"winNo", 4}, {"winX", "1X"}}); });
      result_out = true;
      break;
    case Phase::AtTheTake:
      stake(4, 100);
      confirm();
      ASSERT_TRUE(run_until([&] { return text_of("Timer") == "0:0"; }, 30));
      result(4, "1X");
      ASSERT_TRUE(screen()->WinPending());
      click("TakeBtn");
      hit_and_recover(c.fault);
      result_out = true;
      break;
  }
  play_to_the_end_of_the_next_round(result_out);
  ASSERT_NE(screen(), nullptr);
  EXPECT_EQ(active(), "Fun Target");
  EXPECT_FALSE(screen()->stakes.HasPlaced()) << "a chip left on the board unsent";
  EXPECT_FALSE(screen()->stakes.Sending()) << "a chip never answered nor given back";
  EXPECT_FALSE(screen()->WinPending());
  EXPECT_EQ(text_of("Balance"), Shared::PointsText(server_balance()));
}

TEST_F(Faults, ChipsSentWhileTheLinkIsDownComeBackAndTheLinkBackTakesTheNext) {
  open_room();
  start_round(40);
  const std::size_t joins = seen("joins");
  backend_.restart(std::chrono::milliseconds(600), kBalanceAfterRestart);
  ASSERT_TRUE(run_until_network([&] { return !socket_->is_link_up(); }));
  stake(4, 100);
  click("BetOkBtn");
  // Lost with the link: no answer comes, and the reply's time-out gives the chips back.
  ASSERT_TRUE(run_until([&] { return !screen()->stakes.Sending(); }, 5));
  EXPECT_EQ(stake_of(4), "");
  EXPECT_EQ(text_of("Message"), "Bet rejected. Please try again.");
  EXPECT_TRUE(screen()->canPlaceBet);

  ASSERT_TRUE(run_until_network([&] { return seen("joins") > joins; }));
  settle();
  stake(5, 100);
  confirm();
  EXPECT_EQ(server_balance(), 2900);
  EXPECT_EQ(text_of("Balance"), "2900.00");
}

const FaultCase kFaultCases[] = {
    {"DropWhileBetting", Fault::Drop, Phase::Betting},
    {"DropAfterTheBet", Fault::Drop, Phase::AfterTheBet},
    {"DropAtTheResult", Fault::Drop, Phase::AtTheResult},
    {"DropAtTheTake", Fault::Drop, Phase::AtTheTake},
    {"StallWhileBetting", Fault::Stall, Phase::Betting},
    {"StallAfterTheBet", Fault::Stall, Phase::AfterTheBet},
    {"StallAtTheResult", Fault::Stall, Phase::AtTheResult},
    {"StallAtTheTake", Fault::Stall, Phase::AtTheTake},
    {"RestartWhileBetting", Fault::Restart, Phase::Betting},
    {"RestartAfterTheBet", Fault::Restart, Phase::AfterTheBet},
    {"RestartAtTheResult", Fault::Restart, Phase::AtTheResult},
    {"RestartAtTheTake", Fault::Restart, Phase::AtTheTake},
};

INSTANTIATE_TEST_SUITE_P(Cases, Faults, ::testing::ValuesIn(kFaultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace funtarget_test
