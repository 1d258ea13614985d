/*
 * Puts a round that has been decoded into the static last-round holders, which savebinary also
 * encodes from. The loaders in savebinary call in here only after a record has passed their
 * checks, so nothing is validated again. Stake tables and single amounts are overwritten, while
 * bet lists of open length grow at the end. A repeated call therefore gives the same amounts but a
 * second set of list entries, unless the caller empties the lists first.
 */
#include "Shared/readfrombinary.h"

#include <algorithm>

#include "Shared/last_round_holders.h"

namespace {

// Adds only as many entries as both inputs have, so 3 keys with 2 values add 2 pairs. The new
// pairs line up by index only if keys and values had equal length before. The inputs must not be
// the holder's own lists, since inserting a vector's range into itself is undefined.
template <class Key, class Val>
void append_pairs(std::vector<Key>& keys, std::vector<std::int32_t>& values,
                  const std::vector<Key>& new_keys, const std::vector<Val>& new_values) {
  const std::size_t n = std::min(new_keys.size(), new_values.size());
  keys.insert(keys.end(), new_keys.begin(), new_keys.begin() + static_cast<std::ptrdiff_t>(n));
  values.insert(values.end(), new_values.begin(), new_values.begin() + static_cast<std::ptrdiff_t>(n));
}

// Overwrites the front of the table and leaves the rest as it was: 3 stakes into 10 places change
// places 0 to 2. Clearing a table takes as many zeros as it has places.
template <std::size_t N>
void copy_into(std::array<std::int32_t, N>& to, std::span<const std::int32_t> from) {
  std::copy_n(from.begin(), std::min(from.size(), N), to.begin());
}

}  // namespace

void readfrombinary::funtarget(std::span<const std::int32_t> array, std::int32_t number) {
  copy_into(Funtargetlast::funtargetvalue, array);
  Funtargetlast::winningAmount = number;
}

void readfrombinary::triplefun(std::int32_t value, std::span<const std::int32_t> single,
                               std::span<const std::int32_t> doubleb,
                               std::span<const std::int32_t> triplekey,
                               std::span<const std::int32_t> triplevalue, Shared::NullableText phone) {
  Triplelast::winamount = value;
  copy_into(Triplelast::singlebet, single);
  copy_into(Triplelast::doublebet, doubleb);
  // append_pairs takes vectors, so the spans are copied into temporaries that live until the call
  // returns.
  append_pairs(Triplelast::triplebet, Triplelast::tripleval,
               std::vector<std::int32_t>(triplekey.begin(), triplekey.end()),
               std::vector<std::int32_t>(triplevalue.begin(), triplevalue.end()));
  Triplelast::playerid = std::move(phone);
}

// Number keys and text keys share append_pairs through its key type. The holder's total, login id
// and addedinfile are not parameters and keep their values.
void readfrombinary::roulettesave(
    std::int32_t value, const std::vector<std::int32_t>& stbet,
    const std::vector<std::int32_t>& Stvalue, const Shared::NullableTextList& Spbet,
    const std::vector<std::int32_t>& Spvalue, const Shared::NullableTextList& Strbet,
    const std::vector<std::int32_t>& Strvalue, const Shared::NullableTextList& Cbet,
    const std::vector<std::int32_t>& CValue, const Shared::NullableTextList& Lbet,
    const std::vector<std::int32_t>& Lvalue, std::int32_t dzn01, std::int32_t dzn02,
    std::int32_t dzn03, std::int32_t oneeighteen, std::int32_t nineteenthirtysix,
    std::int32_t clmn01, std::int32_t clmn02, std::int32_t clmn03, std::int32_t rd,
    std::int32_t blck, std::int32_t evn, std::int32_t od, std::int32_t round) {
  using R = Roulettelast;
  R::winnervalue = value;
  append_pairs(R::Straightbetlast, R::StraightValuelast, stbet, Stvalue);
  append_pairs(R::Splittbetlast, R::SplitValuelast, Spbet, Spvalue);
  append_pairs(R::Streetbetlast, R::StreetValuelast, Strbet, Strvalue);
  append_pairs(R::CornerBetlast, R::CornerValuelast, Cbet, CValue);
  append_pairs(R::Linebetlast, R::LineValuelast, Lbet, Lvalue);
  R::dozen01betlast = dzn01;
  R::dozen02betlast = dzn02;
  R::dozen03betlast = dzn03;
  R::onetoeighteen = oneeighteen;
  R::nineteentothirtysix = nineteenthirtysix;
  R::column01 = clmn01;
  R::column02 = clmn02;
  R::column03 = clmn03;
  R::red = rd;
  R::black = blck;
  R::even = evn;
  R::odd = od;
  R::round = round;
}

// The stakes are all int32, so the compiler cannot notice two swapped arguments. Heart follows
// clover here, but precedes diamond in the record.
void readfrombinary::andarsave(Shared::NullableText phone, std::int32_t value, std::int32_t A,
                               std::int32_t two, std::int32_t three, std::int32_t four,
                               std::int32_t five, std::int32_t six, std::int32_t seven,
                               std::int32_t eight, std::int32_t nine, std::int32_t ten,
                               std::int32_t jack, std::int32_t queen, std::int32_t king,
                               std::int32_t dianmond, std::int32_t spade, std::int32_t clover,
                               std::int32_t heart, std::int32_t red, std::int32_t black,
                               std::int32_t atosix, std::int32_t sevenonly, std::int32_t eighttok,
                               std::int32_t andar, std::int32_t bahar) {
  using L = AndarBaharlast;
  L::deviceid = std::move(phone);
  L::winamount = value;
  L::A = A;
  L::twob = two;
  L::threeb = three;
  L::fourb = four;
  L::fiveb = five;
  L::sixb = six;
  L::sevenb = seven;
  L::eightb = eight;
  L::nineb = nine;
  L::tenb = ten;
  L::jb = jack;
  L::qb = queen;
  L::kb = king;
  L::diamondb = dianmond;
  L::spadeb = spade;
  L::cloverb = clover;
  L::heartb = heart;
  L::redb = red;
  L::blackb = black;
  L::atosix = atosix;
  L::seven = sevenonly;
  L::eighttok = eighttok;
  L::andar = andar;
  L::bahar = bahar;
}

void readfrombinary::sevenuplast(std::int32_t value) { Sevenuplast::winbalance = value; }
