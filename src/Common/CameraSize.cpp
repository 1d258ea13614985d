/*
 * Awake sizes the main camera so the whole rink fits, and Start then sizes the camera on this
 * object from the rink's width alone. Where both are the same camera, Start's value replaces
 * Awake's.
 */
#include "Common/CameraSize.h"

#include "Common/Screen.h"

void CameraSize::Awake() {
  auto* r = rink.get();
  Camera* cam = Camera::main();
  if (!r || !cam || Screen::height <= 0) return;
  const WorldBox b = SpriteBounds(*r);
  if (b.size.y <= 0) return;
  const float a = static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
  const float ratio = b.size.x / b.size.y;
  // A 16 x 9 rink on a 4:3 screen gives (1.778 / 1.333) * 9 / 2 = 6, a view 12 high and 16 wide.
  cam->orthographicSize = a >= ratio ? b.size.y / 2 : (ratio / a) * b.size.y / 2;
}

void CameraSize::Start() {
  auto* r = rink.get();
  auto* own = gameObject()->GetComponent<Camera>();
  if (!r || !own || Screen::width <= 0) return;
  const WorldBox b = SpriteBounds(*r);
  own->orthographicSize = b.size.x * static_cast<float>(Screen::height) / static_cast<float>(Screen::width) / 2;
}

WorldBox CameraSize::OrthographicBounds(const Camera& camera) {
  const float aspect = Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 0;
  const float h = 2 * camera.orthographicSize;
  return {camera.gameObject() ? camera.gameObject()->world_position() : engine::Vec3{}, {aspect * h, h, 0}};
}
