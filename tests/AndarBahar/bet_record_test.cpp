// The bet message: its 25 keys in order and the stake of each spot under its own key.
#include "AndarBahar/UI/AndarBahar_UiHandler.h"

#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "engine/temp_folder.h"

namespace {

using AndarBahar::UI::AndarBahar_UiHandler;
using AndarBahar::Utility::Spots;

// An empty stake list must still give a full message: the player id and 24 zero amounts.
TEST(BetRecord, EveryKeyInOrderWithZeros) {
  engine::TempFolder folder;
  engine::Preferences::reset_for_tests(folder.path());
  // The player id is built from this stored value with VQ in front, as the check on playerId below
  // shows.
  engine::Preferences::instance().set_string("email", "1234567890");
  const auto j = engine::to_json_general(AndarBahar_UiHandler::BetMessage({}));
  std::vector<std::string> keys;
  // Keys are gathered in the order the JSON yields them, and the vector compare depends on order.
  // Having playerId before Card_A_amount is not alphabetical, so a JSON type that sorts its keys
  // would fail here.
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  const std::vector<std::string> expected = {
      "playerId",          "Card_A_amount",      "Card_2_amount",      "Card_3_amount",     "Card_4_amount",
      "Card_5_amount",     "Card_6_amount",      "Card_7_amount",      "Card_8_amount",     "Card_9_amount",
      "Card_10_amount",    "Card_J_amount",      "Card_Q_amount",      "Card_K_amount",     "Card_Heart_amount",
      "Card_Diamond_amount", "Card_Spade_amount", "Card_Club_amount",  "Card_Red_amount",   "Card_Black_amount",
      "Card_A_6_amount",   "Card_seven_amount",  "Card_8_K_amount",    "Card_Andhar_amount", "Card_Bahar_amount"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(j["playerId"], "VQ1234567890");
  // Starts at 1 to skip playerId, which is text. The type is checked too, so 0.0 would fail.
  for (std::size_t i = 1; i < keys.size(); ++i) EXPECT_TRUE(j[keys[i]].is_number_integer() && j[keys[i]] == 0) << keys[i];
}

// Each spot once, with a stake of its own: it must land under its key and nowhere else.
// The card seven and the seven range, and the four suits, are the pairs easy to cross.
TEST(BetRecord, EachSpotUnderItsOwnKey) {
  engine::TempFolder folder;
  engine::Preferences::reset_for_tests(folder.path());
  const struct {
    Spots spot;
    const char* key;
  } cases[] = {
      {Spots::A, "Card_A_amount"},         {Spots::_2, "Card_2_amount"},        {Spots::_3, "Card_3_amount"},
      {Spots::_4, "Card_4_amount"},        {Spots::_5, "Card_5_amount"},        {Spots::_6, "Card_6_amount"},
      {Spots::_7, "Card_7_amount"},        {Spots::_8, "Card_8_amount"},        {Spots::_9, "Card_9_amount"},
      {Spots::_10, "Card_10_amount"},      {Spots::J, "Card_J_amount"},         {Spots::Q, "Card_Q_amount"},
      {Spots::K, "Card_K_amount"},         {Spots::Heart, "Card_Heart_amount"}, {Spots::Diamond, "Card_Diamond_amount"},
      {Spots::Spade, "Card_Spade_amount"}, {Spots::Club, "Card_Club_amount"},   {Spots::Red, "Card_Red_amount"},
      {Spots::Black, "Card_Black_amount"}, {Spots::A_6, "Card_A_6_amount"},     {Spots::Seven, "Card_seven_amount"},
      {Spots::_8_k, "Card_8_K_amount"},    {Spots::Andar, "Card_Andhar_amount"}, {Spots::Bahar, "Card_Bahar_amount"},
  };
  // One row for each of the 24 amount keys; without this check a dropped row would leave a spot
  // untested unnoticed.
  ASSERT_EQ(std::size(cases), 24u);
  // The amounts all differ so that a crossed pair shows up: the card seven at index 6 stakes 70
  // and the seven range at index 20 stakes 210, and swapping their keys fails both rows.
  std::vector<Shared::Stake> stakes;
  for (std::size_t i = 0; i < std::size(cases); ++i)
    stakes.push_back({AndarBahar_UiHandler::SpotKey(cases[i].spot), 10.0 * static_cast<double>(i + 1)});
  const auto j = engine::to_json_general(AndarBahar_UiHandler::BetMessage(stakes));
  // Stakes go in as doubles and are compared with whole numbers, from 10 for the first row to 240
  // for the last.
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(j[cases[i].key], 10 * static_cast<int>(i + 1)) << cases[i].key;
}

}  // namespace
