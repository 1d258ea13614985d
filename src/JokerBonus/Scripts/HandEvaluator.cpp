/*
 * Maps a hand to the label of the payout row it earns, or to none. Evaluate sorts a copy and tries
 * the flush, pair and straight tests in turn, and the first label found wins. The tests compare
 * neighbours, so a direct caller must pass cards already sorted by rank. A straight in one suit is
 * caught by the flush test.
 */
#include "JokerBonus/Scripts/HandEvaluator.h"

#include <algorithm>

namespace JokerHands {
namespace {

int value(Rank r) { return static_cast<int>(r); }

}  // namespace

std::optional<std::string_view> FlushKind(std::span<const CardValue> sorted) {
  if (sorted.empty()) return std::nullopt;
  for (const auto& c : sorted)
    if (c.suit != sorted.front().suit) return std::nullopt;
  // Highest to lowest: neighbours one rank apart.
  int steps = 0;
  for (std::size_t i = sorted.size() - 1; i > 0; --i)
    if (value(sorted[i].rank) == value(sorted[i - 1].rank) + 1) ++steps;
  if (steps >= 4) {
    const bool royal = sorted.size() == 5 && sorted[4].rank == Rank::Ace && sorted[0].rank == Rank::Ten;
    return royal ? kRoyalFlush : kStraightFlush;
  }
  return kFlush;
}

std::optional<std::string_view> PairKind(std::span<const CardValue> sorted, Repeats* seen) {
  Repeats r;
  for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
    if (sorted[i].rank != sorted[i + 1].rank) continue;
    // For 7 7 7 K K the second step meets the sevens again; they were recorded with count 3 at the
    // first step, so size ends at 2.
    if (r.size > 0 && r.ranks[r.size - 1].rank == sorted[i].rank) continue;  // counted already
    int count = 0;
    for (const auto& c : sorted)
      if (c.rank == sorted[i].rank) ++count;
    if (r.size < static_cast<int>(r.ranks.size())) r.ranks[r.size++] = {sorted[i].rank, count};
  }
  if (seen) *seen = r;
  const auto any_count = [&](int n) {
    for (int i = 0; i < r.size; ++i)
      if (r.ranks[i].count == n) return true;
    return false;
  };
  // Goes before the next test because a full house also holds a rank counted three times.
  if (r.size == 2 && any_count(3) && any_count(2)) return kFullHouse;
  if (any_count(3)) return kThreeOfAKind;
  if (r.size == 2) return kTwoPairs;
  if (any_count(4)) return kFourOfAKind;
  if (r.size == 1 && r.ranks[0].rank >= Rank::Jack) return kJacksBetter;
  return std::nullopt;
}

std::optional<std::string_view> StraightKind(std::span<const CardValue> sorted) {
  int steps = 0;
  for (std::size_t i = 0; i + 1 < sorted.size(); ++i)
    if (value(sorted[i + 1].rank) == value(sorted[i].rank) + 1) ++steps;
  if (steps >= 4) return kStraight;
  return std::nullopt;
}

std::optional<std::string_view> Evaluate(std::span<const CardValue> hand) {
  std::array<CardValue, 5> sorted{};
  // Cards past the fifth are ignored, and a shorter hand is tested without the default cards
  // filling the array.
  const std::size_t n = std::min(hand.size(), sorted.size());
  std::copy_n(hand.begin(), n, sorted.begin());
  const std::span<CardValue> s(sorted.data(), n);
  std::stable_sort(s.begin(), s.end(), [](const CardValue& a, const CardValue& b) { return a.rank < b.rank; });
  if (auto k = FlushKind(s)) return k;
  if (auto k = PairKind(s)) return k;
  return StraightKind(s);
}

}  // namespace JokerHands
