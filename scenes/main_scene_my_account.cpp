#include "scenes/main_scene_panels.h"

namespace scenes {

void build_my_account_panel(engine::GameObject* /*panel*/) {}

}  // namespace scenes
