#include "scenes/main_scene_panels.h"

namespace scenes {

void build_refer_panel(engine::GameObject* /*panel*/) {}

}  // namespace scenes
