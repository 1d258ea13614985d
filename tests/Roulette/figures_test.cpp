#include "tests/Roulette/roulette_fixture.h"

#include <utility>

#include "Shared/Points.h"

namespace roulette_test {
namespace {

using namespace std::chrono_literals;

// The figures the server sends, as the table shows them: hostile ones refused with the last
// good figure kept, large ones exact, and a balance taken from any reply that carries one.
class Figures : public RouletteTest {
 protected:
  void fresh() {
    TearDown();
    backend_.post("/api/lobbytest/reset", nlohmann::json::object());
    backend_.post("/api/roulettetest/reset", nlohmann::json::object());
    SetUp();
  }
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
  std::string servers_balance() { return Shared::PointsText(server_balance()); }
};

TEST_F(Figures, AHostileFigureInAReplyLeavesTheLastGoodOne) {
  // Each as it stands in the reply's JSON; empty: the field left out.
  const char* hostile[] = {"-1",  R"("-1")", "-2147483648", R"("9.223372e+18")", "9223372036854775808",
                           R"("18446744073709551616.00")", "1e308", R"("abc")", ""};
  enter(5, 0);
  for (const char* value : hostile) {
    SCOPED_TRACE(value);
    const std::string v = value;
    open_round(12);
    // The bet reply's balance: the stake is still taken off the last good figure.
    control("config", {{"betData", v.empty() ? nlohmann::json::object() : nlohmann::json{{"balance", nlohmann::json::parse(v)}}}});
    bet_100_on_17();
    ASSERT_TRUE(until_network([&] { return screen()->isBetConfirmed(); }));
    EXPECT_EQ(text("Balance"), servers_balance());
    control("config", {{"betData", nullptr}});

    // The win reply of the round's result: the win and the table stay as they were.
    const std::string data = v.empty() ? "{}" : R"({"Winamount":)" + v + "}";
    backend_.post("/api/hostiletest/stage",
                  {{"path", "/user/Winamount"}, {"body", R"({"status":200,"message":"Win amount","data":)" + data + "}"}});
    ASSERT_TRUE(until([&] { return screen()->currentTime == 0; }, 30));
    control("result", {{"winNo", 3}});
    ASSERT_TRUE(until_replied([&] { return screen()->PreviousWin_list.back() == "3"; }));
    run_for(10, 0.1);  // the spin; the win is asked for at its end
    settle();
    run_for(0.5);
    EXPECT_EQ(text("Win"), "0");
    EXPECT_EQ(text("Balance"), servers_balance());
  }
  // The table still plays: a real win after them all is shown and taken.
  open_round(12);
  bet_100_on_17();
  ASSERT_TRUE(until_network([&] { return screen()->isBetConfirmed(); }));
  ASSERT_TRUE(until([&] { return screen()->currentTime == 0; }, 30));
  control("result", {{"winNo", 17}});
  ASSERT_TRUE(until_replied([&] { return screen()->PreviousWin_list.back() == "17"; }));
  run_for(10, 0.1);
  ASSERT_TRUE(until_replied([&] { return text("Win") == "3600"; })) << text("Win");
  open_round(25);
  take();
  EXPECT_EQ(text("Balance"), servers_balance());
  // A result whose figure beside it is none is still the result.
  ASSERT_TRUE(until([&] { return screen()->currentTime == 0; }, 30));
  backend_.push(client_->connection_id(), "OnWinNo",
                {{"winNo", 12}, {"previousWin_single", {"4", "21", "3", "17", "12"}}, {"RoundCount", 16}, {"winPoint", 1e308}});
  ASSERT_TRUE(until_replied([&] { return screen()->Winno == 12; }));
  EXPECT_EQ(screen()->PreviousWin_list.back(), "12");
}

TEST_F(Figures, FiguresAtTheEdgesAreShownExactly) {
  const double edges[] = {100000, 5000000, 123456789, 2147483647};
  bool first = true;
  for (const double v : edges) {
    SCOPED_TRACE(v);
    if (!std::exchange(first, false)) fresh();
    set_points(v);
    control("win", {{"email", kPlayer}, {"amount", v}});
    enter(5, 0);
    ASSERT_TRUE(until_network([&] { return text("Balance") == Shared::PointsText(v); }));
    EXPECT_EQ(text("Win"), Shared::WholePointsText(v));  // 100000, never 1e+05
    open_round(25);
    take();
    EXPECT_TRUE(until_replied([&] { return text("Balance") == Shared::PointsText(2 * v); })) << text("Balance");
    EXPECT_EQ(text("Balance"), servers_balance());
    bet_100_on_17();
    ASSERT_TRUE(until_network([&] { return screen()->isBetConfirmed(); }));
    EXPECT_EQ(text("Balance"), Shared::PointsText(2 * v - 100));
    EXPECT_EQ(text("Balance"), servers_balance());
  }
}

// Two clients of one account at the table: the second bet of the round is answered 222 with
// the account's balance, which the answered table shows, in time or late.
TEST_F(Figures, ABetAlreadyAcceptedForTheAccountBringsItsBalance) {
  const struct {
    const char* name;
    bool late;
  } cases[] = {{"in time", false}, {"past the time-out", true}};
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!std::exchange(first, false)) fresh();
    set_points(123456789);  // past a float's 24 bits
    enter(5, 0);
    net::SocketSettings s;
    s.host = backend_.host();
    s.access_token = backend_.token();
    net::SocketClient twin(s);
    twin.connect();
    ASSERT_TRUE(until_network([&] { return twin.is_link_up() && !twin.connection_id().empty(); }));
    twin.emit("RegisterPlayer", {{"playerId", kPlayer}, {"profilePic", ""}, {"balance", ""}, {"gameId", "7"}});
    open_round(40);
    if (c.late) {
      control("config", {{"betReply", "hold"}, {"holdMs", 1500}});
      Shared::SocketReplyLines::set_reply_timeout(500ms);
    }
    twin.emit("OnBetsPlaced", {{"playerId", kPlayer}, {"points", 100}, {"straightUp", nlohmann::json::array({17})},
                               {"straightUpVal", nlohmann::json::array({100})}});
    ASSERT_TRUE(until_network([&] { return bets_sent() == 1; }));
    ASSERT_EQ(server_balance(), 123456689);

    bet_100_on_17();
    ASSERT_TRUE(until_network([&] { return bets_sent() == 2 && !screen()->awaitingBetReply(); }));
    EXPECT_EQ(stake("17"), 0);  // the twin's bet is the round's: these chips come back
    EXPECT_TRUE(until_network([&] { return text("Balance") == "123456689.00"; })) << text("Balance");
    EXPECT_EQ(text("Balance"), servers_balance());
    twin.close();
  }
}

}  // namespace
}  // namespace roulette_test
