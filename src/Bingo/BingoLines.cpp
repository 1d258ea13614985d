/*
 * Finds lines of three or more on a 5 by 5 ticket and records them in the cells' looks.
 * CheckForBingo goes by the drawn look, which a line replaces, while CheckRuns goes by separate
 * marks that a line leaves alone. In both, runs are collected as numbers rather than positions,
 * and highlight turns them back into cells.
 */
#include "Bingo/BingoLines.h"

#include <vector>

namespace BingoLines {
namespace {

constexpr int at(int r, int c) { return 5 * r + c; }

// Run lists stay within one ticket: at most 25 cells and a few walks.
using Run = std::vector<int>;

// Cells are matched by number, so a number printed twice lights up in both places.
void highlight(Ticket& t, const Run& numbers) {
  for (int n : numbers)
    for (int i = 0; i < 25; ++i)
      if (t.numbers[i] == n) t.looks[i] = Look::Line;
}

bool drawn(const Ticket& t, int r, int c) { return t.looks[at(r, c)] == Look::Drawn; }

// From a drawn cell along one diagonal, highlighting the path each time it holds three or more.
void walk(Ticket& t, int r, int c, int dc, Run& path) {
  // The caller has tested the starting cell. It isn't tested again, because the first of its two
  // walks may already have given it the line look.
  path.assign(1, t.numbers[at(r, c)]);
  for (int k = 1; r + k <= 4 && c + dc * k >= 0 && c + dc * k <= 4; ++k) {
    if (!drawn(t, r + k, c + dc * k)) return;
    path.push_back(t.numbers[at(r + k, c + dc * k)]);
    if (path.size() >= 3) highlight(t, path);
  }
}

}  // namespace

void MarkNumber(Ticket& t, int n) {
  for (int i = 0; i < 25; ++i)
    if (t.numbers[i] == n) t.looks[i] = Look::Drawn;
}

// Rows go first and take cells from the columns: with cells 0, 1, 2, 5 and 10 drawn, row 0 turns
// 0, 1 and 2 into a line, which leaves column 0 only 5 and 10, too few.
void CheckForBingo(Ticket& t) {
  Run run, path;
  run.reserve(25);
  path.reserve(5);
  for (int r = 0; r < 5; ++r) {
    run.clear();
    for (int c = 0; c < 5; ++c) {
      if (!drawn(t, r, c)) {
        run.clear();
        continue;
      }
      run.push_back(t.numbers[at(r, c)]);
      if (run.size() >= 3) highlight(t, run);
    }
  }
  for (int c = 0; c < 5; ++c) {
    run.clear();
    for (int r = 0; r < 5; ++r) {
      if (!drawn(t, r, c)) {
        run.clear();
        continue;
      }
      walk(t, r, c, +1, path);
      walk(t, r, c, -1, path);
      run.push_back(t.numbers[at(r, c)]);
      if (run.size() >= 3) highlight(t, run);
    }
  }
}

void CheckRuns(MarkedBox& box, std::span<const int> revealed) {
  Ticket& t = box.ticket;
  for (int n : revealed)
    for (int i = 0; i < 25; ++i)
      if (t.numbers[i] == n) box.marked[i] = true;
  const auto marked = [&](int r, int c) { return box.marked[at(r, c)]; };
  Run run;
  run.reserve(64);
  // length starts at 1 for the cell the row loop has just put in run; it counts this diagonal
  // alone, though highlight gets the whole list.
  const auto diagonal = [&](int r, int c, int dc) {
    int length = 1;
    for (int k = 1; r + k <= 4 && c + dc * k >= 0 && c + dc * k <= 4 && marked(r + k, c + dc * k); ++k) {
      run.push_back(t.numbers[at(r + k, c + dc * k)]);
      ++length;
    }
    if (length >= 3) highlight(t, run);
  };
  for (int r = 0; r < 5; ++r) {
    run.clear();
    int length = 0;
    for (int c = 0; c < 5; ++c) {
      if (!marked(r, c)) {
        length = 0;
        continue;
      }
      run.push_back(t.numbers[at(r, c)]);
      diagonal(r, c, +1);
      diagonal(r, c, -1);
      if (++length >= 3) highlight(t, run);
    }
  }
  for (int c = 0; c < 5; ++c) {
    run.clear();
    int length = 0;
    for (int r = 0; r < 5; ++r) {
      if (!marked(r, c)) {
        length = 0;
        continue;
      }
      run.push_back(t.numbers[at(r, c)]);
      if (++length >= 3) highlight(t, run);
    }
  }
}

}  // namespace BingoLines
