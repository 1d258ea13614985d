// Every request of the Bingo screen. Each operation returns its request routine unstarted;
// the screen starts it on its own object. Main thread.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "Bingo/BingoRecords.h"
#include "Shared/GameFormRequest.h"
#include "engine/routine.h"

class BingoAPIHandler {
 public:
  using Failed = std::function<void(Shared::FormRequestFailure)>;

  static engine::Routine BetsPlaced(const std::string& playerId, const std::array<std::int32_t, 6>& stakes,
                                    std::function<void(const BingoBetsPlacedData&)> callback, Failed failed = {});
  static engine::Routine BigSmall(const std::string& playerId, const std::string& choice,
                                  std::function<void(const BigSmaller&)> callback, Failed failed = {});
  static engine::Routine TakeAmount(const std::string& playerId, std::function<void(const TakeBalance&)> callback,
                                    Failed failed = {});
  static engine::Routine GetBalance(const std::string& playerId,
                                    std::function<void(const PlayerBalanceData&)> callback, Failed failed = {});

  // "[2,0,0,1,0,0]": always six entries, no blanks.
  static std::string TargetBet(const std::array<std::int32_t, 6>& stakes);
};
