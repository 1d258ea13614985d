#include "JokerBonus/Scripts/APIHandler.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "engine/number_text.h"

std::string APIHandler::BalanceText(float balance) {
  if (!std::isfinite(balance)) return "0";
  // Shortest form that reads back to the same float, written without an exponent.
  const double wide = engine::widen_float(balance);
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, wide, std::chars_format::fixed);
  std::string s(buf, r.ptr);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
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

engine::Routine APIHandler::TakeAmount(const std::string& playerId, float updateBalance,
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
