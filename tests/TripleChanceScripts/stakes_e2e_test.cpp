// The round's stakes against the test server: what the screen takes off the shown balance is
// sent once or given back once, and the shown balance follows the server's, through wins,
// refusals, late replies, takes, returns and resumes.
#include "TripleFun/TripleFunScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "TripleFun/TripleFunGameManager.h"
#include "tests/TripleChanceScripts/triple_fixture.h"

namespace triple_test {
namespace {

class Stakes : public TripleLive {
 protected:
  void SetUp() override {
    TripleLive::SetUp();
    frame_ = 1.0 / 15;  // coarser frames: the same flows, half the wall time
  }
  // Round 41: 10 on single 5, confirmed, and the result 345 pays 90; the win waits.
  void won_round() {
    enter();
    start(15);
    cmd("tap Chip10");
    cmd("tap Single5");
    ASSERT_TRUE(until([&] { return screen()->totalBets == 10; }, 2));
    cmd("tap BetOk");
    ASSERT_TRUE(server_got("OnBetsPlaced"));
    finish(345);
    ASSERT_EQ(text_of("Win"), "90");
  }
  bool shows_server_balance() {
    return until([&] { return text_of("Balance") == points(server_balance()); }, 5);
  }
};

// The round after a taken win opens with its own board: its chips go out at the cut-off.
TEST_F(Stakes, RoundAfterATakenWinSendsItsBets) {
  won_round();
  start(16);
  cmd("tap Take");
  ASSERT_TRUE(until([&] { return text_of("Win") == "0"; }, 10));
  cmd("tap Single3");
  ASSERT_TRUE(until([&] { return screen()->totalBets == 10; }, 2));
  ASSERT_TRUE(server_got("OnBetsPlaced", 2));
  EXPECT_EQ(last_sent("OnBetsPlaced")["single"], nlohmann::json::array({3}));
  finish(0);
  EXPECT_TRUE(shows_server_balance());
  EXPECT_DOUBLE_EQ(server_balance(), 5070);

  // Every record keeps its declared field order on the wire.
  const struct {
    std::string event;
    std::vector<std::string> keys;
  } records[] = {
      {"RegisterPlayer", {"playerId", "profilePic", "balance", "gameId"}},
      {"OnBetsPlaced", {"playerId", "points", "single", "doubleNo", "triple", "singleVal", "doubleVal", "tripleVal",
                        "totalsingleVal", "totaldoubleVal", "totaltripleVal"}},
  };
  const auto frames = backend_.sent(sid())["frames"];
  for (const auto& r : records) {
    SCOPED_TRACE(r.event);
    int found = 0;
    for (const auto& f : frames) {
      const std::string text = f.get<std::string>();
      if (text.find("[\"" + r.event + "\"") == std::string::npos) continue;
      ++found;
      std::size_t at = 0;
      for (const auto& k : r.keys) {
        const auto next = text.find("\"" + k + "\":", at);
        ASSERT_NE(next, std::string::npos) << k << " in " << text;
        at = next;
      }
    }
    EXPECT_GT(found, 0);
  }
}

// A board refused with 400 between rounds comes back at once; the next round takes chips
// again and sends them.
TEST_F(Stakes, RefusedBetweenRoundsComesBack) {
  control("config", {{"closedBetween", true}});
  enter();
  start(12);
  finish(111);
  cmd("tap Chip100");
  cmd("tap Single4");
  ASSERT_TRUE(until([&] { return screen()->totalBets == 100; }, 2));
  cmd("tap BetOk");
  ASSERT_TRUE(server_got("OnBetsPlaced"));
  ASSERT_TRUE(until([&] { return screen()->totalBets == 0; }, 5));
  EXPECT_EQ(text_of("Balance"), "5000.00");
  start(15);
  cmd("tap Single4");
  ASSERT_TRUE(until([&] { return screen()->totalBets == 100; }, 2));
  ASSERT_TRUE(server_got("OnBetsPlaced", 2));
  settle();
  EXPECT_DOUBLE_EQ(server_balance(), 4900);
  EXPECT_TRUE(shows_server_balance());
}

// A resume reloads the room: it shows what the server holds, not the login's figure.
TEST_F(Stakes, ResumeShowsTheServersBalance) {
  enter();
  start(30);
  cmd("tap Chip100");
  cmd("tap Single8");
  ASSERT_TRUE(until([&] { return screen()->totalBets == 100; }, 2));
  cmd("tap BetOk");
  ASSERT_TRUE(server_got("OnBetsPlaced"));
  ASSERT_TRUE(until([&] { return text_of("Balance") == "4900.00"; }, 5));
  engine::world().application_pause(true);
  engine::world().application_pause(false);
  ASSERT_TRUE(server_got("RegisterPlayer", 2));
  ASSERT_TRUE(until([&] { return link() && link()->on_current; }, 5));
  settle();
  EXPECT_EQ(screen()->Single_Bets_Container[8], 100);
  EXPECT_EQ(text_of("Balance"), "4900.00");
  EXPECT_DOUBLE_EQ(server_balance(), 4900);
}

// A return in the same round shows the confirmed bets even when they took the whole balance:
// they are the server's, and showing them debits nothing.
TEST_F(Stakes, ReturnRestoresBetsOfTheWholeBalance) {
  enter();
  start(30);
  cmd("tap Chip5000");
  cmd("tap Single5");
  ASSERT_TRUE(until([&] { return screen()->totalBets == 5000; }, 2));
  cmd("tap BetOk");
  ASSERT_TRUE(server_got("OnBetsPlaced"));
  ASSERT_TRUE(until([&] { return text_of("Balance") == "0.00"; }, 5));
  cmd("tap Close");
  ASSERT_TRUE(until([&] { return engine::world().active_scene_name() == "MainScene"; }, 5));
  enter();
  settle();
  EXPECT_EQ(screen()->Single_Bets_Container[5], 5000);
  EXPECT_EQ(text_of("SingleStakes"), "Single bets: 5=5000");
  EXPECT_EQ(text_of("Balance"), "0.00");
  EXPECT_DOUBLE_EQ(server_balance(), 0);
}

// A take after the cut-off reopens nothing: a chip then would never be sent.
TEST_F(Stakes, TakeAfterTheCutOffTakesNoChip) {
  won_round();
  start(12);
  ASSERT_TRUE(until([&] { return text_of("Timer") == "00 : 8"; }, 10));
  cmd("tap Take");
  ASSERT_TRUE(until([&] { return text_of("Win") == "0"; }, 10));
  cmd("tap Single3");
  settle();
  EXPECT_EQ(screen()->totalBets, 0);
  finish(0);
  EXPECT_EQ(sent_count("OnBetsPlaced"), 1);
  EXPECT_DOUBLE_EQ(server_balance(), 5080);
  EXPECT_TRUE(shows_server_balance());
}

// A result that comes while a take counts up is shown once the count-up has ended.
TEST_F(Stakes, ResultDuringATakesCountUpIsShown) {
  enter();
  start(15);
  cmd("tap Chip100");
  cmd("tap Section300");
  cmd("tap Triple45");
  ASSERT_TRUE(until([&] { return screen()->totalBets == 100; }, 2));
  cmd("tap BetOk");
  ASSERT_TRUE(server_got("OnBetsPlaced"));
  finish(345);
  ASSERT_EQ(text_of("Win"), "90000");
  start(3);
  ASSERT_TRUE(until([&] { return text_of("Timer") == "0"; }, 10));
  cmd("tap Take");
  ASSERT_TRUE(until([&] { return text_of("Win") != "90000"; }, 5));
  control("end", {{"triple", 777}});
  ASSERT_TRUE(until([&] { return text_of("WinNo_txt") == "777"; }, 20));
  EXPECT_TRUE(shows_server_balance());
  EXPECT_DOUBLE_EQ(server_balance(), 94900);
}

// A server that books the win at the result and answers the win request late (its delays are
// in real time, the client's in driven time): the shown balance leaves the win out until the
// take, then follows the server's.
TEST_F(Stakes, WinBookedAtTheResultAndAnnouncedLate) {
  control("config", {{"winAt", "result"}, {"winDelay", 0.05}});
  won_round();
  EXPECT_DOUBLE_EQ(server_balance(), 5080);
  EXPECT_EQ(text_of("Balance"), "4990.00");
  // Leaving with the win (the close button is off after the cut-off) and coming back: the
  // figure still leaves it out.
  TripleChance::GamePlay::TripleFunGameManager::instance->close();
  ASSERT_TRUE(until([&] { return engine::world().active_scene_name() == "MainScene"; }, 5));
  enter();
  ASSERT_TRUE(until([&] { return text_of("Win") == "90"; }, 5));
  EXPECT_EQ(text_of("Balance"), "4990.00");
  start(20);
  cmd("tap Take");
  ASSERT_TRUE(until([&] { return text_of("Win") == "0"; }, 10));
  EXPECT_TRUE(shows_server_balance());
  EXPECT_DOUBLE_EQ(server_balance(), 5080);
}

// A reply held past the client's time-out, the bet applied all the same: the server's balance
// says it holds the stakes, so they stay on the board as its own and are never given back.
TEST_F(Stakes, ReplyHeldPastTheTimeOut) {
  control("config", {{"holdReply", true}});
  enter();
  screen()->betReplyTimeout = 1;
  start(30);
  cmd("tap Chip100");
  cmd("tap Single2");
  ASSERT_TRUE(until([&] { return screen()->totalBets == 100; }, 2));
  cmd("tap BetOk");
  ASSERT_TRUE(until([&] { return log_.contains("unanswered bets are with the server"); }, 5));
  EXPECT_EQ(screen()->totalBets, 100);
  EXPECT_TRUE(screen()->isBetConfirmed());
  EXPECT_NE(text_of("Message"), "Bets were not accepted");
  EXPECT_TRUE(shows_server_balance());
  control("release");
  ASSERT_TRUE(until([&] { return log_.contains("\"message\":\"Bets placed\""); }, 10));  // the held reply
  settle();
  EXPECT_EQ(text_of("Balance"), "4900.00");
  EXPECT_DOUBLE_EQ(server_balance(), 4900);
}

// The held reply of a bet the server applied comes after the result, while the win it paid
// waits: its figure holds the win already booked, so it is left out until the take asks.
TEST_F(Stakes, HeldReplyAfterAWinBookedAtTheResult) {
  control("config", {{"winAt", "result"}, {"holdReply", true}});
  enter();
  screen()->betReplyTimeout = 1;
  start(15);
  cmd("tap Chip10");
  cmd("tap Single5");
  ASSERT_TRUE(until([&] { return screen()->totalBets == 10; }, 2));
  cmd("tap BetOk");
  ASSERT_TRUE(until([&] { return log_.contains("unanswered bets are with the server"); }, 5));
  finish(345);
  ASSERT_EQ(text_of("Win"), "90");
  EXPECT_DOUBLE_EQ(server_balance(), 5080);
  EXPECT_EQ(text_of("Balance"), "4990.00");
  control("release");
  ASSERT_TRUE(until([&] { return log_.contains("\"message\":\"Bets placed\""); }, 10));
  settle();
  EXPECT_EQ(text_of("Balance"), "4990.00");
  start(15);
  cmd("tap Take");
  ASSERT_TRUE(until([&] { return text_of("Win") == "0"; }, 10));
  EXPECT_TRUE(shows_server_balance());
  EXPECT_DOUBLE_EQ(server_balance(), 5080);
}

}  // namespace
}  // namespace triple_test
