// Builder of the app's first scene: the persistent connection object with the socket
// client and the lobby's socket handler. Registered by register_all(); main thread only.
#pragma once

namespace engine {
class Scene;
}

namespace scenes {

void build_boot_scene(engine::Scene& scene);  // scenes::kFirstScene

}  // namespace scenes
