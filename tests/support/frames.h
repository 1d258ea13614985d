// Running frames in tests until something holds, bounded both by driven game time and by
// wall time, so a test that waits on the network can never hang. Main thread; header-only.
#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "engine/time.h"

namespace test_support {

// step() until cond holds; false once `driven` seconds of game time or `real` of wall time passed.
inline bool frames_until(const std::function<bool()>& cond, const std::function<void()>& step, double driven,
                         std::chrono::milliseconds real = std::chrono::seconds(10)) {
  const auto real_end = std::chrono::steady_clock::now() + real;
  const double end = engine::Time::time + driven;
  while (!cond()) {
    if (engine::Time::time >= end || std::chrono::steady_clock::now() >= real_end) return cond();
    step();
  }
  return true;
}

// For what only the network decides: bounded by wall time, a moment of it between frames.
inline bool frames_until_network(const std::function<bool()>& cond, const std::function<void()>& step,
                                 std::chrono::milliseconds real) {
  const auto real_end = std::chrono::steady_clock::now() + real;
  while (!cond()) {
    if (std::chrono::steady_clock::now() >= real_end) return cond();
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace test_support
