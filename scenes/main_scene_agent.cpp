#include "scenes/main_scene_panels.h"

namespace scenes {

void build_agent_panel(engine::GameObject* /*panel*/) {}

}  // namespace scenes
