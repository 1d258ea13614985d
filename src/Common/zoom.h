// The zoom button: flips zoomOn; each frame its label shows the state and the camera's zoom
// animator runs exactly while zoom is on. Scene component; main thread.
#pragma once
#include "engine/component.h"
#include "engine/object.h"
#include "engine/weak.h"

class zoom : public engine::Component {
 public:
  bool zoomOn = true;
  engine::Weak<engine::GameObject> CamAnimation;  // carries the camera's zoom animator

  void ClickZoom() { zoomOn = !zoomOn; }
  void Update() override;
};
