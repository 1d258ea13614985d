// Whole rounds at the table against the test server, driven through the console as a
// player types: join, bet, the automatic send, the shuffle, a fixed deal, the win, the take.
#include "tests/AndarBahar/table_fixture.h"

namespace andar_test {
namespace {

TEST_F(TableTest, RoundFromJoinToTake) {
  open_table(30);
  EXPECT_EQ(text("RoundCount"), "7");
  EXPECT_EQ(text("BalanceText"), "5000");
  tap("Left_100");
  tap("Spot_Andar");
  tap("Spot_K");
  EXPECT_EQ(text("Text_Andar_bet"), "100");
  EXPECT_EQ(text("Text_K_bet"), "100");
  EXPECT_EQ(text("BalanceText"), "4800");
  EXPECT_EQ(text("TotalBetsText"), "200");

  // Andar wins with the king of hearts, its list's last card.
  control("fix", {{"win_andhar_bahar", 0}, {"Andar_Card_List", {0, 1, 12}}, {"Bahar_Card_List", {2, 3}}, {"winNo", 25}});
  run_countdown_to(10);
  ASSERT_TRUE(server_got("OnBetsPlaced"));
  auto bet = state()["bets"][0]["bet"];
  EXPECT_EQ(bet["Card_Andhar_amount"], 100);
  EXPECT_EQ(bet["Card_K_amount"], 100);
  EXPECT_EQ(bet["playerId"], kDemo);
  ASSERT_TRUE(run_until([&] { return text("WinText") == "Bet Placed Successfully"; }));
  run_countdown_to(5);
  EXPECT_TRUE(visible("ShuffleImg"));

  control("timeup");
  control("result");
  ASSERT_TRUE(run_until([&] { return text("WinAmountText") == "1390"; }, std::chrono::seconds(15)));
  EXPECT_EQ(results()->dealt(), (std::vector<int>{0, 2, 1, 3, 12}));
  EXPECT_FALSE(visible("ShuffleImg"));
  EXPECT_EQ(text("WinnerCard"), "K of Hearts");
  EXPECT_NE(out_.str().find("K of Hearts"), std::string::npos);

  tap("TakeBtn");
  ASSERT_TRUE(run_until([&] { return text("WinAmountText") == "0"; }));
  EXPECT_EQ(text("BalanceText"), "6190");
  ASSERT_TRUE(run_until([&] { return state()["deletes"].size() == 1; }));
  EXPECT_EQ(server_balance(), 6190);
}

}  // namespace
}  // namespace andar_test
