/*
 * Gives card numbers their shown text and strips NUL characters from a parsed JSON value in place,
 * recursing through arrays and objects.
 */
#include "AndarBahar/Utility/Fuction.h"
#include "AndarBahar/Utility/Spots.h"

namespace AndarBahar::Utility {

std::string CardName(int n) {
  if (!IsCard(n)) return "?";
  return std::string(kRankNames[static_cast<std::size_t>(n % 13)]) + " of " +
         std::string(kSuitNames[static_cast<std::size_t>(n / 13)]);
}

void NullCharacterConverter::Apply(engine::json& value) {
  if (value.is_string()) {
    auto& text = value.get_ref<std::string&>();
    std::erase(text, '\0');
  } else if (value.is_array() || value.is_object()) {
    // Looping over an object yields its values, so its keys stay as read.
    for (auto& element : value) Apply(element);
  }
}

}  // namespace AndarBahar::Utility
