/*
 * Builds the withdrawal panel, which tells the player to go through an agent and offers a choice
 * between two balances. Closing goes through a WithDrawScript on the panel's parent, while the
 * choice belongs to a separate RadioSwitch on the box.
 */
#include "LobbyScripts/RadioSwitch.h"
#include "LobbyScripts/WithDrawScript.h"
#include "scenes/main_scene_panels.h"
#include "scenes/scene_kit.h"

namespace scenes {

void build_withdraw_panel(engine::GameObject* panel) {
  auto* s = panel->parent()->AddComponent<WithDrawScript>();
  s->WithDrawPanel = panel;
  engine::GameObject* box = scenes::panel(panel, "WithDrawBox", {0, 0, 1000, 560}, true, "panel");
  text(box, "WithDrawHeading", "WITHDRAW", {0, 220, 900, 70}, 56);
  text(box, "WithDrawText", "Withdrawals go through your agent.", {0, 40, 900, 200}, 36);
  // Which balance the withdrawal is from.
  auto* sw = box->AddComponent<RadioSwitch>();
  // The sprites given to the two images below must agree with these names: VQ Points starts as the
  // chosen balance. The buttons get no click handler here, since the switch receives them as
  // fields.
  sw->onSprite = "radio_on";
  sw->offSprite = "radio_off";
  sw->vqPointsButton = button(box, "vqPointsButton", "VQ Points", {-200, -80, 320, 80});
  sw->vqPointsImage = image(box, "vqPointsImage", "radio_on", {-400, -80, 50, 50});
  sw->multiplayerPointsButton = button(box, "multiplayerPointsButton", "Multiplayer Points", {240, -80, 360, 80});
  sw->multiplayerPointsImage = image(box, "multiplayerPointsImage", "radio_off", {20, -80, 50, 50});
  button(box, "CloseWithDrawBtn", "Close", {0, -200, 260, 80}, [s] { s->CloseWithDrawUI(); });
  closes_with(panel, [s] { s->CloseWithDrawUI(); });
}

}  // namespace scenes
