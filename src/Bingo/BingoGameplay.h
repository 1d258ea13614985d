// The local-draw Bingo screen: six boxes of 25 numbered buttons, a stake count per box and a
// draw of five numbers made on the device, revealed slot by slot with a rolling count. It
// moves no points and talks to no server. Scene component; main thread.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Bingo/BingoLines.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "engine/weak.h"

class BingoGameplay : public engine::Component {
 public:
  static inline engine::Weak<BingoGameplay> Instance;

  static constexpr int kBoxes = 6;
  // box1 … box6: 25 buttons each, button 5r + c is row r, column c; its first child's label
  // holds the number.
  std::array<std::vector<engine::Weak<engine::Button>>, kBoxes> box;
  std::vector<engine::Weak<engine::Text>> five;  // the drawn numbers, slot 0 to 4
  // 0 to 5: the boxes' own backgrounds; 6: a drawn number; 7: a winning run.
  std::vector<std::string> boxes;
  std::vector<int> numbers;  // the draw pool, 1 to 25
  std::vector<int> finale;   // this draw's numbers in draw order
  int count = 0;
  std::array<std::int32_t, kBoxes> values{};
  std::array<engine::Weak<engine::Text>, kBoxes> boxvalue;
  std::int32_t totalbets = 0;
  int cunmber = 0;  // steps of the slot that is rolling
  int jumper = 0;

  void Start() override;
  void OnDestroy() override;

  void addbets(int boxnumber);
  // The draw button: a new draw when a stake stands and no draw is being revealed.
  void BetButton();
  void Start_numberanimation() {}

  bool Rolling() const { return rolling_; }
  // Each box as the line rules see it: its numbers, marks and looks (box1_2d, box1matched, ...).
  const BingoLines::MarkedBox& Box(int b) const { return state_[b]; }

  static constexpr int kSteps = 25;
  static constexpr engine::Seconds kStep{0.02};

 private:
  void assignbox();
  void callgenerator();
  void Shownumbers();
  void resetall();
  engine::Routine Reveal();
  engine::Routine RollSlot(int k);
  void allchecker(int k);
  void ShowBox(int b);

  std::array<BingoLines::MarkedBox, kBoxes> state_{};
  bool rolling_ = false;
};
