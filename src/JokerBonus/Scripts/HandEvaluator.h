// The Joker Bonus hand rules on plain card values, shared by the table and its tests:
// the three tests in the table's order (flush family, pair family, straight) and the row
// label each paying hand names. Any thread; no state.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "JokerBonus/Scripts/Cards/Card.h"

namespace JokerHands {

struct CardValue {
  Rank rank = Rank::Two;
  Suit suit = Suit::Clubs;
};

// The row labels of the payout table, as the rows carry them.
inline constexpr std::string_view kRoyalFlush = "Royal Flush";
inline constexpr std::string_view kStraightFlush = "Straight Flush";
inline constexpr std::string_view kFourOfAKind = "4 of a Kind";
inline constexpr std::string_view kFullHouse = "Full House";
inline constexpr std::string_view kFlush = "Flush";
inline constexpr std::string_view kStraight = "Straight";
inline constexpr std::string_view kThreeOfAKind = "3 of a Kind";
inline constexpr std::string_view kTwoPairs = "2 Pairs";
inline constexpr std::string_view kJacksBetter = "Jackes Better";

// A rank met more than once in the hand, and how often.
struct Repeat {
  Rank rank;
  int count;
};
struct Repeats {
  std::array<Repeat, 2> ranks{};
  int size = 0;
};

// Each on a hand sorted by rank, lowest first; none when the test finds nothing.
std::optional<std::string_view> FlushKind(std::span<const CardValue> sorted);
std::optional<std::string_view> PairKind(std::span<const CardValue> sorted, Repeats* seen = nullptr);
std::optional<std::string_view> StraightKind(std::span<const CardValue> sorted);

// Sorts a copy and runs the three tests in order: the row label, or none for no paying hand.
std::optional<std::string_view> Evaluate(std::span<const CardValue> hand);

}  // namespace JokerHands
