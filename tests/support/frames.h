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

// Frames whose driven clock keeps the pace of the wall clock, as in the running program: for a
// server's delay (wall time) that must come in before a client's time-out (driven time). The
// plain network wait runs the driven clock many times faster and lets the time-out win.
inline bool frames_at_real_pace(const std::function<bool()>& cond, const std::function<void()>& step,
                                std::chrono::milliseconds real) {
  const auto start = std::chrono::steady_clock::now();
  const double driven_start = engine::Time::time;
  while (!cond()) {
    const auto now = std::chrono::steady_clock::now();
    if (now - start >= real) return cond();
    const std::chrono::duration<double> ahead =
        std::chrono::duration<double>(engine::Time::time - driven_start) - (now - start);
    if (ahead.count() > 0) std::this_thread::sleep_for(ahead);
    step();
  }
  return true;
}

}  // namespace test_support
