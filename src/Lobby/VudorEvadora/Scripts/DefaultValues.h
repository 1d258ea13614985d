// The plugin's converters from a stored text (maybe absent or empty) to a typed value,
// falling back to a default. Static; any thread.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/log.h"
#include "engine/number_text.h"

namespace MarloPlugin {

// Names of an enumeration's members, for the converters that read and write them by name.
// Specialise with: static constexpr std::array<std::pair<std::string_view, T>, N> members.
template <class T>
struct EnumNames;

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires { EnumNames<T>::members; };

template <NamedEnum T>
constexpr std::string_view EnumName(T value) {
  for (const auto& [name, v] : EnumNames<T>::members)
    if (v == value) return name;
  return {};
}

template <NamedEnum T>
constexpr std::optional<T> EnumFromName(std::string_view name) {
  for (const auto& [n, v] : EnumNames<T>::members)
    if (n == name) return v;
  return std::nullopt;
}

namespace detail {
std::optional<std::int32_t> ParseInt32(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);  // also "NaN", "Infinity", "-Infinity"
std::optional<bool> ParseBool(std::string_view text);      // "true" / "false", any case, trimmed
inline bool Present(const std::optional<std::string>& v) { return v && !v->empty(); }
}  // namespace detail

// A stored text that does not parse is logged and the default is used: the converters never
// throw, so a damaged store cannot stop the screen that reads it.
class DefaultValues {
 public:
  using Stored = std::optional<std::string>;

  static std::int32_t Int(const Stored& oldValue, std::string_view defaultValue);
  static bool Bool(const Stored& oldValue, std::string_view defaultValue);
  static std::string String(const Stored& oldValue, std::string_view defaultValue);
  static float Float(const Stored& oldValue, std::string_view defaultValue);
  static double Double(const Stored& oldValue, std::string_view defaultValue);

  // A number by parsing, an enumeration by its member's name (or number).
  template <class T>
  static T Custom(const Stored& oldValue, T defaultValue) {
    if (!detail::Present(oldValue)) return defaultValue;
    const std::string& text = *oldValue;
    std::optional<T> out;
    if constexpr (std::is_same_v<T, std::string>) {
      out = text;
    } else if constexpr (std::is_same_v<T, bool>) {
      out = detail::ParseBool(text);
    } else if constexpr (NamedEnum<T>) {
      out = EnumFromName<T>(engine::detail::trim_ascii(text));
      if (!out) {
        if (auto n = detail::ParseInt32(text)) out = static_cast<T>(*n);
      }
    } else if constexpr (std::is_enum_v<T>) {
      if (auto n = detail::ParseInt32(text)) out = static_cast<T>(*n);
    } else if constexpr (std::is_integral_v<T>) {
      if (auto n = engine::parse_int_tolerant(text)) {
        if (std::in_range<T>(*n)) out = static_cast<T>(*n);
      }
    } else if constexpr (std::is_floating_point_v<T>) {
      if (auto d = detail::ParseDouble(text)) out = static_cast<T>(*d);
    } else {
      static_assert(sizeof(T) == 0, "DefaultValues::Custom: unsupported type");
    }
    if (out) return *out;
    engine::log_error("DefaultValues: stored text \"" + text + "\" is not a value of its type; the default is used");
    return defaultValue;
  }

  template <class T>
  static T CustomList(const std::optional<T>& oldValue, T defaultValue) {
    return oldValue ? *oldValue : std::move(defaultValue);
  }
};

}  // namespace MarloPlugin
