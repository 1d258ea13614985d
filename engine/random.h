// Uniform random numbers for the games' draws (order ids, bots, spawn numbers). One
// process-wide generator, seedable so tests repeat; any thread (guarded).
#pragma once
#include <concepts>
#include <cstdint>

namespace engine {

// Makes the following draws repeat for the same seed (on every platform: the mapping to
// a range is our own, not the standard library's).
void seed_random(std::uint64_t seed);

namespace detail {
std::int64_t random_range_i64(std::int64_t lo, std::int64_t hi);
}

// A whole number in [lo, hi): random_range(10000, 99999) never gives 99999.
// An empty range (hi <= lo) gives lo.
template <std::integral T>
  requires(sizeof(T) < 8 || std::signed_integral<T>)
T random_range(T lo, T hi) {
  return static_cast<T>(detail::random_range_i64(static_cast<std::int64_t>(lo), static_cast<std::int64_t>(hi)));
}

// A real number in [0, 1).
double random_unit();
// A real number in [lo, hi); lo when hi <= lo.
double random_real(double lo, double hi);

}  // namespace engine
