// libFuzzer target for the general JSON reader: any text must give a record or an error
// (never a throw or a crash); a record read must come back the same through the general
// writer, and the field-order writer's text (which drops "none") must read too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/json_record.h"

namespace {

struct Inner {
  float balance = 0;
  std::optional<std::string> note;
  ENGINE_RECORD(Inner, balance, note)
};

struct Outer {
  int status = 0;
  std::string message;
  bool flag = false;
  long long big = 0;
  double d = 0;
  std::optional<Inner> data;
  std::vector<std::vector<int>> grid;
  std::array<std::uint8_t, 4> four{};
  std::map<std::string, Inner> named;
  engine::json any;
  ENGINE_RECORD(Outer, status, message, flag, big, d, data, grid, four, named, any)
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto r = engine::parse_record<Outer>(text, &error);
  if (!r) return 0;
  const std::string general = engine::dump_general(*r);
  const auto back = engine::parse_record<Outer>(general, &error);
  if (!back || engine::dump_general(*back) != general) std::abort();
  if (!engine::parse_record<Outer>(engine::dump_ordered(*r), &error)) std::abort();
  return 0;
}
