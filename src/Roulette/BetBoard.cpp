/*
 * Works out what a roulette board of bets pays and stakes on each number, and writes the result as
 * a JSON record. Inside bets such as splits are kept as names like "1_2" with a value at the same
 * index; NumbersOfName turns a name into numbers, and outside bets take theirs from a fixed table.
 * betstesting fills the payout and stake tables from a BetLists, MakeBets copies the lists and
 * those tables into a bets record, and WriteBets turns that into text, so they run in that order.
 */
#include "Roulette/BetBoard.h"

#include <charconv>
#include <tuple>
#include <utility>

namespace Roulette::Gameplay {
namespace {

// Both ends count: range(3, 36, 3) gives 3, 6 and so on to 36, twelve numbers. step must be above
// zero for the loop to end.
std::vector<int> range(int from, int to, int step = 1) {
  std::vector<int> v;
  for (int n = from; n <= to; n += step) v.push_back(n);
  return v;
}

struct OutsideInfo {
  std::vector<int> numbers;
  int multiplier;
};

const std::array<OutsideInfo, kOutsideCount>& outside_table() {
  // Rows are looked up by the numeric value of Outside, so their order must follow that enum; a
  // row moved here would give a bet another bet's numbers and multiplier.
  static const std::array<OutsideInfo, kOutsideCount> table = {{
      {range(1, 12), 3},
      {range(13, 24), 3},
      {range(25, 36), 3},
      {range(3, 36, 3), 3},
      {range(2, 35, 3), 3},
      {range(1, 34, 3), 3},
      {range(1, 18), 2},
      {range(19, 36), 2},
      {range(0, 36, 2), 2},
      {range(1, 35, 2), 2},
      {{2, 4, 6, 8, 10, 11, 13, 15, 17, 20, 22, 24, 26, 28, 29, 31, 33, 35}, 2},
      {{1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36}, 2},
  }};
  return table;
}

// Adds to what is already there, so bets that share a number pile up. A stake of 10 on a split of
// 17 and 18 adds 180 to the payout and 10 to the stake of both numbers. Numbers outside the tables
// are dropped before they can index past them.
void add(NumberTable& payout, NumberTable& stake, int number, int value, int multiplier) {
  if (number < 0 || number >= kPockets) return;
  payout[static_cast<std::size_t>(number)] += multiplier * value;
  stake[static_cast<std::size_t>(number)] += value;
}

void add_named(const std::vector<std::string>& names, const std::vector<int>& values, int multiplier,
               NumberTable& payout, NumberTable& stake) {
  for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
    if (values[i] == 0) continue;
    for (int n : NumbersOfName(names[i])) add(payout, stake, n, values[i], multiplier);
  }
}

int sum(const std::vector<int>& v) {
  int s = 0;
  for (int x : v) s += x;
  return s;
}

}  // namespace

const std::vector<int>& OutsideSet(Outside o) { return outside_table()[static_cast<std::size_t>(o)].numbers; }
int OutsideMultiplier(Outside o) { return outside_table()[static_cast<std::size_t>(o)].multiplier; }

// Splits at underscores and keeps the order: "4_5_8" gives 4, 5, 8. Parts that are empty or not
// wholly a number are left out, so "4__x5" gives just 4.
std::vector<int> NumbersOfName(std::string_view name) {
  std::vector<int> out;
  while (!name.empty()) {
    const auto cut = name.find('_');
    const std::string_view part = name.substr(0, cut);
    int n = 0;
    const auto r = std::from_chars(part.data(), part.data() + part.size(), n);
    if (!part.empty() && r.ec == std::errc() && r.ptr == part.data() + part.size()) out.push_back(n);
    if (cut == std::string_view::npos) break;
    name.remove_prefix(cut + 1);
  }
  return out;
}

