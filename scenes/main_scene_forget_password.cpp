#include "scenes/main_scene_panels.h"

namespace scenes {

void build_forget_password_panel(engine::GameObject* /*panel*/) {}

}  // namespace scenes
