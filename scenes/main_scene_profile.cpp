#include "scenes/main_scene_panels.h"

namespace scenes {

void build_profile_panel(engine::GameObject* /*panel*/) {}

}  // namespace scenes
