// Every request of the Joker Bonus table. Each operation returns its request routine
// unstarted; the table starts it on its own object. Main thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "JokerBonus/Scripts/JokerRecords.h"
#include "Shared/GameFormRequest.h"
#include "engine/routine.h"

class APIHandler {
 public:
  using Failed = std::function<void(Shared::FormRequestFailure)>;

  static engine::Routine BetsPlaced(const std::string& playerId, std::int32_t bet,
                                    std::function<void(const JokerBonusBetsPlacedData&)> callback, Failed failed = {});
  static engine::Routine DoubleUp(const std::string& playerId,
                                  std::function<void(const JokerBonusDoubleUpData&)> callback, Failed failed = {});
  // The client states the balance it ends the hand with; the server checks it.
  static engine::Routine TakeAmount(const std::string& playerId, double updateBalance,
                                    std::function<void(const TakeAmountData&)> callback, Failed failed = {});
  static engine::Routine GetBalance(const std::string& playerId,
                                    std::function<void(const JokerPlayerBalanceData&)> callback, Failed failed = {});

  // 215 as "215", 207.5 as "207.5", 123456789 as itself: no exponent, no grouping.
  static std::string BalanceText(double balance);
};
