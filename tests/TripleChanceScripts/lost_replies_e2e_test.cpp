// Bet replies that never come or that speak of another client: the server's figures decide,
// against the test server.
#include "TripleFun/TripleFunScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/TripleChanceScripts/triple_fixture.h"

namespace triple_test {
namespace {

class LostReplies : public TripleLive {
 protected:
  void SetUp() override {
    TripleLive::SetUp();
    frame_ = 1.0 / 15;
  }
  bool shows_server_balance() {
    return until([&] { return text_of("Balance") == points(server_balance()); }, 5);
  }
};

// The server books the bet and its reply is lost. Whether the client's wait for it ends before
// the result or after it (and whether the win is booked at the result or at the take), the
// round is played with the stake on the board and the balance ends on the server's.
TEST_F(LostReplies, BookedBetWhoseReplyIsLost) {
  const struct {
    double wait;  // driven seconds the client waits for the reply
    const char* winAt;
  } cases[] = {{3, "take"}, {25, "take"}, {25, "result"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("wait ") + std::to_string(c.wait) + ", win at the " + c.winAt);
    control("reset");
    control("config", {{"auto", false}, {"round", 40}, {"winAt", c.winAt}});
    control("reply", {{"lose", true}});
    ASSERT_EQ(backend_.post("/api/lobbytest/balance", {{"email", std::string("VQ") + kLogin}, {"balance", 5000}}).status,
              200);
    log_.clear();
    enter();
    screen()->betReplyTimeout = c.wait;
    start(15);
    cmd("tap Chip10");
    cmd("tap Single5");
    ASSERT_TRUE(until([&] { return screen()->totalBets == 10; }, 2));
    cmd("tap BetOk");
    ASSERT_TRUE(until([&] { return state()["seen"]["bets"].size() == 1; }, 5));
    finish(345);  // pays 90
    ASSERT_TRUE(until([&] { return !screen()->stakes().Sending(); }, 30));
    EXPECT_EQ(text_of("Win"), "90");
    EXPECT_EQ(screen()->Single_Bets_Container[5], 10);  // the server's stake, shown until the take
    EXPECT_FALSE(log_.contains("bets given back"));
    start(15);
    cmd("tap Take");
    ASSERT_TRUE(until([&] { return text_of("Win") == "0"; }, 10));
    EXPECT_DOUBLE_EQ(server_balance(), 5080);
    EXPECT_TRUE(shows_server_balance());
    engine::world().load_scene("MainScene");
    settle();
  }
}

// Two clients of one account: the other one's bet is the round's, so this one's is answered
// 222. Its chips come back, and the balance that reply carries is shown.
TEST_F(LostReplies, TwinOfTheAccountIsAnswered222WithTheBalance) {
  control("config", {{"onePerRound", true}});
  enter();
  start(25);
  net::SocketSettings s;
  s.host = backend_.host();
  s.access_token = backend_.token();
  net::SocketClient twin(s);
  twin.connect();
  ASSERT_TRUE(test_support::run_until([&] { twin.poll(); },
                                      [&] { return twin.is_link_up() && !twin.connection_id().empty(); }));
  const std::string id = std::string("VQ") + kLogin;
  twin.emit("RegisterPlayer", {{"playerId", id}, {"profilePic", ""}, {"balance", "5000"}, {"gameId", "6"}});
  ASSERT_TRUE(backend_.wait_sent(twin.connection_id(), "RegisterPlayer"));
  twin.emit("OnBetsPlaced", {{"playerId", id}, {"points", 300}, {"single", {1}}, {"doubleNo", nlohmann::json::array()},
                             {"triple", nlohmann::json::array()}, {"singleVal", {300}},
                             {"doubleVal", nlohmann::json::array()}, {"tripleVal", nlohmann::json::array()},
                             {"totalsingleVal", 300}, {"totaldoubleVal", 0}, {"totaltripleVal", 0}});
  ASSERT_TRUE(until([&] { return server_balance() == 4700; }, 5));

  cmd("tap Chip100");
  cmd("tap Single4");
  ASSERT_TRUE(until([&] { return screen()->totalBets == 100; }, 2));
  cmd("tap BetOk");
  ASSERT_TRUE(until([&] { return log_.contains("Bets already accepted"); }, 5));
  settle();
  EXPECT_EQ(screen()->totalBets, 0);
  EXPECT_EQ(text_of("Balance"), "4700.00");
  EXPECT_DOUBLE_EQ(server_balance(), 4700);
  twin.close();
}

}  // namespace
}  // namespace triple_test
