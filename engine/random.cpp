#include "engine/random.h"

#include <mutex>
#include <random>

namespace engine {
namespace {

struct Generator {
  std::mutex m;
  std::mt19937_64 engine{std::random_device{}()};
};

Generator& generator() {
  static Generator g;
  return g;
}

// Unbiased: draws falling in the short last stretch of the 64-bit range are redrawn.
std::uint64_t below(std::mt19937_64& engine, std::uint64_t span) {
  const std::uint64_t threshold = (0 - span) % span;  // 2^64 mod span
  for (;;) {
    const std::uint64_t x = engine();
    if (x >= threshold) return x % span;
  }
}

}  // namespace

void seed_random(std::uint64_t seed) {
  auto& g = generator();
  std::lock_guard lock(g.m);
  g.engine.seed(seed);
}

namespace detail {
std::int64_t random_range_i64(std::int64_t lo, std::int64_t hi) {
  if (hi <= lo) return lo;
  const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
  auto& g = generator();
  std::lock_guard lock(g.m);
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + below(g.engine, span));
}
}  // namespace detail

double random_unit() {
  auto& g = generator();
  std::lock_guard lock(g.m);
  return static_cast<double>(g.engine() >> 11) * 0x1.0p-53;  // 53 random bits
}

double random_real(double lo, double hi) {
  if (!(hi > lo)) return lo;
  const double x = lo + (hi - lo) * random_unit();
  return x < hi ? x : lo;  // rounding may land on hi
}

}  // namespace engine
