// Two JSON values alike all the way down, number types included (1 and 1.0 differ), for
// the tests and fuzzers that hold the quick reader to the full parser. NaN equals NaN.
#pragma once
#include <nlohmann/json.hpp>

namespace test_support {

inline bool same_json(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.type() != b.type()) return false;
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it)
      if (!b.contains(it.key()) || !same_json(*it, b[it.key()])) return false;
    return true;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!same_json(a[i], b[i])) return false;
    return true;
  }
  return a == b || (a.is_number_float() && a.get<double>() != a.get<double>() && b.get<double>() != b.get<double>());
}

}  // namespace test_support
