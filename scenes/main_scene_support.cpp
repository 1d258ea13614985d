/*
 * Builds the support panel: a heading, a fixed text that points to the login screen's Support
 * button, and two ways to close it, both through the SupportScript on the panel's parent.
 */
#include "LobbyScripts/SupportScript.h"
#include "scenes/main_scene_panels.h"
#include "scenes/scene_kit.h"

namespace scenes {

void build_support_panel(engine::GameObject* panel) {
  auto* s = panel->parent()->AddComponent<SupportScript>();
  s->SupportPanel = panel;
  engine::GameObject* box = scenes::panel(panel, "SupportBox", {0, 0, 1000, 560}, true, "panel");
  text(box, "SupportHeading", "SUPPORT", {0, 220, 900, 70}, 56);
  text(box, "SupportText", "Write to us from the login screen's Support button.", {0, 40, 900, 200}, 36);
  button(box, "CloseSupportBtn", "Close", {0, -200, 260, 80}, [s] { s->CloseSupportUI(); });
  closes_with(panel, [s] { s->CloseSupportUI(); });
}

}  // namespace scenes
