/*
 * Builds the invitation panel and ties its share, copy and close buttons to a ReferAndEarnScript
 * on the panel's parent, so the panel must already have a parent when it is passed in. The Close
 * button and the closes_with hook end in the same call.
 */
#include "LobbyScripts/ReferAndEarnScript.h"
#include "scenes/main_scene_panels.h"
#include "scenes/scene_kit.h"

namespace scenes {

void build_refer_panel(engine::GameObject* panel) {
  auto* s = panel->parent()->AddComponent<ReferAndEarnScript>();
  s->ReferAndEarnPanel = panel;

  engine::GameObject* box = scenes::panel(panel, "ReferBox", {0, 0, 1000, 600}, true, "panel");
  text(box, "ReferHeading", "REFER AND EARN", {0, 240, 900, 70}, 56);
  text(box, "ReferText", "Invite your friends to play.", {0, 120, 900, 60}, 36);
  button(box, "ShareWhatsAppBtn", "WhatsApp", {-250, -20, 320, 100}, [s] { s->ShareWhatsAppBtn(); });
  button(box, "SharefacebookBtn", "Facebook", {250, -20, 320, 100}, [s] { s->SharefacebookBtn(); });
  button(box, "CopyTextBtn", "Copy", {0, -160, 320, 90}, [s] { s->CopyTextBtn(); });
  button(box, "CloseReferBtn", "Close", {420, 240, 140, 70}, [s] { s->CloseReferAndEarnUI(); });
  closes_with(panel, [s] { s->CloseReferAndEarnUI(); });
}

}  // namespace scenes
