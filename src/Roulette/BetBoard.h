// The roulette's betting board as data: the per-type lists of spots and stakes, the number
// sets of the outside spots, the per-number payout and stake tables built from them, and
// the bet record sent with "OnBetsPlaced". Plain data and pure functions; any thread.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_record.h"

namespace Roulette::Gameplay {

inline constexpr int kPockets = 38;  // 0 to 36, and 37 for the double zero
inline constexpr int kSpotCap = 5000;
using NumberTable = std::array<int, kPockets>;

// The twelve outside spots, in the order the bet record lists them.
enum class Outside { Dozen1, Dozen2, Dozen3, Column1, Column2, Column3, OneToEighteen, NineteenToThirtysix,
                     Even, Odd, Black, Red };
inline constexpr int kOutsideCount = 12;
// The numbers an outside spot covers (even holds 0, never 37).
const std::vector<int>& OutsideSet(Outside o);
// Payout multiplier of a stake on one covered number.
int OutsideMultiplier(Outside o);

// "17_20" -> {17, 20}; a part that is no number is skipped.
std::vector<int> NumbersOfName(std::string_view name);
// Rebuilds a grid from its names: one row per name, the numbers in name order.
void RebuildGrid(const std::vector<std::string>& names, std::vector<std::vector<int>>& grid);

// The round's bets. Entry i of a name list and of its stake list belong together, in the
// order the spots were first staked.
struct BetLists {
  std::vector<int> StraightUpBets, StraightUpValue;
  std::vector<std::string> SplitBets, StreetBets, CornerBets, LineBets, SpecificBets;
  std::vector<int> SplitValue, StreetValue, CornerValue, LineValue, SpecificValue;
  std::vector<std::vector<int>> SplitArray, StreetArray, CornerArray, LineArray;
  std::vector<int> SpecificArray;  // the newest five-number spot; [] until the first one
  int dozenValue01 = 0, dozenValue02 = 0, dozenValue03 = 0;
  int ColumnValue01 = 0, ColumnValue02 = 0, ColumnValue03 = 0;
  int onetoEighteenValue = 0, nineteentoThirtysixValue = 0;
  int evenValue = 0, oddValue = 0, blackValue = 0, redValue = 0;
  int totalBets = 0;

