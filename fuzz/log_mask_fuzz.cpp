// libFuzzer target for the log's secret filter, which reads server-controlled text: any
// line must be masked in one pass (no crash, no deep recursion, no blow-up), and a secret
// written as "password":"<value>" after the input must not survive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string masked = engine::mask_secrets(text);
  if (masked.size() > text.size() * 5 + 16) std::abort();  // "***" per value at most
  (void)engine::clip_line(masked);

  // Whatever comes first, a clean pair after a separator is masked: the secret shows no
  // more often than the input itself wrote it. (An unterminated string in the input may
  // swallow the pair as its own value; then it is masked along with that value.)
  const auto count = [](std::string_view t) {
    std::size_t n = 0;
    for (auto at = t.find("Zq7Secret"); at != std::string_view::npos; at = t.find("Zq7Secret", at + 1)) ++n;
    return n;
  };
  const std::string line = std::string(text) + "\n{\"password\":\"Zq7Secret\"}";
  if (count(engine::mask_secrets(line)) > count(text)) std::abort();
  return 0;
}
