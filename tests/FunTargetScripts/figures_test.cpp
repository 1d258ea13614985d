#include "FunTargetScripts/Gameplay/FunTargetGamePlay.h"

#include <gtest/gtest.h>

#include <string>

#include "Shared/Points.h"
#include "tests/FunTargetScripts/funtarget_fixture.h"

// The figures the server sends, as the room shows them: hostile ones are refused and the last
// good figure stays; large ones show whole, to the cent, never rounded by a float.
namespace funtarget_test {
namespace {

constexpr const char* kPlayer = "VQ1234567890";

class Figures : public RoomTest {
 protected:
  void stake(int digit, int chip_value) {
    chip(chip_value);
    tap_digit(digit);
  }
  double server_figure() { return state()["balances"][kPlayer].get<double>(); }
  void set_server_balance(double balance) {
    ASSERT_EQ(backend_.post("/api/lobbytest/balance", {{"email", kPlayer}, {"balance", balance}}).status, 200);
  }
};

TEST_F(Figures, AHostileFigureIsRefusedAndTheLastGoodOneStays) {
  const struct {
    const char* name;
    nlohmann::json value;  // null: the field is left out
  } cases[] = {
      {"minus one", -1},
      {"minus one as text", "-1"},
      {"the least int", -2147483648LL},
      {"2^63 as text", "9.223372e+18"},
      {"2^63", 9223372036854775808ULL},
      {"2^64 as text with decimals", "18446744073709551616.00"},
      {"1e308", 1e308},
      {"no number", "abc"},
      {"missing field", nullptr},
  };
  open_room();
  settle();
  double last_good = 5000;
  ASSERT_EQ(text_of("Balance"), Shared::PointsText(last_good));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto with = [&](const char* key) {
      nlohmann::json data = nlohmann::json::object();
      if (!c.value.is_null()) data[key] = c.value;
      return data;
    };
    start_round(40);
    // The bet's reply: the server took the stake, its figure is refused.
    control("betreply", {{"mode", "normal"}, {"data", with("balance")}});
    stake(4, 100);
    click("BetOkBtn");
    ASSERT_TRUE(run_until_network([&] { return screen()->isBetConfirmed(); }));
    last_good -= 100;
    EXPECT_EQ(text_of("Balance"), Shared::PointsText(last_good));
    EXPECT_EQ(server_figure(), last_good);
    // The win's reply: the win display stays as it was, nothing waits for a take.
    control("win", {{"email", kPlayer}, {"data", with("Winamount")}});
    result(1, "1X");
    EXPECT_EQ(text_of("WinText"), "0");
    EXPECT_FALSE(screen()->WinPending());
    EXPECT_EQ(text_of("Balance"), Shared::PointsText(last_good));
    // The previous bets' reply: a refused stake puts nothing back; the board opens.
    control("betreply", {{"mode", "normal"}});
    control("win", {{"email", kPlayer}, {"amount", 0}});
    start_round(40);
    nlohmann::json previous = {{"zero", 0}, {"one", 0}, {"two", 0}, {"three", 0}, {"four", 0},
                               {"five", 0}, {"Six", 0}, {"Seven", 0}, {"Eight", 0}, {"Nine", 0}};
    if (c.value.is_null()) previous.erase("four");
    else previous["four"] = c.value;
    control("previous", {{"email", kPlayer}, {"data", previous}});
    click("RepeatBtn");
    ASSERT_TRUE(run_until_network([&] { return !screen()->repeated; }));
    control("previous", {{"email", kPlayer}});
    EXPECT_EQ(screen()->totalBet(), 0);
    EXPECT_TRUE(screen()->canPlaceBet);
    EXPECT_EQ(text_of("Balance"), Shared::PointsText(last_good));
  }
}

TEST_F(Figures, LargeBalancesAndWinsShowWholeAndExact) {
  const struct {
    double figure;
    const char* balance;  // as the balance shows it
    const char* win;      // as the win display shows it
    const char* after;    // the balance once the win is taken
  } cases[] = {
      {100000, "100000.00", "100000", "200000.00"},
      {5000000, "5000000.00", "5000000", "10000000.00"},
      {123456789, "123456789.00", "123456789", "246913578.00"},
      {2147483647, "2147483647.00", "2147483647", "4294967294.00"},
      {5000000000, "5000000000.00", "5000000000", "10000000000.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.balance);
    set_server_balance(c.figure);
    open_room();
    ASSERT_TRUE(run_until_network([&] { return text_of("Balance") == c.balance; })) << text_of("Balance");
    // The win of the last round, as the server announces it after a result.
    control("win", {{"email", kPlayer}, {"amount", c.figure}});
    start_round(12);
    ASSERT_TRUE(run_until([&] { return text_of("Timer") == "0:0"; }, 15));
    result(3, "1X");
    ASSERT_TRUE(screen()->WinPending());
    EXPECT_EQ(text_of("WinText"), c.win);
    EXPECT_EQ(text_of("Balance"), c.balance);
    click("TakeBtn");
    ASSERT_TRUE(run_until([&] { return !screen()->isProcessingTake; }, 8));
    EXPECT_EQ(text_of("Balance"), c.after);
    EXPECT_EQ(text_of("WinText"), "0");
    EXPECT_EQ(Shared::PointsText(server_figure()), c.after);
    click("ExitBtn");
    ASSERT_TRUE(run_until_network([&] { return active() == "MainScene"; }));
    EXPECT_EQ(Shared::PointsText(Shared::StoredPoints()), c.after);
  }
}

}  // namespace
}  // namespace funtarget_test
