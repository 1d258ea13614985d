/*
 * Plays a Bingo draw wholly on the device. Start fills the pool and copies the cell labels into
 * state_, which from then on holds the numbers, marks and looks, while the buttons only show it.
 * BetButton picks all five numbers at once and clears the boxes; Reveal then rolls the slots one
 * after another, and each slot that settles has its number marked and the lines searched in all
 * six boxes. rolling_ keeps a second draw from starting before the last slot has settled.
 */
#include "Bingo/BingoGameplay.h"

#include <numeric>
#include <span>

#include "engine/log.h"
#include "engine/number_text.h"
#include "engine/random.h"

namespace {

engine::Text* cell_label(engine::Button* b) {
  auto* first = b && b->gameObject() ? b->gameObject()->child(0) : nullptr;
  return first ? first->GetComponent<engine::Text>() : nullptr;
}

// How far below the rolling slot's count each later slot shows while it rolls.
constexpr std::array<int, 5> kTrailing = {0, 2, 4, 1, 2};

}  // namespace

void BingoGameplay::Start() {
  Instance = this;
  numbers.resize(25);
  std::iota(numbers.begin(), numbers.end(), 1);
  assignbox();
}

void BingoGameplay::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void BingoGameplay::assignbox() {
  jumper = 0;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c, ++jumper)
      for (int b = 0; b < kBoxes; ++b) {
        auto* label = jumper < static_cast<int>(box[b].size()) ? cell_label(box[b][jumper].get()) : nullptr;
        const auto n = label ? engine::parse_int_tolerant(label->text()) : std::nullopt;
        // An unreadable or missing label gives 0, which no draw from 1 to 25 can match.
        state_[b].ticket.numbers[jumper] = n ? static_cast<int>(*n) : 0;
        state_[b].marked[jumper] = false;
      }
}

void BingoGameplay::addbets(int boxnumber) {
  if (boxnumber < 0 || boxnumber >= kBoxes) return;
  ++values[boxnumber];
  ++totalbets;
  if (auto* t = boxvalue[boxnumber].get()) t->set_text(std::to_string(values[boxnumber]));
}

void BingoGameplay::BetButton() {
  if (totalbets <= 0) return;
  // One draw at a time: a press while the slots still roll would share their counters.
  if (rolling_) return;
  callgenerator();
  Shownumbers();
  resetall();
  StartCoroutine(Reveal());
}

void BingoGameplay::callgenerator() {
  count = 0;
  finale.clear();
  // Without replacement: five different numbers, each marked once.
  std::vector<int> pool = numbers;
  while (count <= 4 && !pool.empty()) {
    // Indexing the pool with i relies on random_range leaving out its upper bound. Erasing from
    // the copy leaves numbers whole for the next draw.
    const int i = engine::random_range(0, static_cast<int>(pool.size()));
    finale.push_back(pool[i]);
    pool.erase(pool.begin() + i);
    ++count;
  }
}

void BingoGameplay::Shownumbers() {
  for (std::size_t i = 0; i < five.size() && i < finale.size(); ++i)
    if (five[i]) five[i]->set_text(std::to_string(finale[i]));
}

void BingoGameplay::resetall() {
  for (int b = 0; b < kBoxes; ++b) {
    // Marks are kept apart from looks, so both go; an old mark would count towards runs in the new
    // draw.
    state_[b].marked.fill(false);
    state_[b].ticket.looks.fill(BingoLines::Look::Default);
    ShowBox(b);
  }
}

engine::Routine BingoGameplay::Reveal() {
  rolling_ = true;
  for (int k = 0; k < static_cast<int>(finale.size()) && k < 5; ++k) co_await RollSlot(k);
  rolling_ = false;
}

engine::Routine BingoGameplay::RollSlot(int k) {
  cunmber = 0;
  // 25 steps of 0.02 s make about half a second a slot. Slots before k are settled and stay
  // untouched; with k = 0 and r = 10 the five show 10, 8, 6, 9, 8.
  for (int step = 0; step < kSteps; ++step) {
    const int r = engine::random_range(0, 25);
    for (int j = k; j < static_cast<int>(five.size()) && j < 5; ++j)
      if (five[j]) five[j]->set_text(std::to_string(j == k ? r : r - kTrailing[j]));
    ++cunmber;
    co_await engine::wait(kStep);
  }
  if (k < static_cast<int>(five.size()) && five[k]) five[k]->set_text(std::to_string(finale[k]));
  allchecker(k);
}

void BingoGameplay::allchecker(int k) {
  const int n = finale[k];
  const std::span<const int> revealed(finale.data(), static_cast<std::size_t>(k) + 1);
  for (int b = 0; b < kBoxes; ++b) {
    // MarkNumber gives the new cell the drawn look first; run afterwards, it would paint over the
    // line look CheckRuns has just set.
    BingoLines::MarkNumber(state_[b].ticket, n);
    BingoLines::CheckRuns(state_[b], revealed);
    ShowBox(b);
  }
}

void BingoGameplay::ShowBox(int b) {
  const auto sprite_of = [&](BingoLines::Look look) -> std::string {
    const std::size_t i = look == BingoLines::Look::Drawn  ? 6
                          : look == BingoLines::Look::Line ? 7
                                                           : static_cast<std::size_t>(b);
    return i < boxes.size() ? boxes[i] : std::string();
  };
  for (std::size_t i = 0; i < box[b].size() && i < 25; ++i) {
    engine::Button* cell = box[b][i].get();
    if (!cell) continue;
    const BingoLines::Look look = state_[b].ticket.looks[i];
    if (auto* image = cell->image()) image->set_sprite(sprite_of(look));
    if (auto* label = cell_label(cell))
      label->set_color(look == BingoLines::Look::Default ? engine::Color::black() : engine::Color::red());
  }
}
