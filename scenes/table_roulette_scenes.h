// Builders of the table roulette's scenes, registered by register_all(); main thread only.
#pragma once

namespace engine {
class Scene;
}

namespace scenes {

void build_table_roulette_scene(engine::Scene& scene);  // "Game"
void build_reward_scene(engine::Scene& scene);          // "Reward", the wheel of fortune

}  // namespace scenes
