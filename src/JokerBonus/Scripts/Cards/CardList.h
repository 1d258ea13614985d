// The 52 card objects of the Joker Bonus table, one per rank and suit, and the copies the
// table puts in its row. Scene component on the screen object; main thread.
#pragma once
#include <vector>

#include "JokerBonus/Scripts/Cards/Card.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/weak.h"

class CardList : public engine::Component {
 public:
  std::vector<engine::Weak<Card>> deck;

  // The first card of deck with that rank and suit, or none.
  Card* GetCard(Rank rank, Suit suit) const;
  // The same from the server's numbers; none when they name no card of the deck.
  Card* GetCard(int rank, int suit) const;
  // A copy of a card object (face, button, label) at the end of parent's children.
  static Card* Copy(const Card& original, engine::GameObject* parent);
};
