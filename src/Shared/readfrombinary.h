// Copies a loaded round into a game's "last" holder. Static; main thread only.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Shared/NullableText.h"

class readfrombinary {
 public:
  // Element by element, at most the holder's 10 entries.
  static void funtarget(std::span<const std::int32_t> array, std::int32_t number);
  // Copies the stakes (at most the holder's sizes) and appends each key with the value at
  // its index; keys without a value are not appended.
  static void triplefun(std::int32_t value, std::span<const std::int32_t> single,
                        std::span<const std::int32_t> doubleb,
                        std::span<const std::int32_t> triplekey,
                        std::span<const std::int32_t> triplevalue, Shared::NullableText phone);
  // Appends each key list with its values; sets the win, outside stakes and round.
  static void roulettesave(std::int32_t value, const std::vector<std::int32_t>& stbet,
                           const std::vector<std::int32_t>& Stvalue,
                           const Shared::NullableTextList& Spbet,
                           const std::vector<std::int32_t>& Spvalue,
                           const Shared::NullableTextList& Strbet,
                           const std::vector<std::int32_t>& Strvalue,
                           const Shared::NullableTextList& Cbet,
                           const std::vector<std::int32_t>& CValue,
                           const Shared::NullableTextList& Lbet,
                           const std::vector<std::int32_t>& Lvalue, std::int32_t dzn01,
                           std::int32_t dzn02, std::int32_t dzn03, std::int32_t oneeighteen,
                           std::int32_t nineteenthirtysix, std::int32_t clmn01,
                           std::int32_t clmn02, std::int32_t clmn03, std::int32_t rd,
                           std::int32_t blck, std::int32_t evn, std::int32_t od, std::int32_t round);
  // Stakes in the order of the Andarbets constructor; each lands on its own spot.
  static void andarsave(Shared::NullableText phone, std::int32_t value, std::int32_t A, std::int32_t two,
                        std::int32_t three, std::int32_t four, std::int32_t five, std::int32_t six,
                        std::int32_t seven, std::int32_t eight, std::int32_t nine, std::int32_t ten,
                        std::int32_t jack, std::int32_t queen, std::int32_t king,
                        std::int32_t dianmond, std::int32_t spade, std::int32_t clover,
                        std::int32_t heart, std::int32_t red, std::int32_t black,
                        std::int32_t atosix, std::int32_t sevenonly, std::int32_t eighttok,
                        std::int32_t andar, std::int32_t bahar);
  static void sevenuplast(std::int32_t value);
};
