#include "scenes/main_scene_panels.h"

namespace scenes {

void build_shop_panel(engine::GameObject* /*panel*/) {}

}  // namespace scenes
