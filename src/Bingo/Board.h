// One Bingo ticket: 25 numbered cells and the ticket's stake. Scene component on the
// ticket; main thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Bingo/BingoLines.h"
#include "engine/component.h"
#include "engine/ui.h"
#include "engine/weak.h"

class Board : public engine::Component {
 public:
  std::vector<engine::Weak<engine::Button>> boxes;  // row order: cells 0 to 4 are the top row
  std::string defaultBoxSprite;
  engine::Weak<engine::Button> betButton;
  engine::Weak<engine::Text> betValueText;

  void Start() override;
  // The ticket's bet button: one point more, when the screen lets the balance cover it.
  void AddBet(int index);
  std::int32_t BetValue() const { return BetValue_; }
  // After a round took the stake: what was played leaves the ticket.
  void TakeStake(std::int32_t played);

  // The cells as the line rules read them, and back; looks follow the screen's sprites.
  BingoLines::Ticket ReadCells(const std::string& drawnSprite, const std::string& lineSprite) const;
  void ShowCells(const BingoLines::Ticket& t, const std::string& drawnSprite, const std::string& lineSprite);
  int CellNumber(int i) const;

 private:
  void ShowBetValue();
  std::int32_t BetValue_ = 0;
};

// The 5 by 5 view of a ticket: element [r][c] is list entry 5r + c.
class ListToMatrixConverter {
 public:
  using Matrix = std::vector<std::vector<engine::Button*>>;
  static Matrix ConvertButtonListToMatrix(const std::vector<engine::Weak<engine::Button>>& list);
  static void DisplayMatrix(const Matrix& m);
};
