// A playing card of the Joker Bonus table: the component on a card object (its face
// picture, a button, and a child label that reads "HOLD" while held). Main thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/component.h"

enum class Rank : std::uint8_t { Two, Three, Four, Five, Six, Seven, Eight, Nine, Ten, Jack, Queen, King, Ace };
enum class Suit : std::uint8_t { Clubs, Diamonds, Hearts, Spades };

inline constexpr int kRanks = 13;
inline constexpr int kSuits = 4;

std::string_view RankName(Rank r);  // "Queen"
std::string_view SuitName(Suit s);  // "Hearts"
// "QH", "10S", "AC": the short face a card object is named by.
std::string ShortFace(Rank r, Suit s);

class Card : public engine::Component {
 public:
  Rank rank = Rank::Two;
  Suit suit = Suit::Clubs;
  bool isBack = false;  // the card-back object, no face
  bool cancelBound = false;  // its button already cancels the hold
};
