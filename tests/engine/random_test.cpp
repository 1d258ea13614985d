/*
 * Checks the shared random generator: ranges include the low end and exclude the high end, and a
 * seed fixes the sequence of draws that follows.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

namespace {

TEST(Random, HalfOpenRangeCoversEveryValueAndNeverTheTop) {
  engine::seed_random(1);
  std::array<int, 5> seen{};
  for (int i = 0; i < 5000; ++i) {
    const int v = engine::random_range(10, 15);
    ASSERT_GE(v, 10);
    ASSERT_LT(v, 15);
    ++seen[static_cast<std::size_t>(v - 10)];
  }
  // 5000 draws over five values average 1000 each, so 800 leaves room for chance.
  for (int n : seen) EXPECT_GT(n, 800) << "roughly uniform";
  // Order ids: 10000 up to but not including 99999.
  for (int i = 0; i < 1000; ++i) {
    const int id = engine::random_range(10000, 99999);
    ASSERT_TRUE(id >= 10000 && id < 99999) << id;
  }
}

// An empty or reversed range gives back its low argument: (5, 5) gives 5 and (7, 3) gives 7. The
// widest range matters because hi - lo does not fit in a long long.
TEST(Random, EdgesOfTheRange) {
  EXPECT_EQ(engine::random_range(5, 6), 5);
  EXPECT_EQ(engine::random_range(5, 5), 5);
  EXPECT_EQ(engine::random_range(7, 3), 7);
  EXPECT_EQ(engine::random_range(-3, -2), -3);
  constexpr auto lo = std::numeric_limits<long long>::min();
  constexpr auto hi = std::numeric_limits<long long>::max();
  for (int i = 0; i < 100; ++i) EXPECT_LT(engine::random_range(lo, hi), hi);
  EXPECT_EQ(engine::random_real(2.0, 2.0), 2.0);
  for (int i = 0; i < 1000; ++i) {
    const double r = engine::random_real(-1.0, 1.0);
    ASSERT_TRUE(r >= -1.0 && r < 1.0);
  }
}

TEST(Random, SameSeedSameDraws) {
  const auto draw = [] {
    std::vector<long long> out;
    for (int i = 0; i < 20; ++i) out.push_back(engine::random_range(0LL, 1000000007LL));
    // A real draw is scaled to an integer so it can join the same exact comparison.
    out.push_back(static_cast<long long>(engine::random_unit() * 1e9));
    return out;
  };
  engine::seed_random(42);
  const auto a = draw();
  engine::seed_random(42);
  EXPECT_EQ(draw(), a);
  engine::seed_random(43);
  EXPECT_NE(draw(), a);
}

}  // namespace
