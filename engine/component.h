// The base of every behaviour attached to a scene object, with the engine's lifecycle:
// Awake, OnEnable/OnDisable, Start before the first Update, Update, pause, quit, OnDestroy.
// Main thread only.
#pragma once
#include <chrono>
#include <functional>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/weak.h"

namespace engine {

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  GameObject* gameObject() const { return object_; }
  const std::string& name() const;
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  bool isActiveAndEnabled() const;

  // Routines run until they end, are stopped, or this object is destroyed or deactivated.
  RoutineId StartCoroutine(Routine r);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();
  // Runs fn after a delay of game time, unless this component goes first.
  RoutineId Invoke(std::function<void()> fn, Seconds delay);

  AliveToken alive_token() const { return alive_; }
  bool woken() const { return awoken_; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabled_called_ = false;  // OnEnable ran and OnDisable has not
  bool destroyed_ = false;
  AliveToken alive_ = make_alive_token();
};

// Runs a callback with the exception, if any, logged under a label.
bool guarded(const char* what, const std::function<void()>& fn);

}  // namespace engine
