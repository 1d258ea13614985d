// Numbers and list positions as the servers send them: 12, 12.0, 12.7, "12", " 12 ", and
// anything else refused; results held in range. Header-only; any thread.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "Shared/Points.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/number_text.h"

namespace LobbyScripts {

// A finite number or numeric text; none for null, objects, "abc", NaN.
template <class J>
std::optional<double> ServerNumber(const J& v) {
  if (v.is_number()) {
    const double d = v.template get<double>();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
  }
  if (v.is_string()) return engine::parse_double_tolerant(v.template get_ref<const std::string&>());
  return std::nullopt;
}

// The whole part of a server number, held within the 32-bit range.
template <class J>
std::optional<std::int32_t> ServerInt32(const J& v) {
  const auto d = ServerNumber(v);
  if (!d) return std::nullopt;
  constexpr double lo = std::numeric_limits<std::int32_t>::min();
  constexpr double hi = std::numeric_limits<std::int32_t>::max();
  const double t = std::trunc(*d);
  if (t <= lo) return std::numeric_limits<std::int32_t>::min();
  if (t >= hi) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(t);
}

// A balance of chips as the panels keep them, whole and within 32 bits, read as every points
// figure is (Shared::ReadPoints): none, after a line, for a refused figure or one past the range.
inline std::optional<std::int32_t> ServerChips(const engine::json& v, std::string_view what) {
  const auto points = Shared::ReadPoints(v, what);
  if (!points) return std::nullopt;
  if (*points > std::numeric_limits<std::int32_t>::max()) {
    engine::log_error(std::string(what) + ": refused the figure " + engine::dump(v) +
                      " (beyond the chips a panel keeps); the last good figure stays");
    return std::nullopt;
  }
  return static_cast<std::int32_t>(std::trunc(*points));
}

// A position in a list of `size` entries, or none when the number is not one.
template <class J>
std::optional<std::size_t> ServerIndex(const J& v, std::size_t size) {
  const auto d = ServerNumber(v);
  if (!d || *d < 0 || std::trunc(*d) != *d || *d >= static_cast<double>(size)) return std::nullopt;
  return static_cast<std::size_t>(*d);
}

}  // namespace LobbyScripts
