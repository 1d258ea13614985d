/*
 * Converts stored text to typed values, with the default also given as text. The typed converters
 * share one template that runs the same parser on the stored text and then, if needed, on the
 * default, so both obey the same rules. String parses nothing and only picks between the two.
 * DBPlayerPrefs uses the same parsers for its getters.
 */
#include "Lobby/VudorEvadora/Scripts/DefaultValues.h"

#include <limits>

namespace MarloPlugin {

namespace detail {

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  const auto n = engine::parse_int_tolerant(text);
  // The range is checked before the cast, so 2147483648, one past the largest value, gives none
  // instead of a wrapped negative number.
  if (!n || !std::in_range<std::int32_t>(*n)) return std::nullopt;
  return static_cast<std::int32_t>(*n);
}

std::optional<double> ParseDouble(std::string_view text) {
  const auto t = engine::detail::trim_ascii(text);
  // The forms format_number gives non-finite values.
  if (t == "NaN") return std::numeric_limits<double>::quiet_NaN();
  // These words must match in exact letter case, unlike the booleans below.
  if (t == "Infinity") return std::numeric_limits<double>::infinity();
  if (t == "-Infinity") return -std::numeric_limits<double>::infinity();
  return engine::parse_double_tolerant(t);
}

std::optional<bool> ParseBool(std::string_view text) {
  std::string t(engine::detail::trim_ascii(text));
  // Folds ASCII letters by hand, so the result does not depend on the locale: " TRUE " gives true,
  // while "1" gives none.
  for (auto& c : t) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (t == "true") return true;
  if (t == "false") return false;
  return std::nullopt;
}

}  // namespace detail

namespace {

// The stored text when it holds something, else the default's text.
std::string_view pick(const DefaultValues::Stored& oldValue, std::string_view defaultValue) {
  return detail::Present(oldValue) ? std::string_view(*oldValue) : defaultValue;
}

// Int with stored "abc" and default "5" logs once and returns 5. If the default were "x" it would
// log again and return 0. Absent or empty stored text goes straight to the default without a log
// line.
template <class T, class Parse>
T convert(const DefaultValues::Stored& oldValue, std::string_view defaultValue, Parse parse, const char* kind) {
  if (detail::Present(oldValue)) {
    if (auto v = parse(*oldValue)) return static_cast<T>(*v);
    engine::log_error("DefaultValues: stored text \"" + *oldValue + "\" is not " + kind + "; the default is used");
  }
  if (auto v = parse(defaultValue)) return static_cast<T>(*v);
  engine::log_error("DefaultValues: default \"" + std::string(defaultValue) + "\" is not " + kind + "; 0 is used");
  return T{};
}

}  // namespace

std::int32_t DefaultValues::Int(const Stored& oldValue, std::string_view defaultValue) {
  return convert<std::int32_t>(oldValue, defaultValue, detail::ParseInt32, "an integer");
}

bool DefaultValues::Bool(const Stored& oldValue, std::string_view defaultValue) {
  return convert<bool>(oldValue, defaultValue, detail::ParseBool, "a boolean");
}

// Any non-empty stored text wins over the default, even if it is only white space.
std::string DefaultValues::String(const Stored& oldValue, std::string_view defaultValue) {
  return std::string(pick(oldValue, defaultValue));
}

float DefaultValues::Float(const Stored& oldValue, std::string_view defaultValue) {
  // Parsed as a double and narrowed to float inside convert.
  return convert<float>(oldValue, defaultValue, detail::ParseDouble, "a number");
}

double DefaultValues::Double(const Stored& oldValue, std::string_view defaultValue) {
  return convert<double>(oldValue, defaultValue, detail::ParseDouble, "a number");
}

}  // namespace MarloPlugin
