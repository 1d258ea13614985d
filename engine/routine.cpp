#include "engine/routine.h"

#include <exception>
#include <string>

#include "engine/log.h"

namespace engine {
namespace detail {

// A wait of n seconds lands on the frame whose clock reads n; the sum of many frame
// lengths may fall short of it by rounding alone.
constexpr double kTimeEpsilon = 1e-9;

void begin_wait(WaitState& w) { w.frame = Time::frameCount; }

bool wait_ready(const WaitState& w) {
  using Kind = WaitState::Kind;
  if (w.kind == Kind::None) return true;
  if (Time::frameCount <= w.frame) return false;  // never in the frame that suspended
  switch (w.kind) {
    case Kind::None:
    case Kind::NextFrame:
      return true;
    case Kind::Scaled:
      return Time::time + kTimeEpsilon >= w.until;
    case Kind::Real:
      return Time::realtimeSinceStartup + kTimeEpsilon >= w.until;
    case Kind::Predicate:
      try {
        return !w.predicate || w.predicate();
      } catch (const std::exception& e) {
        log_error(std::string("routine wait condition threw: ") + e.what() + "; the wait ends");
        return true;
      } catch (...) {
        log_error("routine wait condition threw; the wait ends");
        return true;
      }
  }
  return true;
}

}  // namespace detail

void Routine::promise_type::unhandled_exception() {
  failed = true;
  try {
    throw;
  } catch (const std::exception& e) {
    log_error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    log_error("routine ended by a non-standard exception");
  }
}

bool start_routine(Routine::Handle h) {
  h.resume();
  return h.done();
}

bool step_routine(Routine::Handle h) {
  auto& p = h.promise();
  if (p.child) {
    if (!step_routine(p.child)) return false;
    p.child.destroy();
    p.child = {};
  } else {
    if (!detail::wait_ready(p.wait)) return false;
    p.wait = {};
  }
  h.resume();
  return h.done();
}

bool Routine::await_suspend(Handle parent) {
  Handle child = release();
  parent.promise().child = child;
  if (start_routine(child)) {
    child.destroy();
    parent.promise().child = {};
    return false;  // ended in its first step: the parent goes straight on
  }
  return true;
}

}  // namespace engine
