// The per-game round holders: the "last" ones that the save files are written from and
// restored into, and the in-memory ones that carry a round across a scene reload.
// Static, live as long as the process; main thread only.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Shared/NullableText.h"

// The static inline members give one set of values per process, shared by all source files that
// include them. Nothing here clears them between rounds, so a value stays until some code assigns
// it.
struct Funtargetlast {
  static inline std::int32_t winningAmount = 0;
  // Ten slots, indexes 0 to 9, all 0 at the start. withingame::funtarget_previous has the same
  // type, so one can be assigned to the other whole.
  static inline std::array<std::int32_t, 10> funtargetvalue{};
};

// Mixes fixed and growing storage: the two arrays have their full size from the start, while the
// vectors begin empty and must be filled before they are indexed.
struct Triplelast {
  static inline std::int32_t winamount = 0;
  static inline std::array<std::int32_t, 10> singlebet{};
  // Valid indexes run from 0 to 99. The [] of std::array need not check the range, so index 100
  // would reach past the end.
  static inline std::array<std::int32_t, 100> doublebet{};
  // Nothing ties the length of this vector to that of tripleval, so a loop that reads both has to
  // stay within both sizes.
  static inline std::vector<std::int32_t> triplebet;
  static inline std::vector<std::int32_t> tripleval;
  static inline Shared::NullableText playerid;  // empty: no id
};

// Straightbetlast holds integers, while the Splitt, Street, Corner and Line bets are lists of
// nullable text. The Value lists beside them are integers throughout.
struct Roulettelast {
  static inline std::int32_t winnervalue = 0;
  static inline std::int32_t addedinfile = 0;
  static inline Shared::NullableText deviceid;
  static inline std::int32_t round = 0;
  static inline std::vector<std::int32_t> Straightbetlast;
  static inline std::vector<std::int32_t> StraightValuelast;
  // Roulettewithin uses the same list type, so copying between the two holders needs no conversion
  // of the entries.
  static inline Shared::NullableTextList Splittbetlast;
  static inline std::vector<std::int32_t> SplitValuelast;
  static inline Shared::NullableTextList Streetbetlast;
  static inline std::vector<std::int32_t> StreetValuelast;
  static inline Shared::NullableTextList CornerBetlast;
  static inline std::vector<std::int32_t> CornerValuelast;
  static inline Shared::NullableTextList Linebetlast;
  static inline std::vector<std::int32_t> LineValuelast;
  // Plain integers from here to totalbets, 0 at the start; they cannot tell a value that was never
  // set from a stored 0.
  static inline std::int32_t dozen01betlast = 0;
  static inline std::int32_t dozen02betlast = 0;
  static inline std::int32_t dozen03betlast = 0;
  static inline std::int32_t onetoeighteen = 0;
  static inline std::int32_t nineteentothirtysix = 0;
  static inline std::int32_t column01 = 0;
  static inline std::int32_t column02 = 0;
  static inline std::int32_t column03 = 0;
  static inline std::int32_t red = 0;
  static inline std::int32_t black = 0;
  static inline std::int32_t even = 0;
  static inline std::int32_t odd = 0;
  // A stored number, not computed from the members above: changing a bet leaves it as it was.
  static inline std::int32_t totalbets = 0;
};

// One integer per spot, with no array to loop over, so code that copies or clears a round has to
// name each member. A spot left out keeps its earlier value.
struct AndarBaharlast {
  static inline Shared::NullableText deviceid;
  // An integer here but a float in Andarwithin: assigning from there drops the fraction, so 12.5
  // becomes 12.
  static inline std::int32_t winamount = 0;
  static inline std::int32_t A = 0;
  static inline std::int32_t twob = 0;
  static inline std::int32_t threeb = 0;
  static inline std::int32_t fourb = 0;
  static inline std::int32_t fiveb = 0;
  static inline std::int32_t sixb = 0;
  static inline std::int32_t sevenb = 0;
  static inline std::int32_t eightb = 0;
  static inline std::int32_t nineb = 0;
  static inline std::int32_t tenb = 0;
  static inline std::int32_t jb = 0;
  static inline std::int32_t qb = 0;
  static inline std::int32_t kb = 0;
  static inline std::int32_t heartb = 0;
  static inline std::int32_t diamondb = 0;
  static inline std::int32_t spadeb = 0;
  static inline std::int32_t cloverb = 0;
  static inline std::int32_t redb = 0;
  static inline std::int32_t blackb = 0;
  static inline std::int32_t atosix = 0;
  static inline std::int32_t seven = 0;  // the seven range spot; the card seven is sevenb
  static inline std::int32_t eighttok = 0;
  static inline std::int32_t andar = 0;
  static inline std::int32_t bahar = 0;
};

