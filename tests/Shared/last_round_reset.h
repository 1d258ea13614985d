// Puts every last-round holder back as the app starts, for the save-file tests.
#pragma once
#include "Shared/last_round_holders.h"
#include "Shared/readfrombinary.h"

// The holders are static state shared by the whole process, so figures left by one test would
// otherwise reach the next. A holder added later needs its own line here, since nothing resets
// them as a group.
inline void reset_holders() {
  Funtargetlast::winningAmount = 0;
  Funtargetlast::funtargetvalue = {};
  Triplelast::winamount = 0;
  Triplelast::singlebet = {};
  Triplelast::doublebet = {};
  Triplelast::triplebet.clear();
  Triplelast::tripleval.clear();
  Triplelast::playerid.clear();
  using R = Roulettelast;
  // The chain assigns from right to left, so each counter ends at zero.
  R::winnervalue = R::addedinfile = R::round = R::totalbets = 0;
  R::deviceid.clear();
  R::Straightbetlast.clear();
  R::StraightValuelast.clear();
  R::Splittbetlast.clear();
  R::SplitValuelast.clear();
  R::Streetbetlast.clear();
  R::StreetValuelast.clear();
  R::CornerBetlast.clear();
  R::CornerValuelast.clear();
  R::Linebetlast.clear();
  R::LineValuelast.clear();
  R::dozen01betlast = R::dozen02betlast = R::dozen03betlast = R::onetoeighteen =
      R::nineteentothirtysix = R::column01 = R::column02 = R::column03 = R::red = R::black =
          R::even = R::odd = 0;
  readfrombinary::andarsave("", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            0, 0, 0);
  // Cleared after the andarsave call, so it ends empty whatever that call stored.
  Andarwithin::deviceid.clear();
  Sevenuplast::winbalance = 0;
  lastrecord::funtargetlas = lastrecord::Triplelas = false;
}
