#include "scenes/main_scene_panels.h"

namespace scenes {

void build_safe_panel(engine::GameObject* /*panel*/) {}

}  // namespace scenes
