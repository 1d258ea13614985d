// Suspended routines as C++20 coroutines. A routine belongs to a component and is
// resumed by the world once per frame on the main thread, against the frame's clock.
//
//   engine::Routine Blink::Run() {
//     for (;;) { flip(); co_await engine::wait(0.5s); }
//   }
#pragma once
#include <chrono>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/time.h"

namespace engine {

using RoutineId = std::uint64_t;

namespace detail {

struct WaitState {
  enum class Kind { None, NextFrame, Scaled, Real, Predicate };
  Kind kind = Kind::None;
  double until = 0;
  std::int64_t frame = 0;  // frame in which the routine suspended
  std::function<bool()> predicate;
};

bool wait_ready(const WaitState& w);
void begin_wait(WaitState& w);  // stamps the suspension frame

}  // namespace detail

class Routine {
 public:
  struct promise_type {
    detail::WaitState wait;
    std::coroutine_handle<promise_type> child;  // a routine this one awaits
    bool failed = false;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    ~promise_type() {
      if (child) child.destroy();
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }

  Handle release() { return std::exchange(h_, {}); }
  bool valid() const { return static_cast<bool>(h_); }

  // co_await on another routine runs it as part of this one: its first step at
  // once, the rest on later frames; this one goes on when it ends.
  bool await_ready() const noexcept { return !h_; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

// Resumes a routine stack by one step if its wait is over; true when it has ended.
bool step_routine(Routine::Handle h);
// Runs the first step of a fresh routine; true when it has ended.
bool start_routine(Routine::Handle h);

struct WaitAwaiter {
  detail::WaitState state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = std::move(state);
    detail::begin_wait(h.promise().wait);
  }
  void await_resume() const noexcept {}
};

// Waits for scaled game time (stops while the time scale is 0).
template <class Rep, class Period>
WaitAwaiter wait(std::chrono::duration<Rep, Period> d) {
  WaitAwaiter a;
  a.state.kind = detail::WaitState::Kind::Scaled;
  a.state.until = Time::time + std::chrono::duration_cast<Seconds>(d).count();
  return a;
}
inline WaitAwaiter wait_seconds(double s) { return wait(Seconds(s)); }

// Waits for real time, whatever the time scale.
template <class Rep, class Period>
WaitAwaiter wait_realtime(std::chrono::duration<Rep, Period> d) {
  WaitAwaiter a;
  a.state.kind = detail::WaitState::Kind::Real;
  a.state.until = Time::realtimeSinceStartup + std::chrono::duration_cast<Seconds>(d).count();
  return a;
}

inline WaitAwaiter next_frame() {
  WaitAwaiter a;
  a.state.kind = detail::WaitState::Kind::NextFrame;
  return a;
}

// Checked once per frame from the next frame on.
inline WaitAwaiter wait_until(std::function<bool()> condition) {
  WaitAwaiter a;
  a.state.kind = detail::WaitState::Kind::Predicate;
  a.state.predicate = std::move(condition);
  return a;
}
inline WaitAwaiter wait_while(std::function<bool()> condition) {
  return wait_until([c = std::move(condition)] { return !c(); });
}

// A result that completes later (a request, a reply). The producer calls complete()
// on the main thread; a routine that co_awaits it resumes on the next frame check.
template <class T>
class Async {
 public:
  Async() : state_(std::make_shared<State>()) {}
  void complete(T value) {
    state_->value = std::move(value);
    state_->done = true;
  }
  bool done() const { return state_->done; }
  const T& value() const { return *state_->value; }

  bool await_ready() const noexcept { return state_->done; }
  void await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w.kind = detail::WaitState::Kind::Predicate;
    w.predicate = [s = state_] { return s->done; };
    detail::begin_wait(w);
  }
  const T& await_resume() const { return *state_->value; }

 private:
  struct State {
    bool done = false;
    std::optional<T> value;
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
