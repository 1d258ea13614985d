/*
 * Fills the world's table of scenes, pairing each name with the function that builds it. Scenes
 * with their own builder go in first, and a placeholder then covers the game names still open.
 */
#include "scenes/register_all.h"

#include <string>

#include "engine/world.h"
#include "scenes/boot_scene.h"
#include "scenes/lobby_scenes.h"
#include "scenes/table_roulette_scenes.h"

namespace scenes {

void register_all() {
  auto& w = engine::world();
  w.register_scene(std::string(kFirstScene), build_boot_scene);
  w.register_scene("Login", build_login_scene);
  w.register_scene("MainScene", build_main_scene);
  w.register_scene("Bingo", build_bingo_scene);
  w.register_scene("JokerBonusGameScene", build_joker_bonus_scene);
  w.register_scene("Fun Target", build_fun_target_scene);
  w.register_scene("New_RouletteGame", build_roulette_scene);
  w.register_scene("DragonScene", build_dragon_scene);
  w.register_scene("AndarBahar 1", build_andar_bahar_scene);
  w.register_scene("TripleFun2", build_triple_fun_scene);
  w.register_scene("Game", build_table_roulette_scene);
  w.register_scene("Reward", build_reward_scene);
  // Has to stay after the registrations above: has_scene skips a name that already has a builder,
  // whereas an earlier pass would claim it for the placeholder.
  for (std::string_view name : kGameScenes)
    if (!w.has_scene(name)) w.register_scene(std::string(name), build_game_placeholder);
}

}  // namespace scenes