// An unreadable name still gets an empty entry, so grid[i] goes on matching names[i].
void RebuildGrid(const std::vector<std::string>& names, std::vector<std::vector<int>>& grid) {
  grid.clear();
  grid.reserve(names.size());
  for (const auto& n : names) grid.push_back(NumbersOfName(n));
}

// Returns a reference so that ClearBoard can write through it. Red leaves the switch for the final
// return, which gives the function a result on every path.
int& BetLists::OutsideStake(Outside o) {
  switch (o) {
    case Outside::Dozen1: return dozenValue01;
    case Outside::Dozen2: return dozenValue02;
    case Outside::Dozen3: return dozenValue03;
    case Outside::Column1: return ColumnValue01;
    case Outside::Column2: return ColumnValue02;
    case Outside::Column3: return ColumnValue03;
    case Outside::OneToEighteen: return onetoEighteenValue;
    case Outside::NineteenToThirtysix: return nineteentoThirtysixValue;
    case Outside::Even: return evenValue;
    case Outside::Odd: return oddValue;
    case Outside::Black: return blackValue;
    case Outside::Red: break;
  }
  return redValue;
}

int BetLists::OutsideStake(Outside o) const { return const_cast<BetLists*>(this)->OutsideStake(o); }

int BetLists::StakeSum() const {
  int s = sum(StraightUpValue) + sum(SplitValue) + sum(StreetValue) + sum(CornerValue) + sum(LineValue) +
          sum(SpecificValue);
  for (int i = 0; i < kOutsideCount; ++i) s += OutsideStake(static_cast<Outside>(i));
  return s;
}

void BetLists::ClearBoard() {
  StraightUpBets.clear();
  StraightUpValue.clear();
  for (auto* names : {&SplitBets, &StreetBets, &CornerBets, &LineBets, &SpecificBets}) names->clear();
  for (auto* values : {&SplitValue, &StreetValue, &CornerValue, &LineValue, &SpecificValue}) values->clear();
  for (auto* grid : {&SplitArray, &StreetArray, &CornerArray, &LineArray}) grid->clear();
  // Goes back to five zeros whatever its length was; an empty array stays empty.
  if (!SpecificArray.empty()) SpecificArray.assign(5, 0);
  for (int i = 0; i < kOutsideCount; ++i) OutsideStake(static_cast<Outside>(i)) = 0;
  totalBets = 0;
}

void betstesting(const BetLists& b, NumberTable& payout, NumberTable& stake) {
  payout.fill(0);
  stake.fill(0);
  // The multipliers include the stake itself: 36 divided by the numbers covered, so 36 for one
  // number, 18 for two and 6 for six.
  for (std::size_t i = 0; i < b.StraightUpBets.size() && i < b.StraightUpValue.size(); ++i)
    add(payout, stake, b.StraightUpBets[i], b.StraightUpValue[i], 36);
  add_named(b.SplitBets, b.SplitValue, 18, payout, stake);
  add_named(b.StreetBets, b.StreetValue, 12, payout, stake);
  add_named(b.CornerBets, b.CornerValue, 9, payout, stake);
  add_named(b.LineBets, b.LineValue, 6, payout, stake);
  for (Outside o : {Outside::Red, Outside::Black, Outside::Odd, Outside::Even, Outside::Column1, Outside::Column2,
                    Outside::Column3, Outside::Dozen1, Outside::Dozen2, Outside::Dozen3, Outside::OneToEighteen,
                    Outside::NineteenToThirtysix}) {
    const int v = b.OutsideStake(o);
    if (v == 0) continue;
    for (int n : OutsideSet(o)) add(payout, stake, n, v, OutsideMultiplier(o));
  }
}

