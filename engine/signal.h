// Listener lists for widget events and notices. Emission runs on a copy, so a
// listener may add or remove listeners; a throwing listener is logged and the next runs.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace engine {

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id connect(Fn fn) {
    listeners_.push_back({++next_id_, std::move(fn)});
    return next_id_;
  }
  // Unity-style name for the system code.
  Id AddListener(Fn fn) { return connect(std::move(fn)); }
  void disconnect(Id id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  void clear() { listeners_.clear(); }
  std::size_t size() const { return listeners_.size(); }
  bool empty() const { return listeners_.empty(); }

  void emit(Args... args) const {
    const auto copy = listeners_;
    for (const auto& e : copy) {
      try {
        e.fn(args...);
      } catch (const std::exception& ex) {
        log_error(std::string("listener threw: ") + ex.what());
      } catch (...) {
        log_error("listener threw a non-standard exception");
      }
    }
  }
  void Invoke(Args... args) const { emit(args...); }

 private:
  struct Entry {
    Id id;
    Fn fn;
  };
  std::vector<Entry> listeners_;
  Id next_id_ = 0;
};

}  // namespace engine
