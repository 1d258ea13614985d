#include "Bingo/BingoLines.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <vector>

namespace {

using BingoLines::Look;

// A ticket numbered 1 to 25 in row order: cell (r, c) holds 5r + c + 1.
BingoLines::Ticket plain_ticket() {
  BingoLines::Ticket t;
  std::iota(t.numbers.begin(), t.numbers.end(), 1);
  return t;
}

std::set<int> with_look(const BingoLines::Ticket& t, Look look) {
  std::set<int> out;
  for (int i = 0; i < 25; ++i)
    if (t.looks[i] == look) out.insert(t.numbers[i]);
  return out;
}

TEST(BingoLineCheck, RunsOfThreeTakeTheLineLook) {
  const struct {
    const char* what;
    std::vector<int> drawn;
    std::set<int> line;
    std::set<int> still_drawn;
  } cases[] = {
      {"three across", {1, 2, 3}, {1, 2, 3}, {}},
      {"three down", {8, 13, 18}, {8, 13, 18}, {}},
      {"down-right from the corner", {1, 7, 13}, {1, 7, 13}, {}},
      {"down-left from the top right corner", {5, 9, 13}, {5, 9, 13}, {}},
      {"a whole column", {3, 8, 13, 18, 23}, {3, 8, 13, 18, 23}, {}},
      // The corner already carries the line look when the column is read: two cells below it stay drawn.
      {"an L from the top left corner", {1, 2, 3, 6, 11}, {1, 2, 3}, {6, 11}},
      {"two and two across a gap", {1, 2, 4, 5}, {}, {1, 2, 4, 5}},
      {"two on a diagonal from row 3", {16, 22, 1}, {}, {1, 16, 22}},
      {"a bent line", {1, 7, 12}, {}, {1, 7, 12}},
  };
  for (const auto& c : cases) {
    BingoLines::Ticket t = plain_ticket();
    for (int n : c.drawn) BingoLines::MarkNumber(t, n);
    BingoLines::CheckForBingo(t);
    EXPECT_EQ(with_look(t, Look::Line), c.line) << c.what;
    EXPECT_EQ(with_look(t, Look::Drawn), c.still_drawn) << c.what;
  }
}

TEST(BingoLineCheck, OnlyDrawnLooksCount) {
  // A number that is not on the ticket marks nothing; cells that already show a line stay so.
  BingoLines::Ticket t = plain_ticket();
  BingoLines::MarkNumber(t, 40);
  BingoLines::CheckForBingo(t);
  EXPECT_TRUE(with_look(t, Look::Drawn).empty());
  t.looks[0] = t.looks[1] = t.looks[2] = Look::Line;
  BingoLines::MarkNumber(t, 4);
  BingoLines::CheckForBingo(t);
  EXPECT_EQ(with_look(t, Look::Line), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(with_look(t, Look::Drawn), (std::set<int>{4}));
}

TEST(BingoLocalDrawRuns, RevealedNumbersOnlyMakeRuns) {
  const struct {
    const char* what;
    std::vector<int> revealed;
    std::set<int> line;
  } cases[] = {
      {"two revealed of a row", {1, 2}, {}},
      {"the third revealed", {1, 2, 3}, {1, 2, 3}},
      {"down-left walk", {4, 8, 12}, {4, 8, 12}},
      {"column", {2, 7, 12}, {2, 7, 12}},
      // The row's list keeps the cell met before the gap, so it is lit with the run after it.
      {"a run after a gap in the same row", {1, 3, 4, 5}, {1, 3, 4, 5}},
      {"two on a diagonal from row 3", {16, 22}, {}},
  };
  for (const auto& c : cases) {
    BingoLines::MarkedBox box;
    box.ticket = plain_ticket();
    for (int n : c.revealed) BingoLines::MarkNumber(box.ticket, n);
    BingoLines::CheckRuns(box, c.revealed);
    EXPECT_EQ(with_look(box.ticket, Look::Line), c.line) << c.what;
  }
}

TEST(BingoLocalDrawRuns, AHighlightedCellStillCountsForLaterRuns) {
  BingoLines::MarkedBox box;
  box.ticket = plain_ticket();
  const std::vector<int> revealed = {1, 2, 3, 6, 11};
  for (int n : revealed) BingoLines::MarkNumber(box.ticket, n);
  BingoLines::CheckRuns(box, revealed);
  EXPECT_EQ(with_look(box.ticket, Look::Line), (std::set<int>{1, 2, 3, 6, 11}));
}

}  // namespace
