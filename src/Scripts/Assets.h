// The configured contents of the table roulette's shared data assets: chip kinds, bet buttons,
// sound slots, wheel and reward sections, made once for the run. Main thread only.
#pragma once
#include <string_view>
#include <vector>

#include "Scripts/ViewModel/TableRound.h"
#include "Scripts/ViewModel/ViewModel.h"

namespace Scripts {

struct Assets {
  ViewModel::CharacterMoney money;
  ViewModel::CharacterTable table;
  ViewModel::GameRoullete roullete;
  ViewModel::GameSound sound;
  ViewModel::RewardFortune reward;
  ViewModel::TableRound round;  // the one owner of the table's round
  std::vector<ViewModel::ButtonTable> buttons;  // one per bet button; never resized

  ViewModel::ButtonTable* find_button(std::string_view name);
  // The numbers of the table's own red and black buttons.
  const std::vector<int>& red_numbers() const;
  const std::vector<int>& black_numbers() const;

  static Assets& get();
  static void reset();  // fresh assets, as at the start of the app (tests)
};

inline Assets& assets() { return Assets::get(); }

}  // namespace Scripts
