/*
 * Keeps a component's enabled flag in step with its OnEnable and OnDisable callbacks, and passes
 * routine requests to the world. Those two callbacks run through guarded, which logs a throw and
 * returns false instead of letting it out. Invoke is a routine that waits and then calls.
 */
#include "engine/component.h"

#include <exception>
#include <string>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

bool guarded(const char* what, const std::function<void()>& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    log_error(std::string(what) + " threw: " + e.what());
  } catch (...) {
    log_error(std::string(what) + " threw a non-standard exception");
  }
  return false;
}

Component::~Component() = default;

const std::string& Component::name() const {
  static const std::string none;
  return object_ ? object_->name() : none;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::set_enabled(bool on) {
  if (enabled_ == on || destroyed_) return;
  enabled_ = on;
  if (on) {
    if (awoken_ && object_ && object_->activeInHierarchy() && !enabled_called_) {
      // Set before the call, so OnEnable may itself disable the component and still get its
      // OnDisable.
      enabled_called_ = true;
      guarded("OnEnable", [this] { OnEnable(); });
    }
  } else if (enabled_called_) {
    enabled_called_ = false;
    guarded("OnDisable", [this] { OnDisable(); });
  }
}

RoutineId Component::StartCoroutine(Routine r) { return world().start_routine(this, std::move(r)); }
void Component::StopCoroutine(RoutineId id) { world().stop_routine(id); }
void Component::StopAllCoroutines() { world().stop_routines_of(this); }

namespace {
// fn is taken by value because the coroutine frame must own it across the wait.
Routine invoke_after(std::function<void()> fn, Seconds delay) {
  co_await wait(delay);
  fn();
}
}  // namespace

RoutineId Component::Invoke(std::function<void()> fn, Seconds delay) {
  return StartCoroutine(invoke_after(std::move(fn), delay));
}

}  // namespace engine
