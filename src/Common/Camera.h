// An orthographic camera on a scene object, as the camera helpers size it: orthographicSize
// is half the height of the world box it shows. Scene component; main thread.
#pragma once
#include "engine/component.h"
#include "engine/object.h"

class Camera : public engine::Component {
 public:
  float orthographicSize = 5;

  // The camera on the object named "Main Camera", else the first camera of the loaded scenes.
  static Camera* main();
};

// The box a sprite covers in world units: centred on its object, its rect size times scale.
struct WorldBox {
  engine::Vec3 center;
  engine::Vec3 size;
};
WorldBox SpriteBounds(const engine::GameObject& sprite);
