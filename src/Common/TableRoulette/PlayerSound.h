// The table roulette's sound player and the scene-singleton base it derives from. Lives in
// the table scene; main thread only.
#pragma once
#include "Scripts/ViewModel/ViewModel.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/log.h"
#include "engine/reactive.h"
#include "engine/weak.h"

template <class T>
class Singlenton : public engine::Component {
 public:
  static T* Instance() { return instance.get(); }
  static bool isInitialized() { return static_cast<bool>(instance); }
  void Awake() override {
    if (instance) {
      engine::log_error("[Singleton] Trying to instantiate a sceond instance of a singleton class.");
      return;
    }
    instance = static_cast<T*>(this);
    OnAwake();
  }
  void OnDestroy() override {
    if (instance.get() == this) instance = nullptr;
    OnDestroyed();
  }

 protected:
  virtual void OnAwake() {}
  virtual void OnDestroyed() {}
  static inline engine::Weak<T> instance;
};

namespace Controllers {

class PlayerSound : public Singlenton<PlayerSound> {
 public:
  ViewModel::GameSound* gameSound = nullptr;
  engine::Weak<engine::AudioSource> _audioSourceFx;
  engine::Weak<engine::AudioSource> _audioSourceMusic;
  bool _isPlayingFx = false;
  void Start() override;

 protected:
  void OnDestroyed() override { subs_.dispose_all(); }

 private:
  engine::SubscriptionSet subs_;
};

}  // namespace Controllers

// Grows its object from nothing to _scaleXYZ after _delay, over _duration.
class ScaleInTween : public engine::Component {
 public:
  float _duration = 0.3f;
  float _delay = 0;
  engine::Vec3 _scaleXYZ{1, 1, 1};
  void Start() override;
};
