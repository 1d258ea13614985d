#include "scenes/main_scene_panels.h"

namespace scenes {

void build_support_panel(engine::GameObject* /*panel*/) {}

}  // namespace scenes
