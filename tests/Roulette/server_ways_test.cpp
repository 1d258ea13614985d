#include "tests/Roulette/roulette_fixture.h"

#include <utility>

namespace roulette_test {
namespace {

// What a real server may do besides the plain flow: book a win at the result, refuse a bet
// between rounds, answer a bet after the client gave up on it. The shown balance follows.
class ServerWays : public RouletteTest {
 protected:
  void bet_100_on_17() {
    cmd("tap chipNo100Btn");
    cmd("tap 17");
    cmd("tap BetOkBtn");
  }
  void take() {
    cmd("tap TakeBtn");
    ASSERT_TRUE(until([&] { return text("Win") == "0"; }, 10));
    settle();
    run_for(0.5);
    settle();
  }
  void leave_and_return() {
    cmd("tap ExitBtn");
    ASSERT_TRUE(until_network([&] { return engine::world().active_scene_name() == "MainScene"; }));
    engine::world().load_scene("New_RouletteGame", engine::LoadMode::Additive);
    ASSERT_TRUE(until_network([&] { return engine::world().active_scene_name() == "New_RouletteGame"; }));
    ASSERT_TRUE(until_network([&] { return text("Win") == "3600"; }));
    settle();
  }
};

TEST_F(ServerWays, AWinBookedAtTheResultIsCountedOnceWhenTaken) {
  const struct {
    const char* name;
    bool late;         // taken past the next round's 10-s mark
    bool return_first; // taken after leaving and coming back
  } cases[] = {{"early", false, false}, {"late", true, false}, {"after a return", false, true}};
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!std::exchange(first, false)) {
      TearDown();
      backend_.post("/api/lobbytest/reset", nlohmann::json::object());
      backend_.post("/api/roulettetest/reset", nlohmann::json::object());
      SetUp();
    }
    control("config", {{"bookWin", true}});
    enter(5, 0);
    open_round(25);
    bet_100_on_17();
    ASSERT_TRUE(until_network([&] { return screen()->isBetConfirmed(); }));
    finish_round(17);
    ASSERT_EQ(text("Win"), "3600");
    EXPECT_EQ(server_balance(), 8500);  // booked with the result
    EXPECT_EQ(text("Balance"), "4900.00");
    if (c.return_first) leave_and_return();
    open_round(c.late ? 14 : 25);
    if (c.late) {
      ASSERT_TRUE(until([&] { return screen()->currentTime == 9; }, 10));
    }
    take();
    EXPECT_EQ(server_balance(), 8500);
    EXPECT_EQ(text("Balance"), "8500.00");
    EXPECT_FLOAT_EQ(prefs().get_float("points"), 8500.f);
    cmd("tap chipNo10Btn");
    cmd("tap 9");
    EXPECT_EQ(stake("9"), c.late ? 0 : 10) << "betting opens again only before the 10-s mark";
  }
}

TEST_F(ServerWays, ABetBetweenRoundsIsRefusedAndItsChipsComeBack) {
  enter(5, 40);
  cmd("tap chipNo50Btn");
  cmd("tap Red");
  EXPECT_EQ(text("Balance"), "4950.00");
  control("timeup", {{"quiet", true}});  // the server closed betting; the table never heard
  cmd("tap BetOkBtn");
  ASSERT_TRUE(until_network([&] { return !screen()->awaitingBetReply(); }));
  EXPECT_EQ(text("Message"), "Bet Not Accepted, Chips Returned");
  EXPECT_EQ(text("Balance"), "5000.00");
  EXPECT_EQ(stake("Red"), 0);
  EXPECT_FALSE(screen()->isBetConfirmed());
  EXPECT_EQ(server_balance(), 5000);
}

TEST_F(ServerWays, AReplyHeldPastTheTimeOutStillSetsTheBalance) {
  control("config", {{"betReply", "hold"}, {"holdMs", 1500}});
  Shared::SocketReplyLines::set_reply_timeout(std::chrono::milliseconds(500));
  enter(5, 75);
  bet_100_on_17();
  // The client gives up first: the chips come back, though the server took them.
  ASSERT_TRUE(until([&] { return text("Message") == "Bet Not Accepted, Chips Returned"; }, 2));
  EXPECT_EQ(text("Balance"), "5000.00");
  EXPECT_EQ(stake("17"), 0);
  // The late reply brings the server's balance, with the stake taken.
  ASSERT_TRUE(until_network([&] { return text("Balance") == "4900.00"; }));
  EXPECT_EQ(server_balance(), 4900);
  // A second send for the round meets the bet the server holds: nothing more is taken.
  control("config", {{"betReply", "normal"}});
  bet_100_on_17();
  ASSERT_TRUE(until_network([&] { return !screen()->awaitingBetReply(); }));
  EXPECT_EQ(text("Message"), "Your Bet Has Been Accepted");
  EXPECT_TRUE(screen()->isBetConfirmed());
  EXPECT_EQ(text("Balance"), "4900.00");
  EXPECT_EQ(server_balance(), 4900);
  ASSERT_TRUE(until([&] { return screen()->currentTime == 0; }, 80));  // a long round
  finish_round(17);
  EXPECT_EQ(text("Win"), "3600");
  take();
  EXPECT_EQ(text("Balance"), "8500.00");
  EXPECT_EQ(server_balance(), 8500);
}

}  // namespace
}  // namespace roulette_test
