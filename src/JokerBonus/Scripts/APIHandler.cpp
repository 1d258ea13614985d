/*
 * Turns each server operation of the table into a form request: a fixed path, the player's id, the
 * extra fields the call needs, and the caller's callbacks moved into the request. The reply type
 * given to GameFormRequest decides what the callback receives. Nothing is sent until the caller
 * starts or awaits the returned routine, and no state is kept between calls.
 */
#include "JokerBonus/Scripts/APIHandler.h"

#include <cmath>
#include <utility>

#include "Shared/Points.h"

// The two fixed decimals guarantee a point in the text, so stripping zeros stops there: "100.00"
// becomes "100." and then "100", never "1". A balance that is infinite or not a number is sent as
// "0".
std::string APIHandler::BalanceText(double balance) {
  if (!std::isfinite(balance)) return "0";
  // The points' two decimals, then only the fraction there is.
  std::string s = Shared::PointsText(balance);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  // A tiny negative balance rounds to "-0.00", which the stripping leaves as "-0"; the sign is
  // dropped here.
  return s == "-0" ? "0" : s;
}

engine::Routine APIHandler::BetsPlaced(const std::string& playerId, std::int32_t bet,
                                       std::function<void(const JokerBonusBetsPlacedData&)> callback, Failed failed) {
  return Shared::GameFormRequest<JokerBonusBetsPlacedData>(
      "/user/jokerBetPlaced", {{"playerid", playerId}, {"bet_amount", std::to_string(bet)}}, std::move(callback),
      std::move(failed));
}

engine::Routine APIHandler::DoubleUp(const std::string& playerId,
                                     std::function<void(const JokerBonusDoubleUpData&)> callback, Failed failed) {
  return Shared::GameFormRequest<JokerBonusDoubleUpData>("/user/jokerDoubleUp", {{"playerId", playerId}},
                                                         std::move(callback), std::move(failed));
}

engine::Routine APIHandler::TakeAmount(const std::string& playerId, double updateBalance,
                                       std::function<void(const TakeAmountData&)> callback, Failed failed) {
  return Shared::GameFormRequest<TakeAmountData>(
      "/user/jokerTakeAmount", {{"playerId", playerId}, {"updateBalance", BalanceText(updateBalance)}},
      std::move(callback), std::move(failed));
}

engine::Routine APIHandler::GetBalance(const std::string& playerId,
                                       std::function<void(const JokerPlayerBalanceData&)> callback, Failed failed) {
  return Shared::GameFormRequest<JokerPlayerBalanceData>("/user/bingoGetBalance", {{"playerid", playerId}},
                                                         std::move(callback), std::move(failed));
}
