#include "scenes/main_scene_panels.h"

namespace scenes {

void build_transfer_lists(engine::GameObject* /*my_account_panel*/) {}

}  // namespace scenes
