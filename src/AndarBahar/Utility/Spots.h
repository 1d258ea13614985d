// The Andar Bahar table's enumerations: the 24 betting spots, the clock's game state and
// the card and side names, with the text forms the table shows. Constants; any thread.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace AndarBahar::Utility {

// Ranks 0 to 12, suits 13 to 16, colours 17 and 18, rank ranges 19 to 21, sides 22 and 23.
enum class Spots : std::int32_t {
  Andar = 22, Bahar = 23,
  A = 0, _2 = 1, _3 = 2, _4 = 3, _5 = 4, _6 = 5, _7 = 6, _8 = 7, _9 = 8, _10 = 9, J = 10, Q = 11, K = 12,
  Diamond = 13, Spade = 14, Club = 15, Heart = 16,
  Red = 17, Black = 18,
  A_6 = 19, Seven = 20, _8_k = 21,
};
inline constexpr int kSpotCount = 24;
constexpr bool IsSpot(int value) { return value >= 0 && value < kSpotCount; }

enum class gameState : std::int32_t { canBet = 0, cannotBet = 1, wait = 2 };
enum class Cards : std::int32_t { Hearts = 0, Speads = 1, Clubs = 2, Diamonds = 3 };
enum class State : std::int32_t { Betting = 0, Drawing = 1, Idle = 2 };
enum class AndarBahar : std::int32_t { Andar = 0, Bahar = 1 };

// The scene's object name of each spot, by spot value ("Spot_A", "Spot_Andar").
inline constexpr std::array<std::string_view, kSpotCount> kSpotNames = {
    "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K",
    "Diamond", "Spade", "Club", "Heart", "Red", "Black", "A_6", "Seven", "8_K", "Andar", "Bahar"};

// Card n (0 to 51): rank n % 13 (ace first), suit block n / 13 in the order of `Cards`.
inline constexpr int kDeckSize = 52;
constexpr bool IsCard(int n) { return n >= 0 && n < kDeckSize; }
inline constexpr std::array<std::string_view, 13> kRankNames = {"A", "2", "3", "4", "5", "6", "7",
                                                                "8", "9", "10", "J", "Q", "K"};
inline constexpr std::array<std::string_view, 4> kSuitNames = {"Hearts", "Spades", "Clubs", "Diamonds"};
// "Q of Spades"; "?" for a number outside the deck.
std::string CardName(int n);

}  // namespace AndarBahar::Utility
