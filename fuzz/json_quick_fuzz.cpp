// libFuzzer target for the quick JSON reader of socket events: on any text it accepts and
// refuses exactly what the full parser does, and builds the same value, number types too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/json_scan.h"

namespace {

bool same(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.type() != b.type()) return false;
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it)
      if (!b.contains(it.key()) || !same(*it, b[it.key()])) return false;
    return true;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!same(a[i], b[i])) return false;
    return true;
  }
  return a == b || (a.is_number_float() && a.get<double>() != a.get<double>());  // NaN never equals
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto quick = engine::parse_json_quick<nlohmann::json>(text);
  const auto full = engine::parse_json_as<nlohmann::json>(text);
  if (quick.has_value() != full.has_value()) std::abort();
  if (quick && !same(*quick, *full)) std::abort();
  return 0;
}
