#include "FunTargetScripts/Gameplay/FunTargetGamePlay.h"

#include <gtest/gtest.h>

#include "tests/FunTargetScripts/funtarget_fixture.h"

// The stakes of a round against the test server: what the screen shows and what the server
// holds stay one, across visits and whatever the server does with its replies and wins.
namespace funtarget_test {
namespace {

class Stakes : public RoomTest {
 protected:
  void stake(int digit, int chip_value) {
    chip(chip_value);
    tap_digit(digit);
  }
  // BET OK, then frames until the server has the bet and its answer came back.
  void confirm(std::size_t bets_before) {
    click("BetOkBtn");
    ASSERT_TRUE(run_until_network([&] { return seen("bets") > bets_before; }));
    settle();
  }
  void leave() {
    click("ExitBtn");
    ASSERT_TRUE(run_until_network([&] { return active() == "MainScene"; }));
  }
  void take() {
    click("TakeBtn");
    ASSERT_TRUE(run_until_network([&] { return !screen()->isProcessingTake && !screen()->WinPending(); }));
    settle();
  }
  std::string shown_balance() { return text_of("Balance"); }
  static std::string points(int v) { return std::to_string(v) + ".00"; }
};

TEST_F(Stakes, AReturnInALaterRoundLeavesTheLastVisitsBetBehind) {
  // Visit one: a bet confirmed in round 101, then the lobby; round 101 ends without it.
  open_room();
  start_round(40);
  stake(3, 100);
  confirm(0);
  ASSERT_EQ(server_balance(), 4900);
  leave();
  control("result", {{"winNo", 5}});
  control("start", {{"seconds", 22}});

  // Visit two, in round 102: the board is open and what is placed now is this round's.
  open_room();
  settle();
  EXPECT_TRUE(screen()->canPlaceBet);
  stake(4, 500);
  EXPECT_EQ(shown_balance(), points(4400));
  ASSERT_TRUE(run_until_network([&] { return seen("bets") == 2; })) << "the countdown's send skipped the chips";
  EXPECT_EQ(state()["bets"][1]["stakes"][4], 500);
  settle();
  result(1, "1X");
  EXPECT_EQ(shown_balance(), points(4400));
  EXPECT_EQ(server_balance(), 4400);

  // The leave keeps no confirmed bet of a round that is over.
  leave();
  EXPECT_FALSE(withingame::confirmed);
}

TEST_F(Stakes, ARestoredBetIsTheServersNotTheBoards) {
  open_room();
  start_round(60);
  stake(6, 500);
  confirm(0);
  leave();

  // Back in the same round: the bet shows, paid once.
  open_room();
  ASSERT_TRUE(run_until_network([&] { return stake_of(6) == "500"; }));
  settle();
  EXPECT_EQ(shown_balance(), points(4500));
  // Double and clear touch only what this visit placed: there is nothing of the kind.
  click("DoubleBtn");
  EXPECT_EQ(shown_balance(), points(4500));
  EXPECT_EQ(stake_of(6), "500");
  click("ClearBtn");
  EXPECT_EQ(shown_balance(), points(4500));
  EXPECT_EQ(stake_of(6), "500");
  // The board stays closed: a chip would only meet the server's "already accepted".
  stake(2, 100);
  click("BetOkBtn");
  settle();
  EXPECT_EQ(seen("bets"), 1u);
  EXPECT_EQ(stake_of(2), "");
  EXPECT_EQ(shown_balance(), points(4500));
  EXPECT_EQ(server_balance(), 4500);
}

TEST_F(Stakes, EveryRecordSentKeepsItsFieldOrder) {
  open_room();
  start_round(40);
  stake(1, 50);
  confirm(0);
  const auto s = state();
  EXPECT_EQ(s["bets"][0]["keys"], nlohmann::json({"playerId", "BetOnZero", "BetOnOne", "BetOnTwo", "BetOnThree",
                                                  "BetOnFour", "BetOnFive", "BetOnSix", "BetOnSeven", "BetOnEight",
                                                  "BetOnNine"}));
  EXPECT_EQ(s["joins"][0], nlohmann::json({"playerId", "profilePic", "balance", "gameId"}));
}

// ---- what a real server may do

TEST_F(Stakes, AWinBookedAtTheResultAndAnnouncedLaterIsCountedOnce) {
  control("config", {{"winBooking", "result"}, {"winDelayMs", 400}});
  open_room();
  start_round(40);
  stake(3, 100);
  confirm(0);
  const std::size_t asked = seen("winamount");
  control("result", {{"winNo", 3}, {"winX", "1X"}});
  EXPECT_EQ(server_balance(), 5800);  // booked at once
  ASSERT_TRUE(run_until_network([&] { return seen("winamount") > asked; }));
  ASSERT_TRUE(run_until_late_reply([&] { return screen()->WinPending(); }));
  EXPECT_EQ(text_of("WinText"), "900");
  EXPECT_EQ(shown_balance(), points(4900));  // the player's only once taken
  take();
  EXPECT_EQ(shown_balance(), points(5800));
  EXPECT_EQ(server_balance(), 5800);
  // The next round's bet answers with the server's figure, which already holds the win.
  start_round(40);
  stake(2, 100);
  confirm(1);
  EXPECT_EQ(shown_balance(), points(5700));
  EXPECT_EQ(server_balance(), 5700);
}

TEST_F(Stakes, ABetRefusedBetweenRoundsComesBackAndTheNextRoundTakesIt) {
  control("config", {{"betweenRounds", "refuse"}});
  open_room();
  start_round(40);
  result(2, "1X");
  // The result without a win opens the board; the server takes nothing until the round starts.
  stake(5, 100);
  confirm(0);
  EXPECT_EQ(text_of("Message"), "Betting is closed");
  EXPECT_EQ(stake_of(5), "");
  EXPECT_EQ(shown_balance(), points(5000));
  EXPECT_TRUE(screen()->canPlaceBet);
  start_round(40);
  stake(5, 100);
  confirm(1);
  EXPECT_EQ(shown_balance(), points(4900));
  EXPECT_EQ(server_balance(), 4900);
}

TEST_F(Stakes, AReplyHeldPastTheTimeOutStillPutsTheBetBack) {
  control("betreply", {{"mode", "hold"}, {"holdMs", 1500}});
  open_room();
  start_round(60);
  stake(7, 100);
  click("BetOkBtn");
  // The time-out (3 s of game time) comes first: the stakes go back.
  ASSERT_TRUE(run_until([&] { return text_of("Message") == "Bet rejected. Please try again."; }, 5));
  EXPECT_EQ(shown_balance(), points(5000));
  EXPECT_EQ(stake_of(7), "");
  // The server applied it all the same; its late answer puts the bet back as the server's.
  ASSERT_TRUE(run_until_network([&] { return stake_of(7) == "100"; }));
  EXPECT_EQ(shown_balance(), points(4900));
  EXPECT_EQ(server_balance(), 4900);
  EXPECT_FALSE(screen()->canPlaceBet);
  result(7, "1X");
  ASSERT_TRUE(run_until_network([&] { return screen()->WinPending(); }));
  take();
  EXPECT_EQ(shown_balance(), points(5800));
  EXPECT_EQ(server_balance(), 5800);
}

TEST_F(Stakes, AReplyLostWithTheLinkIsSettledByTheServersBalance) {
  control("betreply", {{"mode", "hold"}, {"holdMs", 800}});
  open_room();
  start_round(60);
  stake(7, 100);
  click("BetOkBtn");
  ASSERT_TRUE(run_until_network([&] { return seen("bets") == 1; }));
  // The link drops while the server holds the answer: it goes out on a link that is gone.
  const std::size_t joins = seen("joins");
  backend_.drop(socket_->connection_id());
  ASSERT_TRUE(run_until_network([&] { return seen("joins") > joins; }));
  // The time-out gives the stakes back; the server's balance then says it has them.
  ASSERT_TRUE(run_until([&] { return !screen()->stakes.Sending(); }, 5));
  ASSERT_TRUE(run_until_network([&] { return shown_balance() == points(4900); })) << shown_balance();
  EXPECT_EQ(server_balance(), 4900);
  settle();
  EXPECT_EQ(shown_balance(), points(4900));
  result(1, "1X");
  EXPECT_EQ(shown_balance(), points(4900));
  EXPECT_EQ(server_balance(), 4900);
}

TEST_F(Stakes, AReturnStartsFromTheServersBalanceNotAStaleOne) {
  control("betreply", {{"mode", "hold"}, {"holdMs", 6000}});
  open_room();
  start_round(60);
  stake(7, 100);
  click("BetOkBtn");
  ASSERT_TRUE(run_until_network([&] { return seen("bets") == 1; }));
  ASSERT_TRUE(run_until([&] { return !screen()->stakes.Sending(); }, 5));
  // Paused before anything told the screen that the server took the bet.
  const engine::Weak<FunTargetGamePlay> before(screen());
  engine::world().application_pause(true);
  engine::world().application_pause(false);
  ASSERT_TRUE(run_until_network([&] { return !before && screen() && link() && link()->on_current; }));
  ASSERT_TRUE(run_until_network([&] { return shown_balance() == points(4900); }, std::chrono::seconds(2)))
      << shown_balance();
  EXPECT_EQ(server_balance(), 4900);
}

}  // namespace
}  // namespace funtarget_test
