#include "tests/Roulette/roulette_fixture.h"

namespace roulette_test {
namespace {

class Life : public RouletteTest {
 protected:
  // Joined in round 5 with time left, 100 on 17 and 50 on black, confirmed by the server.
  void bet_confirmed() {
    enter(5, 40);
    cmd("tap chipNo100Btn");
    cmd("tap 17");
    cmd("tap chipNo50Btn");
    cmd("tap Black");
    cmd("tap BetOkBtn");
    ASSERT_TRUE(until_network([&] { return screen()->isBetConfirmed(); }));
    ASSERT_EQ(text("Balance"), "4850.00");
  }
  int joins() { return static_cast<int>(backend_.sent(client_->connection_id(), "RegisterPlayer")["events"].size()); }
  // The echo of "onleaveRoom" takes the table away and, after a resume, brings a new one.
  bool rejoined(int joined_before) {
    return until_network([&] {
      auto* r = Roulette::ServerStuff::Roulette_ServerResponse::instance.get();
      return joins() > joined_before && screen() && r && r->on_current;
    });
  }
};

TEST_F(Life, AResumeInTheSameRoundBringsTheConfirmedBetBack) {
  bet_confirmed();
  int old = joins();
  cmd("pause");
  EXPECT_EQ(prefs().get_string("roulettepaused"), "true");
  EXPECT_EQ(prefs().get_int("rouletterounds"), 5);
  cmd("resume");
  ASSERT_TRUE(rejoined(old));
  ASSERT_TRUE(until_network([&] { return stake("17") == 100 && stake("Black") == 50; }));
  EXPECT_TRUE(screen()->isBetConfirmed());
  EXPECT_FALSE(screen()->canPlaceBet);
  EXPECT_EQ(text("Balance"), "4850.00");  // not paid for twice
  EXPECT_EQ(screen()->totalBets, 150);
  EXPECT_EQ(bets_sent(), 1);
  EXPECT_EQ(prefs().get_string("roulettepaused"), "false");

  // A later round without a bet: a pause and resume finds an open table, no throw-out.
  finish_round(1);
  EXPECT_EQ(stake("17"), 0);
  open_round(25);
  old = joins();
  cmd("pause");
  cmd("resume");
  ASSERT_TRUE(rejoined(old));
  settle();
  EXPECT_EQ(engine::world().active_scene_name(), "New_RouletteGame");
  EXPECT_TRUE(screen()->canPlaceBet);
  EXPECT_FALSE(screen()->isBetConfirmed());
}

TEST_F(Life, ARestoreShowsTheHeldBetWhateverTheBalance) {
  bet_confirmed();
  const int old = joins();
  cmd("pause");
  set_points(100);  // less than the 150 on the table: nothing is paid again
  cmd("resume");
  ASSERT_TRUE(rejoined(old));
  ASSERT_TRUE(until_network([&] { return stake("17") == 100 && stake("Black") == 50; }));
  EXPECT_EQ(text("Balance"), "100.00");
  EXPECT_EQ(text("TotalBet"), "150");
}

TEST_F(Life, AResumeInALaterRoundThrowsThePlayerOut) {
  bet_confirmed();
  cmd("pause");
  control("result", {{"winNo", 1}});
  control("room", {{"round", 6}, {"seconds", 20}});
  cmd("resume");
  ASSERT_TRUE(until_network([&] { return engine::world().active_scene_name() == "Login"; }));
  EXPECT_EQ(prefs().get_string("email"), "");
  // The join stopped at the throw-out: no win asked for without a player id.
  settle();
  EXPECT_FALSE(state()["players"].contains("VQ"));
}

TEST_F(Life, ALaterRoundWithNoTimeLeftThrowsNobodyOut) {
  bet_confirmed();
  int old = joins();
  cmd("pause");
  control("result", {{"winNo", 1}});
  control("room", {{"round", 6}, {"seconds", 1}});
  cmd("resume");
  ASSERT_TRUE(rejoined(old));
  settle();
  EXPECT_EQ(engine::world().active_scene_name(), "New_RouletteGame");
  EXPECT_EQ(prefs().get_string("email"), "1234567890");
}

TEST_F(Life, TheServersDisconnectKeepsTheRoundAsLeavingDoes) {
  bet_confirmed();
  backend_.push(client_->connection_id(), "disconnected");
  ASSERT_TRUE(until_network([&] { return engine::world().active_scene_name() == "MainScene"; }));
  EXPECT_TRUE(Roulettewithin::betconfirmed);
  EXPECT_EQ(Roulettewithin::Roundcount, 5);
  EXPECT_EQ(Roulettewithin::StraightValuelast, std::vector<std::int32_t>{100});
  EXPECT_EQ(Roulettewithin::black, 50);
  EXPECT_EQ(Roulettelast::totalbets, 150);
  EXPECT_EQ(prefs().get_int("rouletterounds"), 5);
  EXPECT_EQ(client_->handler_count("OnWinNo"), 0u);
}

TEST_F(Life, LeavingWithoutAnEchoStillReachesTheLobby) {
  enter(5, 20);
  client_->off_all("onleaveRoom");  // the echo is never heard
  cmd("tap ExitBtn");
  run_for(2);
  EXPECT_EQ(engine::world().active_scene_name(), "New_RouletteGame");
  ASSERT_TRUE(until([&] { return engine::world().active_scene_name() == "MainScene"; }, 3));
  EXPECT_EQ(client_->handler_count("OnTimerStart"), 0u);
  EXPECT_EQ(client_->handler_count("disconnected"), 0u);
  // Events of the room find nothing of the table any more.
  control("round", {{"seconds", 12}});
  settle();
  EXPECT_EQ(RouletteScreen::Instance.get(), nullptr);
}

TEST_F(Life, LeavingWithAPendingWinKeepsItForTheReturn) {
  control("win", {{"email", kPlayer}, {"amount", 360}});
  enter(5, 20);
  ASSERT_TRUE(until_network([&] { return text("Win") == "360"; }));
  cmd("tap ExitBtn");
  ASSERT_TRUE(until_network([&] { return engine::world().active_scene_name() == "MainScene"; }));
  EXPECT_EQ(Roulettewithin::winnervalue, 360);
  EXPECT_EQ(prefs().get_int("Winno"), 360);
  engine::world().load_scene("New_RouletteGame", engine::LoadMode::Additive);
  ASSERT_TRUE(until_network([&] { return engine::world().active_scene_name() == "New_RouletteGame"; }));
  ASSERT_TRUE(until_network([&] { return text("Win") == "360"; }));
  EXPECT_TRUE(usable("TakeBtn"));
}

}  // namespace
}  // namespace roulette_test
