/*
 * Checks how a roulette board's stakes become per-number tables and then the record sent to the
 * server. A test places stakes in BetLists; build() works out the payout and stake tables, makes
 * the record from them and turns it into JSON, so each stage can be compared with the one before.
 * Further tests fix the order of the JSON fields, the sets sent for outside bets, the stake sum,
 * clearing the board and reading bet names as numbers. Number 37 stands for 00 throughout.
 */
#include "Roulette/BetBoard.h"

#include <gtest/gtest.h>

#include <functional>

namespace Roulette::Gameplay {
namespace {

struct Built {
  // Both tables start at zero, so an entry that no bet touches reads 0.
  NumberTable payout{}, stake{};
  bets record;
  engine::json json;
};

// The tables have to be filled before MakeBets, which takes them as input.
Built build(const BetLists& b) {
  Built out;
  betstesting(b, out.payout, out.stake);
  out.record = MakeBets(b, out.payout, out.stake, "VQ1234567890");
  out.json = engine::to_json_general(out.record);
  return out;
}

// Places one bet as the board would: name and value are added together so that their indexes
// match, the grid is rebuilt from all the names, and the total is raised. A null grid skips the
// rebuild.
void named(std::vector<std::string>& names, std::vector<int>& values, std::vector<std::vector<int>>* grid,
           const std::string& key, int v, BetLists& b) {
  names.push_back(key);
  values.push_back(v);
  if (grid) RebuildGrid(names, *grid);
  b.totalBets += v;
}

// A payout entry is the stake times 36 divided by the count of numbers in an inside bet: 10 on one
// number gives 360, on a split 180, on a street 120. Columns and dozens pay 3 times, even, colours
// and halves 2 times. The stake entry is not divided: each covered number holds the full stake, so
// a corner of 20 puts 20 on all four.
TEST(BetTables, EachBetTypePaysItsNumbers) {
  const struct {
    const char* name;
    std::function<void(BetLists&)> stake;
    std::vector<std::pair<int, int>> payout;  // number, payout entry (others stay 0 unless listed)
    std::vector<std::pair<int, int>> staked;  // number, stake entry
    std::size_t covered;                      // numbers with a non-zero stake entry
  } cases[] = {
      {"straight 17",
       [](BetLists& b) { b.StraightUpBets = {17}, b.StraightUpValue = {10}, b.totalBets = 10; },
       {{17, 360}}, {{17, 10}}, 1},
      {"split 0 and 00",
       [](BetLists& b) { named(b.SplitBets, b.SplitValue, &b.SplitArray, "0_37", 10, b); },
       {{0, 180}, {37, 180}}, {{0, 10}, {37, 10}}, 2},
      {"street 1 2 3",
       [](BetLists& b) { named(b.StreetBets, b.StreetValue, &b.StreetArray, "1_2_3", 10, b); },
       {{1, 120}, {3, 120}}, {{2, 10}}, 3},
      {"corner of two chips",
       [](BetLists& b) { named(b.CornerBets, b.CornerValue, &b.CornerArray, "1_2_4_5", 20, b); },
       {{5, 180}}, {{4, 20}}, 4},
      {"line 31 to 36",
       [](BetLists& b) { named(b.LineBets, b.LineValue, &b.LineArray, "31_32_33_34_35_36", 10, b); },
       {{36, 60}}, {{31, 10}}, 6},
      {"even holds 0, not 00", [](BetLists& b) { b.evenValue = 5, b.totalBets = 5; },
       {{0, 10}, {2, 10}, {37, 0}, {1, 0}}, {{0, 5}}, 19},
      {"column 01 is 3 to 36", [](BetLists& b) { b.ColumnValue01 = 10, b.totalBets = 10; },
       {{3, 30}, {36, 30}, {1, 0}}, {{6, 10}}, 12},
      {"dozen 3", [](BetLists& b) { b.dozenValue03 = 10, b.totalBets = 10; }, {{25, 30}, {24, 0}}, {{36, 10}}, 12},
      {"red and black", [](BetLists& b) { b.redValue = 10, b.blackValue = 20, b.totalBets = 30; },
       {{1, 20}, {2, 40}, {0, 0}, {37, 0}}, {{1, 10}, {2, 20}}, 36},
      {"halves", [](BetLists& b) { b.onetoEighteenValue = 1, b.nineteentoThirtysixValue = 2, b.totalBets = 3; },
       {{18, 2}, {19, 4}}, {{1, 1}, {36, 2}}, 36},
      {"five numbers add nothing",
       [](BetLists& b) {
         // The five-number bet has no grid, so its flat array is filled by hand. Its stake still
         // counts in points, although both tables stay at zero.
         named(b.SpecificBets, b.SpecificValue, nullptr, "0_37_1_2_3", 20, b);
         b.SpecificArray = {0, 37, 1, 2, 3};
       },
       {{0, 0}, {37, 0}}, {}, 0},
      {"a number off the wheel adds nothing",
       [](BetLists& b) { named(b.SplitBets, b.SplitValue, &b.SplitArray, "36_38", 10, b); }, {{36, 180}}, {{36, 10}},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BetLists b;
    c.stake(b);
    const Built out = build(b);
    for (auto [n, v] : c.payout) EXPECT_EQ(out.payout[static_cast<std::size_t>(n)], v) << n;
    for (auto [n, v] : c.staked) EXPECT_EQ(out.stake[static_cast<std::size_t>(n)], v) << n;
    // Counting the non-zero stakes catches a bet that spills onto a number its case does not list.
    // Even covers 19, its 18 numbers and 0, and "36_38" covers 1, because 38 is past the last
    // pocket.
    std::size_t covered = 0;
    for (std::size_t n = 0; n < kPockets; ++n) covered += out.stake[n] != 0;
    EXPECT_EQ(covered, c.covered);
    EXPECT_EQ(out.record.points, b.totalBets);
    for (std::size_t n = 0; n < kPockets; ++n) {
      // The field lists must follow pocket order: entry n has to name the record field for number
      // n, or a payout would go out under another number.
      EXPECT_EQ(out.record.*kPayoutFields[n], out.payout[n]);
      EXPECT_EQ(out.record.*kStakeFields[n], out.stake[n]);
    }
  }
}

// The position of each key is part of the format. Bet0 to Bet36 take places 56 to 92 and Bet00
// takes 93; the 38 stake fields follow from 94 to 131, which makes 132 keys.
TEST(BetRecord, FieldsGoOutInWireOrder) {
  BetLists b;
  b.StraightUpBets = {17};
  b.StraightUpValue = {10};
  named(b.SplitBets, b.SplitValue, &b.SplitArray, "0_37", 10, b);
  // The straight-up stake was set directly, without named(), so its 10 is added to the total here.
  b.totalBets += 10;
  const Built out = build(b);
  std::vector<std::string> keys;
  for (auto it = out.json.begin(); it != out.json.end(); ++it) keys.push_back(it.key());
  ASSERT_EQ(keys.size(), 132u);
  const std::vector<std::string> head = {"playerId", "points", "straightUp", "Split", "Street", "Corner", "line",
                                         "straightUpVal", "SplitVal", "StreetVal", "CornerVal", "specificBetVal",
                                         "specificBet", "lineVal", "dozen1"};
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 15), head);
  const struct {
    std::size_t at;
    const char* key;
  } marks[] = {{25, "red"},       {26, "totalstraightUpVal"}, {27, "totalSplitVal"}, {28, "totalCornerVal"},
               {29, "totalStreetVal"}, {31, "totallineVal"},   {32, "totaldozen1Val"}, {43, "totalredVal"},
               {44, "dozen1Val"}, {55, "redVal"},               {56, "Bet0"},          {92, "Bet36"},
               {93, "Bet00"},     {94, "Bet0Value"},            {131, "Bet00Value"}};
  for (const auto& m : marks) EXPECT_EQ(keys[m.at], m.key) << m.at;
  EXPECT_EQ(engine::dump(out.json["Split"]), "[[0,37]]");
  EXPECT_EQ(engine::dump(out.json["Street"]), "[]");
  EXPECT_EQ(engine::dump(out.json["specificBet"]), "[]");
  EXPECT_EQ(out.json["totalstraightUpVal"], 10);
  EXPECT_EQ(out.json["Bet17"], 360);
  // The split's 10 gives 180 on 00, while number 17 keeps 360 from its own bet; the two do not
  // mix.
  EXPECT_EQ(out.json["Bet00"], 180);
  EXPECT_EQ(out.json["Bet00Value"], 10);
  // The text that goes out is the general writer's, byte for byte.
  EXPECT_EQ(WriteBets(out.record), engine::dump(out.json));
}

// An outside bet's number set goes out when its stake is set and is an empty array otherwise, as
// dozen2 shows beside a staked dozen1.
TEST(BetRecord, OutsideSetsGoOnlyWithTheirStake) {
  BetLists b;
  EXPECT_EQ(engine::dump(build(b).json["dozen1"]), "[]");
  b.dozenValue01 = 10;
  b.ColumnValue01 = 10;
  b.evenValue = 5;
  // 10 + 10 + 5, kept in step by hand because the values are set directly.
  b.totalBets = 25;
  const Built out = build(b);
  EXPECT_EQ(engine::dump(out.json["dozen1"]), "[1,2,3,4,5,6,7,8,9,10,11,12]");
  EXPECT_EQ(engine::dump(out.json["column1"]), "[3,6,9,12,15,18,21,24,27,30,33,36]");
  EXPECT_EQ(out.json["even"].size(), 19u);
  EXPECT_EQ(out.json["even"][0], 0);
  EXPECT_EQ(out.json["column1Val"], 10);
  EXPECT_EQ(out.json["totalcolumn1Val"], 10);
  EXPECT_EQ(engine::dump(out.json["dozen2"]), "[]");
  EXPECT_EQ(WriteBets(out.record), engine::dump(out.json));
}

// The sum takes in inside and outside stakes alike: 5 + 5 + 10 + 20 + 7 + 3 = 50. Clearing sets
// the five-number array to zeros but keeps its length, so an array that was empty stays empty.
TEST(BetBoard, StakeSumCountsEachStakeOnceAndClearKeepsTheFiveNumberShape) {
  BetLists b;
  b.StraightUpValue = {5, 5};
  b.SplitValue = {10};
  b.SpecificValue = {20};
  b.dozenValue01 = 7;
  b.redValue = 3;
  EXPECT_EQ(b.StakeSum(), 50);
  b.ClearBoard();
  EXPECT_TRUE(b.SpecificArray.empty());  // none before the first five-number stake
  b.SpecificArray = {0, 37, 1, 2, 3};
  b.ClearBoard();
  EXPECT_EQ(b.SpecificArray, (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_EQ(b.StakeSum(), 0);
}

// Parts between underscores that are not numbers are skipped, so "4_x_5" gives 4 and 5, and a name
// with no digits gives an empty list instead of an error.
TEST(BetBoard, NamesReadAsNumbers) {
  const struct {
    const char* name;
    std::vector<int> numbers;
  } cases[] = {{"17", {17}}, {"0_37", {0, 37}}, {"1_2_4_5", {1, 2, 4, 5}}, {"4_x_5", {4, 5}}, {"", {}}, {"_", {}}};
  for (const auto& c : cases) EXPECT_EQ(NumbersOfName(c.name), c.numbers) << c.name;
}

}  // namespace
}  // namespace Roulette::Gameplay
