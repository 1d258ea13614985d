// Weak handles to engine-owned things: they read as none once the target is gone,
// so a static `Instance` never dangles. Main thread only.
#pragma once
#include <memory>

namespace engine {

// Owned by the target; handles keep a weak_ptr to it.
using AliveToken = std::shared_ptr<const bool>;
inline AliveToken make_alive_token() { return std::make_shared<const bool>(true); }

template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}
  template <class U>
  Weak(U* target) { reset(target); }
  template <class U>
  Weak(const Weak<U>& other) : token_(other.token_), ptr_(other.ptr_) {}

  template <class U>
  Weak& operator=(U* target) { reset(target); return *this; }
  Weak& operator=(std::nullptr_t) { token_.reset(); ptr_ = nullptr; return *this; }

  T* get() const { return token_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* p) const { return get() == p; }

 private:
  template <class U> friend class Weak;
  template <class U>
  void reset(U* target) {
    ptr_ = target;
    if (target) token_ = target->alive_token(); else token_.reset();
  }
  std::weak_ptr<const bool> token_;
  T* ptr_ = nullptr;
};

}  // namespace engine
