// Observable values and streams: ReactiveValue<T> (a new observer hears the current value at
// once, then each change), Subject<T> (forwards what is pushed after subscribing), OneShot (one
// empty item, then done, with steps chained onto it), and the Subscription handle that ends an
// observation when it goes. Main thread; header-only.
//
// Observers run in subscription order. A push made while observers are being told is
// delivered after that round ends, so every observer hears the values in the same order;
// an observer added meanwhile hears only what is sent after it joined.
// An observer may unsubscribe anyone (itself included) or destroy the source while it runs;
// a throwing observer is logged and the next one runs.
#pragma once
#include <concepts>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace engine {

// Ends its observation when disposed, reassigned or destroyed. Move-only.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      dispose();
      cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { dispose(); }

  void dispose() {
    if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
  }
  bool active() const { return cancel_ != nullptr; }  // until disposed

 private:
  std::function<void()> cancel_;
};

// Holds many subscriptions for one owner; all end when it goes.
class SubscriptionSet {
 public:
  void add(Subscription s) { items_.push_back(std::move(s)); }
  SubscriptionSet& operator+=(Subscription s) {
    add(std::move(s));
    return *this;
  }
  void dispose_all() {
    auto items = std::move(items_);
    items_.clear();
  }
  std::size_t size() const { return items_.size(); }

 private:
  std::vector<Subscription> items_;
};

namespace detail {

template <class T>
class ObserverList : public std::enable_shared_from_this<ObserverList<T>> {
 public:
  using Fn = std::function<void(const T&)>;

  Subscription add(Fn fn) {
    // It has heard nothing sent before now, even what a round in progress still holds.
    auto entry = std::make_shared<Entry>(Entry{++next_id_, std::move(fn), true, sent_});
    entries_.push_back(entry);
    std::weak_ptr<ObserverList> self = this->shared_from_this();
    const auto id = entry->id;
    return Subscription([self, id] {
      if (auto list = self.lock()) list->remove(id);
    });
  }

  void notify(T value) {
    const std::uint64_t number = ++sent_;
    if (delivering_) {
      pending_.push_back({number, std::move(value)});
      return;
    }
    // Keeps this list alive even if an observer destroys the source.
    const auto keep = this->shared_from_this();
    delivering_ = true;
    deliver(value, number);
    while (!pending_.empty()) {
      Pending next = std::move(pending_.front());
      pending_.pop_front();
      deliver(next.value, next.number);
    }
    delivering_ = false;
  }

  void call_one(const Fn& fn, const T& value) const {
    try {
      fn(value);
    } catch (const std::exception& e) {
      log_error(std::string("observer threw: ") + e.what());
    } catch (...) {
      log_error("observer threw a non-standard exception");
    }
  }

  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::uint64_t id;
    Fn fn;
    bool alive;
    std::uint64_t heard;  // number of the last value it was told (or joined after)
  };
  struct Pending {
    std::uint64_t number;
    T value;
  };

  void remove(std::uint64_t id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->alive = false;  // a round in progress skips it
        entries_.erase(it);
        return;
      }
    }
  }

  void deliver(const T& value, std::uint64_t number) {
    // The copy keeps each running function alive while it unsubscribes.
    const auto round = entries_;
    for (const auto& e : round) {
      if (!e->alive || e->heard >= number) continue;
      e->heard = number;
      call_one(e->fn, value);
    }
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  std::deque<Pending> pending_;
  std::uint64_t next_id_ = 0;
  std::uint64_t sent_ = 0;
  bool delivering_ = false;
};

}  // namespace detail

// A stream: observers hear what is pushed after they subscribe.
template <class T>
class Subject {
 public:
  using Fn = std::function<void(const T&)>;

  [[nodiscard]] Subscription subscribe(Fn fn) { return list_->add(std::move(fn)); }
  void push(T value) {
    auto list = list_;
    list->notify(std::move(value));
  }
  std::size_t observer_count() const { return list_->size(); }

 private:
  std::shared_ptr<detail::ObserverList<T>> list_ = std::make_shared<detail::ObserverList<T>>();
};

// A value with observers: a new observer hears the current value at once, then each change.
// Setting an equal value tells nobody.
template <class T>
class ReactiveValue {
 public:
  using Fn = std::function<void(const T&)>;

  ReactiveValue() = default;
  explicit ReactiveValue(T initial) : value_(std::move(initial)) {}

  const T& value() const { return value_; }

  void set(T value) {
    if constexpr (std::equality_comparable<T>) {
      if (value == value_) return;
    }
    value_ = std::move(value);
    auto list = list_;  // the value itself may go with an observer that destroys us
    list->notify(value_);
  }
  ReactiveValue& operator=(T value) {
    set(std::move(value));
    return *this;
  }

  [[nodiscard]] Subscription subscribe(Fn fn) {
    auto list = list_;
    auto sub = list->add(fn);
    list->call_one(fn, T(value_));
    return sub;
  }
  std::size_t observer_count() const { return list_->size(); }

 private:
  T value_{};
  std::shared_ptr<detail::ObserverList<T>> list_ = std::make_shared<detail::ObserverList<T>>();
};

// A stream of a single empty item that then completes. Nothing happens until subscribe():
// that starts the producer, and when the producer fires, the chained steps run in order, once.
// A producer that never fires (a failed read) runs no step.
class OneShot {
 public:
  using Fire = std::function<void()>;
  using Producer = std::function<void(Fire fire)>;

  OneShot() : OneShot([](Fire fire) { fire(); }) {}
  explicit OneShot(Producer producer) : state_(std::make_shared<State>()) { state_->producer = std::move(producer); }

  OneShot& then(std::function<void()> step) {
    state_->steps.push_back(std::move(step));
    return *this;
  }
  void subscribe() {
    if (state_->started) return;
    state_->started = true;
    auto producer = std::move(state_->producer);
    producer([state = state_] {
      if (state->fired) return;
      state->fired = true;
      auto steps = std::move(state->steps);
      for (auto& step : steps) {
        try {
          step();
        } catch (const std::exception& e) {
          log_error(std::string("one-shot step threw: ") + e.what());
          return;
        } catch (...) {
          log_error("one-shot step threw a non-standard exception");
          return;
        }
      }
    });
  }
  bool fired() const { return state_->fired; }

 private:
  struct State {
    Producer producer;
    std::vector<std::function<void()>> steps;
    bool started = false;
    bool fired = false;
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
