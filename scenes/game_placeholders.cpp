// Stand-in scenes for the games this build does not hold.
#include <string>

#include "LobbyScripts/PlayingScript.h"
#include "LobbyScripts/RulesScript.h"
#include "Shared/WebRequestHandler.h"
#include "engine/console.h"
#include "engine/world.h"
#include "scenes/lobby_scenes.h"
#include "scenes/main_scene_panels.h"
#include "scenes/scene_kit.h"

namespace scenes {
namespace {

// Takes over from the lobby when loaded on top of it.
class GamePlaceholder : public engine::Component {
 public:
  // Set by the builder straight after the component is added, and needed by Start.
  std::string scene_name;
  void Start() override {
    auto& w = engine::world();
    // The name test keeps a scene called MainScene from unloading itself; without a loaded lobby
    // there is nothing to take over.
    if (w.is_loaded("MainScene") && scene_name != "MainScene") {
      // Activated before the lobby is unloaded, so the active scene is not the one being removed.
      w.set_active_scene(scene_name);
      w.unload_scene("MainScene");
    }
  }
};

}  // namespace

// Works for any game name: the scene's own name becomes both the title and the name the takeover
// component activates.
void build_game_placeholder(engine::Scene& scene) {
  engine::GameObject* root = canvas(scene);
  root->AddComponent<GamePlaceholder>()->scene_name = scene.name();
  image(root, "Background", "game_background", {0, 0, 1920, 1080});
  text(root, "GameName", scene.name(), {0, 160, 1400, 160}, 96);
  text(root, "Notice", "This game is not part of this build.", {0, 0, 1400, 80}, 40);
  button(root, "BackToLobby", "Back to Lobby", {0, -200, 480, 110},
         [] { engine::world().load_scene("MainScene"); });
  add_in_game_menu(root);
}

// Adds the menu button, its drop-down, the bells, the rules and the shop under the given root. The
// callbacks hold the menu script by raw pointer, which relies on it living on that same root,
// above the buttons that call it.
void add_in_game_menu(engine::GameObject* root) {
  auto* menu = root->AddComponent<PlayingScript>();
  engine::Button* menu_btn = button(root, "MenuBtn", "Menu", {860, 480, 160, 80}, [menu] { menu->LobbyBtn(); });
  // Dropped below the menu button, clear of the Exit beneath it.
  engine::GameObject* menu_panel = panel(root, "MenuPanel", {700, 40, 420, 480}, false, "panel");
  auto* dropdown = menu_panel->AddComponent<engine::Modal>();
  // Clicks outside still get through, so the menu button can close the panel it opened.
  dropdown->set_blocks_outside(false);
  dropdown->set_close([menu] { menu->LobbyBtn(); });  // the menu button's toggle
  menu->LobbyPanel = menu_panel;
  button(menu_panel, "SoundBtn", "Sound", {0, 150, 320, 80}, [menu] { menu->SFXButtons(true); });
  menu->SoundImg = image(menu_panel, "SoundImg", menu->SoundOFF, {-190, 150, 60, 60});
  button(menu_panel, "MusicBtn", "Music", {0, 50, 320, 80}, [menu] { menu->MusicButtons(true); });
  menu->MusicImg = image(menu_panel, "MusicImg", menu->MusicON, {-190, 50, 60, 60});
  // The icons' state in words, for the console.
  for (engine::Image* icon : {menu->SoundImg, menu->MusicImg}) {
    // The state is read from the icon's current sprite, so the words follow the picture. An
    // unrecognised sprite reads as sound off but music on, matching the pictures set at creation.
    icon->gameObject()->AddComponent<engine::ConsoleLine>()->describe = [menu, icon] {
      if (icon == menu->SoundImg) return std::string(icon->sprite() == menu->SoundON ? "Sound on" : "Sound off");
      return std::string(icon->sprite() == menu->MusicOFF ? "Music off" : "Music on");
    };
  }
  button(menu_panel, "RulesBtn", "Rules", {0, -50, 320, 80}, [menu] { menu->RulesBtn(); });
  button(menu_panel, "ShopBtn", "Shop", {0, -150, 320, 80}, [menu] { menu->ShopBtn(); });
  menu->BellAnimation = {"bell_0", "bell_1", "bell_2", "bell_3"};
  menu->LeftBellImag = image(root, "LeftBellImag", "bell_0", {-860, 480, 80, 80});
  menu->RightBellImag = image(root, "RightBellImag", "bell_0", {-760, 480, 80, 80});

  engine::GameObject* rules_holder = panel(root, "RulesHolder", {0, 0, 1920, 1080});
  // The script sits on the holder, which stays active, while the panel inside starts hidden;
  // hiding the panel therefore does not switch off its own controller.
  auto* rules = rules_holder->AddComponent<RulesScript>();
  engine::GameObject* rules_panel = panel(rules_holder, "RulesPanel", {0, 0, 1200, 800}, false, "panel");
  rules->RulesPanel = rules_panel;
  engine::GameObject* view = panel(rules_panel, "RulesView", {0, 40, 1100, 600});
  rules->scrollbar = view->AddComponent<engine::ScrollRect>();
  // The content is 1200 tall in a view of 600, which leaves 600 to scroll.
  engine::GameObject* content = panel(view, "Content", {0, 0, 1100, 1200});
  rules->scrollbar->set_content(content);
  text(content, "RulesText", "The server runs every round; bets close when the timer ends.",
       {0, 0, 1000, 1100}, 32, engine::TextAnchor::UpperLeft);
  button(rules_panel, "CloseRulesBtn", "Close", {0, -340, 300, 80}, [rules] { rules->CloseRulesUI(); });
  // Closing by this route runs the same function as the Close button, so both leave the same
  // state.
  closes_with(rules_panel, [rules] { rules->CloseRulesUI(); });

  // The menu's Shop opens this scene's own copy of the lobby's shop, whose purchase goes
  // out through the HTTP layer's handler.
  root->create_child("WebRequestHandler")->AddComponent<Dez::Ezezed::WebUtils::WebRequestHandler>();
  // The builder is given the holder's first child, the panel itself, not the holder around it.
  build_shop_panel(panel_holder(root, "ShopPanel")->child(0));
}

}  // namespace scenes
