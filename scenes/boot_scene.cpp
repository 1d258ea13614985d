#include "scenes/boot_scene.h"

#include "LobbyScripts/LobbyServerRequest.h"
#include "Shared/SocketIOComponent.h"
#include "Shared/SocketRequest.h"
#include "engine/scene.h"

namespace scenes {

// The socket component goes first: the lobby handler takes its client when it wakes.
// The component keeps the object across loads and moves on to "Login" after 1 s.
void build_boot_scene(engine::Scene& scene) {
  engine::GameObject* connection = scene.create(SocketIOComponent::kObjectName);
  connection->AddComponent<SocketIOComponent>();
  connection->AddComponent<LobbyServerRequest>();
  // The app-wide request wrapper lives as long as the link (the password change sends through it).
  connection->AddComponent<Shared::SocketRequest>();
}

}  // namespace scenes
