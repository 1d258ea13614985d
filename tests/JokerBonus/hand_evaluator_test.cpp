/*
 * Checks which payout row the evaluator gives for five cards written as short text. A parser turns
 * each text into card values, and one table pairs hands with the row expected, or with an empty
 * row where nothing is paid. Paying hands sit beside ones that just miss, such as a pair of Jacks
 * against a pair of Tens.
 */
#include "JokerBonus/Scripts/HandEvaluator.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace {

// "AS KS QS JS 10S": rank (2-10, J, Q, K, A) and suit (C, D, H, S).
std::array<JokerHands::CardValue, 5> hand(std::string_view text) {
  // Value-initialised, so a rank text that matches nothing leaves the rank at zero instead of
  // undefined.
  std::array<JokerHands::CardValue, 5> out{};
  std::size_t i = 0;
  while (!text.empty() && i < out.size()) {
    const auto space = text.find(' ');
    const std::string_view card = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    // The suit is the last character and the rank is all before it, which lets "10S" split into
    // "10" and S.
    const std::string_view rank = card.substr(0, card.size() - 1);
    static constexpr std::array<std::string_view, 13> kRanks = {"2", "3",  "4", "5", "6", "7", "8",
                                                                "9", "10", "J", "Q", "K", "A"};
    // The index becomes the enum value, so Rank must run from 2 at 0 to the Ace at 12.
    for (std::size_t r = 0; r < kRanks.size(); ++r)
      if (kRanks[r] == rank) out[i].rank = static_cast<Rank>(r);
    // Suit values follow the letter order the same way: C is 0, D 1, H 2 and S 3.
    out[i].suit = static_cast<Suit>(std::string_view("CDHS").find(card.back()));
    ++i;
  }
  return out;
}

TEST(JokerHandCheck, EveryRowAndItsNearMisses) {
  const struct {
    const char* cards;
    std::string_view row;  // empty: no paying hand
  } cases[] = {
      {"AS KS QS JS 10S", JokerHands::kRoyalFlush},
      {"10H JH QH KH AH", JokerHands::kRoyalFlush},
      {"9H 10H JH QH KH", JokerHands::kStraightFlush},
      {"2D 3D 4D 5D 6D", JokerHands::kStraightFlush},
      {"2C 5C 8C JC KC", JokerHands::kFlush},
      {"AD 2D 3D 4D 5D", JokerHands::kFlush},  // the Ace counts only above the King
      {"5S 5H 5D 5C KC", JokerHands::kFourOfAKind},
      {"2S 2H 2D 2C 9C", JokerHands::kFourOfAKind},
      {"QS QH QD 7C 7H", JokerHands::kFullHouse},
      {"7C QS 7H QH QD", JokerHands::kFullHouse},
      {"2H 3C 4D 5S 6H", JokerHands::kStraight},
      {"10C JD QH KS AC", JokerHands::kStraight},
      {"8S 8H 8D KC 2H", JokerHands::kThreeOfAKind},
      {"4S 4H 9D 9C AH", JokerHands::kTwoPairs},
      {"2S 2H 3D 3C 4H", JokerHands::kTwoPairs},
      {"JS JH 3D 6C 9H", JokerHands::kJacksBetter},
      {"AS 3H AD 6C 9H", JokerHands::kJacksBetter},
      {"10S 10H 3D 6C 9H", ""},
      {"AH 2C 3D 4S 5H", ""},
      {"AH KC QD JS 9H", ""},
      {"2S 5S 8S JS KH", ""},
      {"3H 4C 5D 6S 8H", ""},
  };
  for (const auto& c : cases) {
    const auto cards = hand(c.cards);
    const auto row = JokerHands::Evaluate(cards);
    // A hand without a row comes back as an empty optional, which value_or turns into the empty
    // text used in the table.
    EXPECT_EQ(row.value_or(""), c.row) << c.cards;
  }
}

}  // namespace
