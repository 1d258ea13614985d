// Number <-> text in one fixed form ('.' decimal point, no grouping), whatever the
// process locale. Header-only; any thread.
#pragma once
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

namespace detail {
inline std::string_view trim_ascii(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}
inline std::string non_finite_text(double v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}
}  // namespace detail

// Shortest text that reads back to the same double: 1250 -> "1250", 0.1 -> "0.1".
// Non-finite values give "NaN", "Infinity", "-Infinity".
inline std::string format_number(double v) {
  if (!std::isfinite(v)) return detail::non_finite_text(v);
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Shortest text that reads back to the same float: 0.1f -> "0.1", not "0.10000000149...".
inline std::string format_number(float v) {
  if (!std::isfinite(v)) return detail::non_finite_text(v);
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The double whose shortest text equals the float's: what a reader expects 0.1f to be.
inline double widen_float(float v) {
  if (!std::isfinite(v)) return static_cast<double>(v);
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  double out = 0;
  std::from_chars(buf, r.ptr, out);
  return out;
}

// A whole number with optional surrounding white space and sign; none for anything else
// ("12.5", "12abc", "", out of range).
inline std::optional<long long> parse_int_tolerant(std::string_view text) {
  text = detail::trim_ascii(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
  }
  long long out = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return out;
}

// A finite decimal number ("12", "-0.5", "1e3", " 7.25 "); none for anything else,
// including "NaN", "inf", "1,5" and out-of-range values.
inline std::optional<double> parse_double_tolerant(std::string_view text) {
  text = detail::trim_ascii(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
  }
  double out = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(out)) {
    return std::nullopt;
  }
  return out;
}

}  // namespace engine
