// The server's figures on the table: hostile ones are refused and the last good figure stays;
// large ones are shown exactly. Through the real replies of the test server.
#include "TripleFun/TripleFunScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/TripleChanceScripts/triple_fixture.h"

namespace triple_test {
namespace {

class Figures : public TripleLive {
 protected:
  void SetUp() override {
    TripleLive::SetUp();
    frame_ = 1.0 / 15;
  }
  const std::string id_ = std::string("VQ") + kLogin;
  void set_server_balance(const nlohmann::json& v) {
    ASSERT_EQ(backend_.post("/api/lobbytest/balance", {{"email", id_}, {"balance", v}}).status, 200);
  }
  void stage(const std::string& path, const std::string& body) {
    ASSERT_EQ(backend_.post("/api/hostiletest/stage", {{"path", path}, {"body", body}}).status, 200);
  }
  void leave() {
    engine::world().load_scene("MainScene");
    settle();
  }
};

// A hostile figure in the balance request's reply (at the join), in the bet's reply and in the
// win's reply: none reaches the screen. The balance stays the last good figure less the
// stake, and the win label stays as it was.
TEST_F(Figures, HostileFiguresLeaveTheLastGoodOne) {
  const char* hostile[] = {"-1",          R"("-1")", "-2147483648", R"("9.223372e+18")", "9223372036854775808",
                           R"("18446744073709551616.00")", "1e308", R"("abc")", ""};  // "": the field is missing
  for (const std::string v : hostile) {
    SCOPED_TRACE("figure " + (v.empty() ? std::string("missing") : v));
    control("reset");
    control("config", {{"auto", false}, {"round", 40}});
    set_server_balance(5000);
    prefs().set_float("points", 4321.f);
    const std::string field = v.empty() ? "{}" : R"({"balance":)" + v + "}";
    stage("/user/onbalance", R"({"status":200,"message":"balance","data":)" + field + "}");
    control("reply", {{"data", nlohmann::json::parse(field)}});
    enter();
    const std::string win = v.empty() ? "{}" : R"({"Winamount":)" + v + "}";
    stage("/user/Winamount", R"({"status":200,"message":"win","data":)" + win + "}");

    start(12);
    cmd("tap Chip10");
    cmd("tap Single4");
    ASSERT_TRUE(until([&] { return screen()->totalBets == 10; }, 2));
    cmd("tap BetOk");
    ASSERT_TRUE(until([&] { return !screen()->stakes().Sending(); }, 5));
    EXPECT_EQ(text_of("Balance"), "4311.00");
    finish(0);
    EXPECT_EQ(text_of("Win"), "0");
    EXPECT_EQ(text_of("Balance"), "4311.00");
    EXPECT_DOUBLE_EQ(server_balance(), 4990);
    leave();
  }
}

// Balances and wins at the edges of what 32-bit types hold: shown to the point, and the take
// ends on the server's sum.
TEST_F(Figures, LargeFiguresAreShownExactly) {
  const struct {
    double figure;
    const char* balance;
    const char* win;
    const char* after_take;
  } cases[] = {
      {100000, "100000.00", "100000", "200000.00"},
      {5000000, "5000000.00", "5000000", "10000000.00"},
      {123456789, "123456789.00", "123456789", "246913578.00"},
      {2147483647, "2147483647.00", "2147483647", "4294967294.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.balance);
    control("reset");
    control("config", {{"auto", false}, {"round", 40}});
    set_server_balance(c.figure);
    enter();
    ASSERT_TRUE(until([&] { return text_of("Balance") == c.balance; }, 5)) << text_of("Balance");
    control("win", {{"playerId", id_}, {"amount", c.figure}});
    start(12);
    finish(0);
    EXPECT_EQ(text_of("Win"), c.win);
    start(15);
    cmd("tap Take");
    ASSERT_TRUE(until([&] { return text_of("Win") == "0"; }, 10));
    EXPECT_TRUE(until([&] { return text_of("Balance") == c.after_take; }, 5)) << text_of("Balance");
    EXPECT_DOUBLE_EQ(server_balance(), 2 * c.figure);
    leave();
  }
}

}  // namespace
}  // namespace triple_test
