#include "scenes/main_scene_panels.h"

namespace scenes {

void build_diamond_panel(engine::GameObject* /*panel*/) {}

}  // namespace scenes
