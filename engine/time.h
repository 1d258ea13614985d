// Game and real time. One clock interface: the steady clock for the program, a
// driven clock for tests that step frames of a chosen length. Main thread only.
#pragma once
#include <chrono>
#include <cstdint>

namespace engine {

using Seconds = std::chrono::duration<double>;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Seconds now() const = 0;  // monotonic, from an arbitrary origin
};

class SteadyClock final : public Clock {
 public:
  Seconds now() const override {
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch());
  }
};

class DrivenClock final : public Clock {
 public:
  Seconds now() const override { return now_; }
  void advance(Seconds d) { now_ += d; }

 private:
  Seconds now_{0};
};

// Frame timing, read by every component. Set by the world at the start of each frame.
struct Time {
  static inline std::int64_t frameCount = 0;
  static inline double deltaTime = 0;           // scaled seconds of this frame
  static inline double unscaledDeltaTime = 0;   // real seconds of this frame
  static inline double time = 0;                // scaled seconds since start
  static inline double realtimeSinceStartup = 0;
  static inline double timeScale = 1;
};

}  // namespace engine
