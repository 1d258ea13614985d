// The line rules of the Bingo tickets as plain data, so the screens and their tests share
// one copy: a ticket is 25 numbers in row order (cell 5r + c) and the look of each cell.
// Any thread; no state.
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace BingoLines {

enum class Look : std::uint8_t { Default, Drawn, Line };

struct Ticket {
  std::array<int, 25> numbers{};
  std::array<Look, 25> looks{};
};

// Every cell holding n takes the drawn look.
void MarkNumber(Ticket& t, int n);
// The server game's check: runs of three or more drawn cells in rows, in columns and on both
// diagonals take the line look. A cell that took the line look no longer counts as drawn for
// the cells looked at after it, as the screen has always shown it.
void CheckForBingo(Ticket& t);

// The local-draw screen's box: a "drawn" mark per cell kept apart from its look, so a
// highlighted cell still counts for later runs.
struct MarkedBox {
  Ticket ticket;
  std::array<bool, 25> marked{};
};
// After a reveal: the cells of every revealed number are marked, then rows (with both
// diagonal walks from each marked cell) and columns are searched for runs of three or more.
// The run list is emptied only at the start of each row and column.
void CheckRuns(MarkedBox& box, std::span<const int> revealed);

}  // namespace BingoLines
