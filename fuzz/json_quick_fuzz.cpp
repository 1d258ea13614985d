// libFuzzer target for the quick JSON reader of socket events: on any text it accepts and
// refuses exactly what the full parser does, and builds the same value, number types too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/json_scan.h"
#include "tests/support/json_same.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto quick = engine::parse_json_quick<nlohmann::json>(text);
  const auto full = engine::parse_json_as<nlohmann::json>(text);
  if (quick.has_value() != full.has_value()) std::abort();
  if (quick && !test_support::same_json(*quick, *full)) std::abort();
  return 0;
}
