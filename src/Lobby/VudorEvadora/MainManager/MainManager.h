// Creates the app's sound manager object from its built-in resource when its scene starts.
// Scene component; main thread.
#pragma once
#include "engine/component.h"
#include "engine/scene.h"
#include "engine/weak.h"

class MainManager : public engine::Component {
 public:
  static inline engine::Weak<MainManager> Instance;
  // The built-in "SoundManager" resource: by default an object with a SoundManager and its
  // three sources (clips, background and countdown on children of their own). The program
  // may replace it with one that carries the app's clips.
  static engine::Prefab SoundManagerResource;

  void Awake() override { Instance = this; }
  void Start() override;
};