// Has no counterpart among the in-memory holders further down.
struct Sevenuplast {
  static inline std::int32_t winbalance = 0;
};

// Which save files were read back in this run: the Fun Target and Triple Chance loads set
// theirs; nothing reads them yet.
struct lastrecord {
  static inline bool funtargetlas = false;
  static inline bool Triplelas = false;
  static inline bool Roulettelas = false;
  static inline bool andarlas = false;
  static inline bool sevenlas = false;
};

// ---- in memory only, never written to a file

struct withingame {
  static inline std::array<std::int32_t, 10> funtarget_previous{};
  static inline std::int32_t funtargetwinning = 0;
  // False again after a restart of the program, as are the other values here, which go back to
  // zero.
  static inline bool confirmed = false;
  static inline std::int32_t RoundCount = 0;
};

// Repeats the bet members of Roulettelast under the same names and types, except that the total is
// totalBets here and totalbets there. A bet member added to one holder has to be added to the
// other as well if it is to be copied across.
struct Roulettewithin {
  static inline std::int32_t winnervalue = 0;
  static inline bool betconfirmed = false;
  static inline std::int32_t Roundcount = 0;
  // Assigning a vector copies its elements, so later changes to the list in Roulettelast do not
  // show up in this one.
  static inline std::vector<std::int32_t> Straightbetlast;
  static inline std::vector<std::int32_t> StraightValuelast;
  static inline Shared::NullableTextList Splittbetlast;
  static inline std::vector<std::int32_t> SplitValuelast;
  static inline Shared::NullableTextList Streetbetlast;
  static inline std::vector<std::int32_t> StreetValuelast;
  static inline Shared::NullableTextList CornerBetlast;
  static inline std::vector<std::int32_t> CornerValuelast;
  static inline Shared::NullableTextList Linebetlast;
  static inline std::vector<std::int32_t> LineValuelast;
  static inline std::int32_t dozen01betlast = 0;
  static inline std::int32_t dozen02betlast = 0;
  static inline std::int32_t dozen03betlast = 0;
  static inline std::int32_t onetoeighteen = 0;
  static inline std::int32_t nineteentothirtysix = 0;
  static inline std::int32_t column01 = 0;
  static inline std::int32_t column02 = 0;
  static inline std::int32_t column03 = 0;
  static inline std::int32_t red = 0;
  static inline std::int32_t black = 0;
  static inline std::int32_t even = 0;
  static inline std::int32_t odd = 0;
  static inline std::int32_t totalBets = 0;
};

// The same bet storage as Triplelast, with a round count and a confirmed flag added and no
// playerid. The arrays and vectors match in type, so each can be assigned whole.
struct Triplewithin {
  static inline std::int32_t winamount = 0;
  static inline std::int32_t Roundcount = 0;
  static inline bool tripleconfirmed = false;
  static inline std::array<std::int32_t, 10> singlebet{};
  static inline std::array<std::int32_t, 100> doublebet{};
  static inline std::vector<std::int32_t> triplebet;
  static inline std::vector<std::int32_t> tripleval;
};

// Has the spot members of AndarBaharlast name for name, so a copy between them goes member by
// member; only winamount changes type on the way.
struct Andarwithin {
  static inline Shared::NullableText deviceid;
  static inline bool confirmed = false;
  // A float holds every whole number exactly only up to 16777216; 16777217 would be stored as
  // 16777216.
  static inline float winamount = 0.f;
  static inline std::int32_t A = 0;
  static inline std::int32_t twob = 0;
  static inline std::int32_t threeb = 0;
  static inline std::int32_t fourb = 0;
  static inline std::int32_t fiveb = 0;
  static inline std::int32_t sixb = 0;
  static inline std::int32_t sevenb = 0;
  static inline std::int32_t eightb = 0;
  static inline std::int32_t nineb = 0;
  static inline std::int32_t tenb = 0;
  static inline std::int32_t jb = 0;
  static inline std::int32_t qb = 0;
  static inline std::int32_t kb = 0;
  static inline std::int32_t heartb = 0;
  static inline std::int32_t diamondb = 0;
  static inline std::int32_t spadeb = 0;
  static inline std::int32_t cloverb = 0;
  static inline std::int32_t redb = 0;
  static inline std::int32_t blackb = 0;
  static inline std::int32_t atosix = 0;
  // The range spot, as in AndarBaharlast; the card is sevenb, so the two must not be swapped when
  // copying.
  static inline std::int32_t seven = 0;
  static inline std::int32_t eighttok = 0;
  static inline std::int32_t andar = 0;
  static inline std::int32_t bahar = 0;
};