  int& OutsideStake(Outside o);
  int OutsideStake(Outside o) const;
  // Sum of every stake on the board, each counted once.
  int StakeSum() const;
  // Empties every list and stake; the five-number array becomes five zeros once it exists.
  void ClearBoard();
};

// Payout (what each number returns if it wins) and stake (what lies on it) tables.
// The five-number spot adds nothing; a number outside 0 to 37 adds nothing.
void betstesting(const BetLists& board, NumberTable& valuesforlowest, NumberTable& betvalues);

// The record sent with "OnBetsPlaced", fields in wire order.
struct bets {
  std::string playerId;
  int points = 0;
  std::vector<int> straightUp;
  std::vector<std::vector<int>> Split;
  std::vector<std::vector<int>> Street;
  std::vector<std::vector<int>> Corner;
  std::vector<std::vector<int>> line;
  std::vector<int> straightUpVal;
  std::vector<int> SplitVal;
  std::vector<int> StreetVal;
  std::vector<int> CornerVal;
  std::vector<int> specificBetVal;
  std::vector<int> specificBet;
  std::vector<int> lineVal;
  std::vector<int> dozen1, dozen2, dozen3, column1, column2, column3, onetoEighteen, nineteentoThirtysix, even, odd, black, red;
  int totalstraightUpVal = 0, totalSplitVal = 0, totalCornerVal = 0, totalStreetVal = 0, totalspecificBetVal = 0, totallineVal = 0;
  int totaldozen1Val = 0, totaldozen2Val = 0, totaldozen3Val = 0, totalcolumn1Val = 0, totalcolumn2Val = 0, totalcolumn3Val = 0, totalonetoEighteen = 0, totalnineteentoThirtysix = 0, totalevenVal = 0, totalodd = 0, totalblackVal = 0, totalredVal = 0;
  int dozen1Val = 0, dozen2Val = 0, dozen3Val = 0, column1Val = 0, column2Val = 0, column3Val = 0, onetoEighteenVal = 0, nineteentoThirtysixVal = 0, evenVal = 0, oddVal = 0, blackVal = 0, redVal = 0;
  int Bet0 = 0, Bet1 = 0, Bet2 = 0, Bet3 = 0, Bet4 = 0, Bet5 = 0, Bet6 = 0, Bet7 = 0, Bet8 = 0, Bet9 = 0, Bet10 = 0, Bet11 = 0, Bet12 = 0, Bet13 = 0, Bet14 = 0, Bet15 = 0, Bet16 = 0, Bet17 = 0, Bet18 = 0, Bet19 = 0, Bet20 = 0, Bet21 = 0, Bet22 = 0, Bet23 = 0, Bet24 = 0, Bet25 = 0, Bet26 = 0, Bet27 = 0, Bet28 = 0, Bet29 = 0, Bet30 = 0, Bet31 = 0, Bet32 = 0, Bet33 = 0, Bet34 = 0, Bet35 = 0, Bet36 = 0, Bet00 = 0;
  int Bet0Value = 0, Bet1Value = 0, Bet2Value = 0, Bet3Value = 0, Bet4Value = 0, Bet5Value = 0, Bet6Value = 0, Bet7Value = 0, Bet8Value = 0, Bet9Value = 0, Bet10Value = 0, Bet11Value = 0, Bet12Value = 0, Bet13Value = 0, Bet14Value = 0, Bet15Value = 0, Bet16Value = 0, Bet17Value = 0, Bet18Value = 0, Bet19Value = 0, Bet20Value = 0, Bet21Value = 0, Bet22Value = 0, Bet23Value = 0, Bet24Value = 0, Bet25Value = 0, Bet26Value = 0, Bet27Value = 0, Bet28Value = 0, Bet29Value = 0, Bet30Value = 0, Bet31Value = 0, Bet32Value = 0, Bet33Value = 0, Bet34Value = 0, Bet35Value = 0, Bet36Value = 0, Bet00Value = 0;
  ENGINE_RECORD(bets, playerId, points, straightUp, Split, Street, Corner, line, straightUpVal, SplitVal, StreetVal, CornerVal, specificBetVal, specificBet, lineVal, dozen1, dozen2, dozen3, column1, column2, column3, onetoEighteen, nineteentoThirtysix, even, odd, black, red, totalstraightUpVal, totalSplitVal, totalCornerVal, totalStreetVal, totalspecificBetVal, totallineVal, totaldozen1Val, totaldozen2Val, totaldozen3Val, totalcolumn1Val, totalcolumn2Val, totalcolumn3Val, totalonetoEighteen, totalnineteentoThirtysix, totalevenVal, totalodd, totalblackVal, totalredVal, dozen1Val, dozen2Val, dozen3Val, column1Val, column2Val, column3Val, onetoEighteenVal, nineteentoThirtysixVal, evenVal, oddVal, blackVal, redVal, Bet0, Bet1, Bet2, Bet3, Bet4, Bet5, Bet6, Bet7, Bet8, Bet9, Bet10, Bet11, Bet12, Bet13, Bet14, Bet15, Bet16, Bet17, Bet18, Bet19, Bet20, Bet21, Bet22, Bet23, Bet24, Bet25, Bet26, Bet27, Bet28, Bet29, Bet30, Bet31, Bet32, Bet33, Bet34, Bet35, Bet36, Bet00, Bet0Value, Bet1Value, Bet2Value, Bet3Value, Bet4Value, Bet5Value, Bet6Value, Bet7Value, Bet8Value, Bet9Value, Bet10Value, Bet11Value, Bet12Value, Bet13Value, Bet14Value, Bet15Value, Bet16Value, Bet17Value, Bet18Value, Bet19Value, Bet20Value, Bet21Value, Bet22Value, Bet23Value, Bet24Value, Bet25Value, Bet26Value, Bet27Value, Bet28Value, Bet29Value, Bet30Value, Bet31Value, Bet32Value, Bet33Value, Bet34Value, Bet35Value, Bet36Value, Bet00Value)
};

inline constexpr std::array<int bets::*, kPockets> kPayoutFields = {&bets::Bet0, &bets::Bet1, &bets::Bet2, &bets::Bet3, &bets::Bet4, &bets::Bet5, &bets::Bet6, &bets::Bet7, &bets::Bet8, &bets::Bet9, &bets::Bet10, &bets::Bet11, &bets::Bet12, &bets::Bet13, &bets::Bet14, &bets::Bet15, &bets::Bet16, &bets::Bet17, &bets::Bet18, &bets::Bet19, &bets::Bet20, &bets::Bet21, &bets::Bet22, &bets::Bet23, &bets::Bet24, &bets::Bet25, &bets::Bet26, &bets::Bet27, &bets::Bet28, &bets::Bet29, &bets::Bet30, &bets::Bet31, &bets::Bet32, &bets::Bet33, &bets::Bet34, &bets::Bet35, &bets::Bet36, &bets::Bet00};
inline constexpr std::array<int bets::*, kPockets> kStakeFields = {&bets::Bet0Value, &bets::Bet1Value, &bets::Bet2Value, &bets::Bet3Value, &bets::Bet4Value, &bets::Bet5Value, &bets::Bet6Value, &bets::Bet7Value, &bets::Bet8Value, &bets::Bet9Value, &bets::Bet10Value, &bets::Bet11Value, &bets::Bet12Value, &bets::Bet13Value, &bets::Bet14Value, &bets::Bet15Value, &bets::Bet16Value, &bets::Bet17Value, &bets::Bet18Value, &bets::Bet19Value, &bets::Bet20Value, &bets::Bet21Value, &bets::Bet22Value, &bets::Bet23Value, &bets::Bet24Value, &bets::Bet25Value, &bets::Bet26Value, &bets::Bet27Value, &bets::Bet28Value, &bets::Bet29Value, &bets::Bet30Value, &bets::Bet31Value, &bets::Bet32Value, &bets::Bet33Value, &bets::Bet34Value, &bets::Bet35Value, &bets::Bet36Value, &bets::Bet00Value};

// Fills the record from the board and its tables.
bets MakeBets(const BetLists& board, const NumberTable& valuesforlowest, const NumberTable& betvalues,
              std::string playerId);
// The record's JSON text, as the general JSON writer writes it.
std::string WriteBets(const bets& record);

}  // namespace Roulette::Gameplay
