/*
 * Finds the camera to size, and measures a sprite's world box from its rect and its own scale,
 * with zero depth.
 */
#include "Common/Camera.h"

#include "engine/world.h"

Camera* Camera::main() {
  if (auto* obj = engine::world().find("Main Camera"))
    if (auto* cam = obj->GetComponent<Camera>()) return cam;
  // Also reached when the named object exists but carries no Camera.
  return engine::world().find_object_of_type<Camera>();
}

WorldBox SpriteBounds(const engine::GameObject& sprite) {
  const auto& r = sprite.rect();
  return {sprite.world_position(), {r.size.x * r.scale.x, r.size.y * r.scale.y, 0}};
}
