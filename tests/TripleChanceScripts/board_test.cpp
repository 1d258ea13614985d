#include "TripleFun/TripleFunScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/TripleChanceScripts/triple_fixture.h"

namespace triple_test {
namespace {

class Board : public TripleOffline {
 protected:
  void SetUp() override {
    TripleOffline::SetUp();
    start_round(30);
  }
  void chip(int value) {
    const int values[8] = {1, 5, 10, 50, 100, 500, 1000, 5000};
    for (int k = 0; k < 8; ++k)
      if (values[k] == value) screen()->SelectChip(k);
  }
  // Places `n` chips of `value` through the spot's tap, as a player does.
  void tap(int kind, int i, int value, int n = 1) {
    chip(value);
    for (int j = 0; j < n; ++j) {
      if (kind == 1) screen()->TapSingle(i);
      else if (kind == 2) screen()->TapDouble(i);
      else screen()->TapTriple(i);
    }
  }
  std::string msg() { return screen()->message->text(); }
};

// Every cap stops at its limit exactly; a chip that would pass it is refused with the spot's
// message and changes nothing.
TEST_F(Board, CapsPerSpot) {
  const struct {
    int kind, index, chip, taps;
    int stake;        // on the spot afterwards
    std::string msg;  // the message line afterwards
  } cases[] = {
      {1, 3, 1000, 5, 5000, ""},                   // exactly the single cap
      {1, 4, 1000, 6, 5000, ""},                   // a tap at the cap does nothing at all
      {1, 5, 1000, 4, 4000, ""},
      {2, 45, 500, 2, 1000, ""},                   // exactly the double cap
      {2, 46, 500, 3, 1000, ""},                   // at the cap: silent
      {3, 23, 50, 2, 100, ""},                     // exactly the triple cap
      {3, 24, 50, 3, 100, "reached the limit"},    // a triple cell answers at its cap
      {3, 25, 5000, 1, 0, "reached the limit"},    // 5000 is above 100 from the first chip
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.index));
    screen()->message->set_text("");
    screen()->stakes().Report(100000);
    tap(c.kind, c.index, c.chip, c.taps);
    const int stake = c.kind == 1 ? screen()->Single_Bets_Container[c.index]
                      : c.kind == 2 ? screen()->Double_Bets_Container[c.index]
                                    : screen()->TripleBets[c.index];
    EXPECT_EQ(stake, c.stake);
    EXPECT_EQ(msg(), c.msg);
  }
  // A single that would pass 5000 from below says so.
  screen()->stakes().Report(100000);
  tap(1, 5, 5000);
  EXPECT_EQ(msg(), "Reached the limit");
  EXPECT_EQ(screen()->Single_Bets_Container[5], 4000);
}

TEST_F(Board, ChipChecksComeBeforeTheClosedBoard) {
  const struct {
    float balance;
    int win;
    bool open;
    std::string msg;
  } cases[] = {
      {5, 0, true, "not enough balance"},
      {5, 50, true, "Please Collect the Winning Amount first"},
      {500, 50, true, "Please Collect the Winning Amount first"},
      {500, 0, false, ""},  // closed: silent
  };
  for (const auto& c : cases) {
    screen()->message->set_text("");
    screen()->stakes().Report(c.balance);
    screen()->winnerAmount = c.win;
    screen()->canPlaceBet = c.open;
    tap(1, 1, 10);
    EXPECT_EQ(msg(), c.msg);
    EXPECT_EQ(screen()->totalBets, 0);
    EXPECT_DOUBLE_EQ(screen()->stakes().Shown(), c.balance);
  }
}

