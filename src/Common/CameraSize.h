// Fits the main camera to the rink sprite so the whole table shows on any screen shape, and
// sizes its own camera to the rink's width. Scene component; main thread.
#pragma once
#include "Common/Camera.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/weak.h"

class CameraSize : public engine::Component {
 public:
  engine::Weak<engine::GameObject> rink;  // the sprite whose bounds must show

  void Awake() override;
  void Start() override;
  // The box an orthographic camera sees: centred on it, screen-shaped, 2 x size high.
  static WorldBox OrthographicBounds(const Camera& camera);
};
