// The roulette's texts and its reader of outside JSON. Constants and a template; any thread.
#pragma once
#include <optional>

#include "Shared/GetObjectOfType.h"

namespace Roulette::Utility {

struct Utility {
  static constexpr const char* MinimumBet = "Please Bet to Start Game. Minimum Bet = 5";
  static constexpr const char* BetAccepted = "Your Bet Has Been Accepted";
  static constexpr const char* TimerOver = "Bet Timer Over.";
  static constexpr const char* CollectPending = "Please collect pending win amount";
  static constexpr const char* CollectFirst = "Please Collect Winning amount First";
  static constexpr const char* NotEnoughBalance = "Not Enough Balance";
  static constexpr const char* Amusement = "FOR AMUSEMENT ONLY NO CASH VALUE";
  static constexpr const char* YouWin = "Congratulations!!! You Win.";
  static constexpr const char* BetOrOk = "You can either make Bet or Press BETOK Button";
  // Ours: a bet the server did not take, or did not answer in time, comes back.
  static constexpr const char* BetReturned = "Bet Not Accepted, Chips Returned";

  template <class T, class V>
  static std::optional<T> GetObjectOfType(const V& value) {
    return Shared::GetObjectOfType<T>(value);
  }
};

}  // namespace Roulette::Utility
