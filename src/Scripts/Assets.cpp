/*
 * Builds the one set of table data on the first get() and hands out references to it until reset()
 * drops it. configure() fills the set: chip kinds, bet buttons with their numbers and positions,
 * sounds and reward sections. Parts of the set point at one another, so it lives on the heap and
 * must not be copied or moved once configured. After a reset(), earlier references and pointers
 * into it are dead.
 */
#include "Scripts/Assets.h"

#include <memory>
#include <string>

#include "Scripts/Components/Table.h"
#include "engine/audio.h"

namespace Scripts {
namespace {

using ViewModel::ButtonTable;
using ViewModel::KeyButton;

constexpr int kRed[] = {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};

bool is_red(int n) {
  for (int r : kRed)
    if (r == n) return true;
  return false;
}

// The number grid: three rows of twelve, 1 at the bottom left, 0 to the left of them.
constexpr float kCellW = 90, kCellH = 110, kGridX = -270, kGridY = 40;

// Numbers climb by row and then move one column right: 5 gives c = 1, r = 1, so (-180, 150). It
// holds for 1 to 36; 0 gets its place by hand in make_buttons().
engine::Vec2 cell(int n) {
  const int c = (n - 1) / 3, r = (n - 1) % 3;
  return {kGridX + c * kCellW, kGridY + r * kCellH};
}

std::vector<ButtonTable> make_buttons() {
  std::vector<ButtonTable> b;
  auto add = [&](std::string name, std::vector<int> v, KeyButton key, engine::Vec2 pivot) {
    ButtonTable t;
    t.buttonName = std::move(name);
    t.buttonValue = std::move(v);
    t.buttonKey = key;
    t.isPleno = key == KeyButton::NumberPleno;
    t.currentSpritePivot = pivot;
    b.push_back(std::move(t));
  };
  add("Number_0", {0}, KeyButton::NumberPleno, {kGridX - kCellW, kGridY + kCellH});
  for (int n = 1; n <= 36; ++n) add("Number_" + std::to_string(n), {n}, KeyButton::NumberPleno, cell(n));
  const char* dozens[] = {"First_12", "Second_12", "Third_12"};
  // For d = 1 the dozen holds 13 to 24, centred under its four columns at x = -270 + 5.5 * 90 =
  // 225.
  for (int d = 0; d < 3; ++d) {
    std::vector<int> v;
    for (int n = d * 12 + 1; n <= d * 12 + 12; ++n) v.push_back(n);
    add(dozens[d], v, KeyButton::Dozen, {kGridX + (d * 4 + 1.5f) * kCellW, kGridY - 110});
  }
  // Steps of three follow one grid row: c = 0 gives 1, 4, 7 up to 34, placed just right of the
  // last number.
  for (int c = 0; c < 3; ++c) {
    std::vector<int> v;
    for (int n = c + 1; n <= 36; n += 3) v.push_back(n);
    add("Column_" + std::to_string(c + 1), v, KeyButton::Column, {kGridX + 12 * kCellW, kGridY + c * kCellH});
  }
  // Starting at 1 keeps 0 out of these six groups, so none of them covers it.
  std::vector<int> low, high, even, odd, red, black;
  for (int n = 1; n <= 36; ++n) {
    (n <= 18 ? low : high).push_back(n);
    (n % 2 == 0 ? even : odd).push_back(n);
    (is_red(n) ? red : black).push_back(n);
  }
  const float y = kGridY - 210;
  auto x = [](int i) { return kGridX + (i * 2 + 0.5f) * kCellW; };
  add("1to18", low, KeyButton::Eighteenth, {x(0), y});
  add("Even", even, KeyButton::EvenOdd, {x(1), y});
  add("Red", red, KeyButton::BlackRed, {x(2), y});
  add("Black", black, KeyButton::BlackRed, {x(3), y});
  add("Odd", odd, KeyButton::EvenOdd, {x(4), y});
  add("19to36", high, KeyButton::Eighteenth, {x(5), y});
  return b;
}

std::vector<ViewModel::Chip> make_chips() {
  using ViewModel::KeyFicha;
  std::vector<ViewModel::Chip> chips;
  // The enum's own number becomes the chip's number, so changing a KeyFicha value changes the chip
  // too.
  for (KeyFicha k : {KeyFicha::Chip1, KeyFicha::Chip5, KeyFicha::Chip10, KeyFicha::Chip20, KeyFicha::Chip50,
                     KeyFicha::Chip100, KeyFicha::Chip500, KeyFicha::Chip1000, KeyFicha::Chip5000,
                     KeyFicha::ChipAll}) {
    const std::string name(ViewModel::key_name(k));
    chips.push_back({name, k, static_cast<int>(k), "chip_" + name});
  }
  return chips;
}

std::shared_ptr<const ViewModel::AudioEvent> sound(const char* clip, double seconds, float volume = 1) {
  auto a = std::make_shared<ViewModel::SimpleAudio>();
  a->clip = engine::audio_clip(clip, engine::Seconds(seconds));
  a->volume = volume;
  return a;
}

std::unique_ptr<Assets>& slot() {
  static std::unique_ptr<Assets> a;
  return a;
}

void configure(Assets& a) {
  a.table.characterMoney = &a.money;
  a.round.table = &a.table;
  a.table.chipData = make_chips();
  a.table.chipTemplate = &Components::build_chip;
  a.buttons = make_buttons();
  a.roullete.defaultSpeed = a.roullete.currentSpeed = 30;
  // Position is the slot number: tr_click is 5 and tr_spin_start is 7. The null entries hold the
  // places of silent slots, so removing one would shift those after it.
  a.sound.audioReferences = {
      sound("tr_music", 60, 0.5f), sound("tr_banner", 1.5), nullptr,          sound("tr_chip_place", 0.3),
      sound("tr_chip_leave", 0.3), sound("tr_click", 0.2),  nullptr,          sound("tr_spin_start", 1),
      nullptr,                     sound("tr_wheel_fast", 2)};
  a.reward.rewardLabel = "Reward ready!";
  // Eight sections of 45 degrees fill the circle, with one payment for each; keep the three in
  // step.
  a.reward.sectionCount = 8;
  a.reward.totalAngle = 45;
  a.reward.payment = {100, 500, 200, 1000, 50, 2000, 250, 750};
  a.reward.secondsToWaitReward = 120;
}

}  // namespace

ViewModel::ButtonTable* Assets::find_button(std::string_view name) {
  for (auto& b : buttons)
    if (b.buttonName == name) return &b;
  return nullptr;
}

// Without a "Red" button the result is a static empty list, so the returned reference is valid
// either way.
const std::vector<int>& Assets::red_numbers() const {
  static const std::vector<int> none;
  for (auto& b : buttons)
    if (b.buttonName == "Red") return b.buttonValue;
  return none;
}

const std::vector<int>& Assets::black_numbers() const {
  static const std::vector<int> none;
  for (auto& b : buttons)
    if (b.buttonName == "Black") return b.buttonValue;
  return none;
}

Assets& Assets::get() {
  auto& a = slot();
  if (!a) {
    a = std::make_unique<Assets>();
    configure(*a);
  }
  return *a;
}

void Assets::reset() { slot().reset(); }

}  // namespace Scripts
