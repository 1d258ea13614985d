/*
 * Drives the betting board through console commands and checks each step in three places: the
 * stake label on the spot, the screen's own bet lists and totals, and the balance. Every test
 * opens a table with known points and 40 seconds left, so betting stays open while chips are laid.
 * Chips come off the shown balance as they land, before any bet is sent, which is why undo and
 * clear can be checked without a server reply.
 */
#include "tests/Roulette/roulette_fixture.h"

namespace roulette_test {
namespace {

class Board : public RouletteTest {
 protected:
  // Points are set before entering, so the stored balance and the server's account already agree
  // when the table joins.
  void open_table(float points) {
    set_points(points);
    enter(5, 40);
  }
  void chip(int value) { cmd("tap chipNo" + std::to_string(value) + "Btn"); }
  // The spot is quoted because a name may hold a space, as "3rd 12" does. Each tap also runs one
  // frame.
  void place(const std::string& spot, int value, int times = 1) {
    chip(value);
    for (int i = 0; i < times; ++i) cmd("tap \"" + spot + "\"");
  }
};

TEST_F(Board, ASpotTakesUpTo5000AndNoMore) {
  open_table(50000);
  const struct {
    const char* spot;
    std::vector<std::pair<int, int>> chips;  // value, times
    int stake;
  } cases[] = {
      {"17", {{5000, 1}, {1, 1}}, 5000},
      {"Red", {{5000, 1}, {1, 1}}, 5000},
      {"2nd12", {{1000, 4}, {500, 1}, {100, 4}, {50, 1}, {10, 4}, {5, 1}, {1, 4}}, 4999},
  };
  float balance = 50000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spot);
    // Order matters: in the first two cases the 5000 chip fills the spot, so the 1 after it must
    // be refused and cost nothing.
    for (auto [value, times] : c.chips) place(c.spot, value, times);
    balance -= static_cast<float>(c.stake);
    EXPECT_EQ(stake(c.spot), c.stake);
    EXPECT_DOUBLE_EQ(screen()->balance(), balance);
  }
  place("2nd12", 1);
  EXPECT_EQ(stake("2nd12"), 5000);
  place("2nd12", 1);
  EXPECT_EQ(stake("2nd12"), 5000);
  // From 35001 only the first extra chip is paid, leaving 35000.
  EXPECT_DOUBLE_EQ(screen()->balance(), balance - 1);
  EXPECT_EQ(screen()->totalBets, 15000);
  EXPECT_EQ(screen()->dozenValue02, 5000);
}

TEST_F(Board, UndoTakesBackTheNewestEntryWithItsOwnChip) {
  open_table(5000);
  place("1_2", 10);
  place("4_5", 10);
  place("1_2", 10);  // the last chip went to the older split
  cmd("tap UndoBtn");
  // The newest entry goes, and the board shows what the record will hold.
  EXPECT_EQ(screen()->SplitBets, (std::vector<std::string>{"1_2"}));
  EXPECT_EQ(screen()->SplitValue, (std::vector<int>{20}));
  EXPECT_EQ(screen()->SplitArray, (std::vector<std::vector<int>>{{1, 2}}));
  EXPECT_EQ(stake("1_2"), 20);
  EXPECT_EQ(stake("4_5"), 0);
  // Three chips took 30 and undo returned the 10 on 4_5: 5000 - 30 + 10.
  EXPECT_EQ(text("Balance"), "4980.00");
  EXPECT_EQ(text("TotalBet"), "20");
  cmd("tap UndoBtn");  // one step only
  EXPECT_EQ(stake("1_2"), 20);

  place("Odd", 50);
  place("Odd", 50);
  cmd("tap UndoBtn");  // an outside spot gives back its whole stake
  EXPECT_EQ(stake("Odd"), 0);
  EXPECT_EQ(screen()->oddValue, 0);
  EXPECT_EQ(text("Balance"), "4980.00");

  // Once sent, neither undo nor clear changes anything.
  cmd("tap BetOkBtn");
  ASSERT_TRUE(until_network([&] { return screen()->isBetConfirmed(); }));
  place("7", 10);
  cmd("tap UndoBtn");
  cmd("tap CancelBtn");
  EXPECT_EQ(stake("1_2"), 20);
  EXPECT_EQ(stake("7"), 0);
  EXPECT_EQ(screen()->totalBets, 20);
}

TEST_F(Board, ClearGivesBackExactlyWhatLies) {
  open_table(5000);
  place("0_37", 5);
  place("0_37_1_2_3", 50);
  place("Black", 100, 2);
  place("31_32_33_34_35_36", 10);
  // 5 + 50 + 2 × 100 + 10.
  EXPECT_EQ(screen()->totalBets, 265);
  EXPECT_EQ(screen()->SpecificArray, (std::vector<int>{0, 37, 1, 2, 3}));
  cmd("tap CancelBtn");
  EXPECT_EQ(text("Balance"), "5000.00");
  EXPECT_EQ(text("TotalBet"), "0");
  EXPECT_EQ(screen()->SpecificArray, (std::vector<int>{0, 0, 0, 0, 0}));
  for (const char* s : {"0_37", "0_37_1_2_3", "Black", "31_32_33_34_35_36"}) EXPECT_EQ(stake(s), 0) << s;
  EXPECT_TRUE(screen()->LineBets.empty());
}

TEST_F(Board, HoldingASpotPlacesFasterAndStopsAtTheBalance) {
  open_table(5000);
  chip(10);
  cmd("hold 8 0.68");  // chips at 0, 0.2, 0.4 and 0.59 s
  // Runs past the release at 0.68 s, so a hold that kept placing would show more than four chips.
  run_for(1.0, 1.0 / 60);
  EXPECT_EQ(stake("8"), 40);

  cmd("tap CancelBtn");
  // From the full 5000 again, these stakes take 4000 + 500 + 400 + 50 + 20 = 4970.
  place("1st12", 1000, 4);
  place("2nd12", 500, 1);
  place("3rd 12", 100, 4);
  place("Odd", 50, 1);
  place("Even", 10, 2);  // 30 left
  ASSERT_EQ(text("Balance"), "30.00");
  chip(10);
  cmd("hold 8 3");
  run_for(3.5, 1.0 / 60);
  EXPECT_EQ(stake("8"), 30);
  EXPECT_EQ(text("Message"), "Not Enough Balance");
  EXPECT_EQ(text("Balance"), "0.00");
}

}  // namespace
}  // namespace roulette_test
