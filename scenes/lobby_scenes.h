// Builders of the lobby's scenes and the stand-in scenes of the games this build does not
// hold. Registered by register_all(); main thread only.
#pragma once
#include <array>
#include <string_view>

namespace engine {
class GameObject;
class Scene;
}

namespace scenes {

void build_login_scene(engine::Scene& scene);  // "Login"
void build_main_scene(engine::Scene& scene);   // "MainScene"
void build_bingo_scene(engine::Scene& scene);  // "Bingo"
void build_joker_bonus_scene(engine::Scene& scene);  // "JokerBonusGameScene"
// The number of a Bingo ticket's cell (tickets 0 to 5, cells 0 to 24 in row order); each
// ticket holds 1 to 25 once, and the test server deals from the same tickets.
int bingo_ticket_number(int ticket, int cell);
void build_fun_target_scene(engine::Scene& scene);  // "Fun Target"
void build_roulette_scene(engine::Scene& scene);  // "New_RouletteGame"
void build_dragon_scene(engine::Scene& scene);  // "DragonScene"
void build_andar_bahar_scene(engine::Scene& scene);  // "AndarBahar 1"
void build_triple_fun_scene(engine::Scene& scene);  // "TripleFun2"

// The games' scene names the lobby loads. "Dorovoz" and "Rirad" are not among them: no
// scene of that name exists.
inline constexpr std::array<std::string_view, 7> kGameScenes = {
    "DragonScene",      "Bingo",     "JokerBonusGameScene", "AndarBahar 1", "TripleFun2",
    "New_RouletteGame", "Fun Target"};

// A stand-in for a game: its name and a way back to "MainScene". Loaded on top of the
// lobby, it makes itself the active scene and unloads the lobby, as a room does once it
// has started.
void build_game_placeholder(engine::Scene& scene);
// The in-game menu (sound and music switches, rules, shop) in a game's canvas.
void add_in_game_menu(engine::GameObject* root);

}  // namespace scenes