// The record lists the spots with a stake in ascending order, with their stakes and sums.
TEST_F(Board, RecordForATableOfBets) {
  struct Bet {
    int kind, index, chip, taps;
  };
  const struct {
    std::vector<Bet> bets;
    std::vector<int> single, singleVal, doubleNo, doubleVal, triple, tripleVal;
    int points;
  } cases[] = {
      {{{1, 3, 10, 1}, {2, 45, 10, 2}, {2, 45, 10, 3}, {3, 23, 10, 1}},  // 123 shown in section 100
       {3}, {10}, {45}, {50}, {123}, {10}, 70},
      {{{1, 9, 5, 1}, {1, 0, 1, 2}}, {0, 9}, {2, 5}, {}, {}, {}, {}, 7},
      {{{3, 23, 10, 2}}, {}, {}, {}, {}, {123}, {20}, 20},
      {{{2, 99, 100, 1}, {2, 0, 50, 1}, {3, 99, 100, 1}}, {}, {}, {0, 99}, {50, 100}, {199}, {100}, 250},
  };
  for (const auto& c : cases) {
    screen()->clearbets();
    screen()->BetsBtn(100);
    for (const auto& b : c.bets) tap(b.kind, b.index, b.chip, b.taps);
    const auto r = screen()->MakeRecord();
    EXPECT_EQ(r.playerId, std::string("VQ") + kLogin);
    EXPECT_EQ(r.single, c.single);
    EXPECT_EQ(r.singleVal, c.singleVal);
    EXPECT_EQ(r.doubleNo, c.doubleNo);
    EXPECT_EQ(r.doubleVal, c.doubleVal);
    EXPECT_EQ(r.triple, c.triple);
    EXPECT_EQ(r.tripleVal, c.tripleVal);
    EXPECT_EQ(r.points, c.points);
    EXPECT_EQ(r.totalsingleVal + r.totaldoubleVal + r.totaltripleVal, c.points);
  }
  // Field order on the wire.
  const std::string json = engine::dump_general(screen()->MakeRecord());
  EXPECT_EQ(json.find("\"playerId\""), 1u);
  EXPECT_LT(json.find("\"tripleVal\""), json.find("\"totalsingleVal\""));
}

TEST_F(Board, TwoChipsOnATripleCellLeaveTwoPairs) {
  screen()->BetsBtn(100);
  tap(3, 23, 10, 2);
  EXPECT_EQ(screen()->triplekeys, (std::vector<int>{123, 123}));
  EXPECT_EQ(screen()->triplevalue, (std::vector<int>{10, 20}));
  EXPECT_EQ(screen()->MakeRecord().totaltripleVal, 20);
}

TEST_F(Board, RowOfCellsAtTheirCapPlacesNothing) {
  screen()->stakes().Report(100000);
  for (int k = 0; k < 10; ++k) {
    tap(3, 30 + k, 50);
    tap(3, 30 + k, 10);
  }
  const int before = screen()->totalBets;
  chip(50);
  screen()->addrow(3);
  EXPECT_EQ(screen()->totalBets, before);
  EXPECT_EQ(msg(), "reached the limit");
  // Rows and columns: ten spots each, in the shown section.
  screen()->BetsBtn(200);
  chip(1);
  screen()->columnbets(4);
  for (int r = 0; r < 10; ++r) EXPECT_EQ(screen()->TripleBets[204 + 10 * r], 1);
  screen()->double_addrow(12);
  for (int k = 20; k < 30; ++k) EXPECT_EQ(screen()->Double_Bets_Container[k], 1);
  screen()->double_columnbets(7);
  for (int r = 0; r < 10; ++r) EXPECT_EQ(screen()->Double_Bets_Container[7 + 10 * r], r == 2 ? 2 : 1);
}

TEST_F(Board, ClearSpecificUndoesTheLastSpotFirst) {
  tap(1, 3, 10);
  tap(2, 45, 10, 2);
  const float before = screen()->balance;
  screen()->CancelSpecificBets();
  EXPECT_EQ(screen()->Double_Bets_Container[45], 0);
  EXPECT_FLOAT_EQ(screen()->balance, before + 20);
  screen()->CancelSpecificBets();
  EXPECT_EQ(screen()->Single_Bets_Container[3], 0);
  EXPECT_EQ(screen()->totalBets, 0);
  screen()->CancelSpecificBets();  // empty board: nothing
  EXPECT_FLOAT_EQ(screen()->balance, before + 30);
  // A single, a double and a triple cell with the same number share one entry: every stake
  // it clears comes back, and the cleared cell is gone from what a repeat would place.
  tap(1, 5, 10);
  tap(2, 5, 50);
  tap(3, 5, 10);
  screen()->CancelSpecificBets();
  EXPECT_EQ(screen()->Single_Bets_Container[5], 0);
  EXPECT_EQ(screen()->Double_Bets_Container[5], 0);
  EXPECT_EQ(screen()->TripleBets[5], 0);
  EXPECT_TRUE(screen()->triplekeys.empty());
  EXPECT_EQ(screen()->totalBets, 0);
  EXPECT_FLOAT_EQ(screen()->balance, before + 30);
}

