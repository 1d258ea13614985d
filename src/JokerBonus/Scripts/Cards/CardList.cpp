/*
 * Names ranks and suits, finds cards in the deck, and builds the copies shown in the table's row.
 * The name tables are indexed by the enum values, so their order must follow the enums. Lookups
 * hand out the deck's own card; Copy builds a separate object from it, so a copy can be destroyed
 * without touching the deck.
 */
#include "JokerBonus/Scripts/Cards/CardList.h"

#include <array>

#include "engine/ui.h"

namespace {
constexpr std::array<std::string_view, kRanks> kRankNames = {"Two", "Three", "Four", "Five", "Six",  "Seven", "Eight",
                                                             "Nine", "Ten",  "Jack", "Queen", "King", "Ace"};
constexpr std::array<std::string_view, kRanks> kRankShort = {"2", "3", "4", "5", "6", "7", "8",
                                                             "9", "10", "J", "Q", "K", "A"};
constexpr std::array<std::string_view, kSuits> kSuitNames = {"Clubs", "Diamonds", "Hearts", "Spades"};
}  // namespace

// The modulo keeps an out-of-range enum value inside the table instead of reading past it.
std::string_view RankName(Rank r) { return kRankNames[static_cast<std::size_t>(r) % kRanks]; }
std::string_view SuitName(Suit s) { return kSuitNames[static_cast<std::size_t>(s) % kSuits]; }
std::string ShortFace(Rank r, Suit s) {
  return std::string(kRankShort[static_cast<std::size_t>(r) % kRanks]) + SuitName(s).front();
}

Card* CardList::GetCard(Rank rank, Suit suit) const {
  for (const auto& c : deck)
    if (c && c->rank == rank && c->suit == suit) return c.get();
  return nullptr;
}

Card* CardList::GetCard(int rank, int suit) const {
  // The range is tested before the cast because the enums are one byte wide: a rank of 256 would
  // otherwise wrap to 0 and be found as a Two.
  if (rank < 0 || rank >= kRanks || suit < 0 || suit >= kSuits) return nullptr;
  return GetCard(static_cast<Rank>(rank), static_cast<Suit>(suit));
}

Card* CardList::Copy(const Card& original, engine::GameObject* parent) {
  engine::GameObject* from = original.gameObject();
  engine::GameObject* o = parent->create_child(from->name());
  o->rect() = from->rect();
  if (auto* face = from->GetComponent<engine::Image>()) o->AddComponent<engine::Image>(face->sprite());
  o->AddComponent<engine::Button>();
  // The label must be the first child: the table finds it as child 0 when it writes or clears
  // "HOLD".
  engine::GameObject* label_obj = o->create_child("Label");
  auto* label = label_obj->AddComponent<engine::Text>();
  if (engine::GameObject* from_label = from->child(0))
    if (auto* t = from_label->GetComponent<engine::Text>()) {
      label_obj->rect() = from_label->rect();
      label->set_font_size(t->font_size());
      label->set_alignment(t->alignment());
    }
  // The copy has a new button with no listener, so cancelBound is left at its default false and
  // not taken from the original.
  auto* card = o->AddComponent<Card>();
  card->rank = original.rank;
  card->suit = original.suit;
  card->isBack = original.isBack;
  o->SetActive(true);
  return card;
}