// payout and stake must come from betstesting on the same board, as nothing here recomputes them.
// points is taken from totalBets as it stands, not from StakeSum.
bets MakeBets(const BetLists& b, const NumberTable& payout, const NumberTable& stake, std::string playerId) {
  bets r;
  r.playerId = std::move(playerId);
  r.points = b.totalBets;
  r.straightUp = b.StraightUpBets;
  r.Split = b.SplitArray;
  r.Street = b.StreetArray;
  r.Corner = b.CornerArray;
  r.line = b.LineArray;
  r.straightUpVal = b.StraightUpValue;
  r.SplitVal = b.SplitValue;
  r.StreetVal = b.StreetValue;
  r.CornerVal = b.CornerValue;
  r.specificBetVal = b.SpecificValue;
  r.specificBet = b.SpecificArray;
  r.lineVal = b.LineValue;
  // This array and the two after it are indexed by Outside, so each must list its fields in the
  // enum's order.
  std::vector<int>* sets[kOutsideCount] = {&r.dozen1,  &r.dozen2,        &r.dozen3,
                                           &r.column1, &r.column2,       &r.column3,
                                           &r.onetoEighteen, &r.nineteentoThirtysix, &r.even,
                                           &r.odd,     &r.black,         &r.red};
  int* totals[kOutsideCount] = {&r.totaldozen1Val,   &r.totaldozen2Val,   &r.totaldozen3Val,
                                &r.totalcolumn1Val,  &r.totalcolumn2Val,  &r.totalcolumn3Val,
                                &r.totalonetoEighteen, &r.totalnineteentoThirtysix, &r.totalevenVal,
                                &r.totalodd,         &r.totalblackVal,    &r.totalredVal};
  int* vals[kOutsideCount] = {&r.dozen1Val, &r.dozen2Val, &r.dozen3Val, &r.column1Val, &r.column2Val, &r.column3Val,
                              &r.onetoEighteenVal, &r.nineteentoThirtysixVal, &r.evenVal, &r.oddVal, &r.blackVal,
                              &r.redVal};
  for (int i = 0; i < kOutsideCount; ++i) {
    const Outside o = static_cast<Outside>(i);
    const int v = b.OutsideStake(o);
    // The numbers of an outside bet go in only when it has a stake, while its totals are written
    // even when zero.
    if (v != 0) *sets[i] = OutsideSet(o);
    *totals[i] = v;
    *vals[i] = v;
  }
  r.totalstraightUpVal = sum(b.StraightUpValue);
  r.totalSplitVal = sum(b.SplitValue);
  r.totalCornerVal = sum(b.CornerValue);
  r.totalStreetVal = sum(b.StreetValue);
  r.totalspecificBetVal = sum(b.SpecificValue);
  r.totallineVal = sum(b.LineValue);
  for (std::size_t n = 0; n < kPockets; ++n) {
    r.*kPayoutFields[n] = payout[n];
    r.*kStakeFields[n] = stake[n];
  }
  return r;
}

namespace {

// The general writer's text for the record's field types, written straight into one string:
// the record is sent every round and a full table holds some 160 entries.
void put(std::string& out, int v) {
  // The longest 32-bit int, -2147483648, takes 11 characters, so the conversion fits and r needs
  // no error check.
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}
void put(std::string& out, const std::string& v) { out += engine::dump(engine::json(v)); }
void put(std::string& out, const std::vector<int>& v) {
  out += '[';
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ',';
    put(out, v[i]);
  }
  out += ']';
}
void put(std::string& out, const std::vector<std::vector<int>>& v) {
  out += '[';
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ',';
    put(out, v[i]);
  }
  out += ']';
}

}  // namespace

std::string WriteBets(const bets& record) {
  std::string out;
  out.reserve(4096);
  out += '{';
  bool first = true;
  // Visits the fields in the order the record lists them, with a comma before each but the first,
  // as in {"a":1,"b":[2,3]}. put is chosen by the member's type, so a field of a new type needs
  // its own overload above.
  std::apply(
      [&](const auto&... f) {
        ((out += first ? "\"" : ",\"", first = false, out += f.name, out += "\":", put(out, record.*(f.member))), ...);
      },
      bets::engine_record_fields());
  out += '}';
  return out;
}

}  // namespace Roulette::Gameplay