TEST_F(Board, ClearRefundsOnlyStakesNotSent) {
  tap(1, 3, 100);
  tap(3, 5, 10);
  screen()->clearbets();
  EXPECT_FLOAT_EQ(screen()->balance, 5000);
  EXPECT_EQ(screen()->totalBets, 0);
  // After a triple chip a new one stores and counts normally.
  tap(3, 5, 10);
  EXPECT_EQ(screen()->MakeRecord().triple, std::vector<int>{5});
  screen()->OnBetsOk();
  EXPECT_TRUE(screen()->isBetConfirmed());
  screen()->clearbets();
  screen()->CancelSpecificBets();
  EXPECT_FLOAT_EQ(screen()->balance, 4990);
  EXPECT_EQ(screen()->totalBets, 10);
}

TEST_F(Board, ZoomingOneTableZoomsTheOtherOut) {
  tap(2, 1, 10);
  EXPECT_TRUE(screen()->CancelBets_Left->activeSelf());
  EXPECT_FALSE(screen()->CancelBets_Right->activeSelf());
  tap(3, 1, 10);
  EXPECT_FALSE(screen()->CancelBets_Left->activeSelf());
  EXPECT_TRUE(screen()->CancelBets_Right->activeSelf());
  EXPECT_TRUE(screen()->TripleBetting_Table->GetComponent<TripleChance::GamePlay::SortingCanvas>()->overrideSorting);
  EXPECT_FALSE(screen()->DoubleBetting_Table->GetComponent<TripleChance::GamePlay::SortingCanvas>()->overrideSorting);
}

TEST_F(Board, SectionsRelabelTheTripleGrid) {
  const struct {
    int section;
    std::string first, last;
  } cases[] = {{0, "000", "099"}, {100, "100", "199"}, {900, "900", "999"}};
  for (const auto& c : cases) {
    screen()->BetsBtn(c.section);
    EXPECT_EQ(screen()->tripleGridBtns[0]->label()->text(), c.first);
    EXPECT_EQ(screen()->tripleGridBtns[99]->label()->text(), c.last);
  }
}

// Repeat replaces a board's stakes: what was on it goes back first, so nothing is paid twice.
TEST_F(Board, RepeatPlacesTheSavedRoundAndReplacesTheBoard) {
  Triplelast::singlebet[3] = 10;
  Triplelast::triplebet = {123, 123};
  Triplelast::tripleval = {10, 20};
  screen()->Repeatbetts();
  EXPECT_EQ(screen()->Single_Bets_Container[3], 10);
  EXPECT_EQ(screen()->TripleBets[123], 20);
  EXPECT_EQ(screen()->totalBets, 30);
  EXPECT_FLOAT_EQ(screen()->balance, 4970);

  tap(1, 7, 100);  // balance 4870, total 130
  screen()->Repeatbetts();
  EXPECT_EQ(screen()->Single_Bets_Container[7], 0);
  EXPECT_EQ(screen()->totalBets, 30);
  EXPECT_FLOAT_EQ(screen()->balance, 4970);

  // A balance of exactly the saved sum places nothing.
  screen()->clearbets();
  screen()->stakes().Report(30);
  screen()->Repeatbetts();
  EXPECT_EQ(screen()->totalBets, 0);
  EXPECT_FLOAT_EQ(screen()->balance, 30);
}

}  // namespace
}  // namespace triple_test
