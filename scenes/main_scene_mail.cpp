/*
 * Fills the mail panel with a heading, a fixed "No mail." text and a Close button; the script that
 * closes it sits on the holder, so it is not hidden with the panel.
 */
#include "LobbyScripts/MailScript.h"
#include "scenes/main_scene_panels.h"
#include "scenes/scene_kit.h"

namespace scenes {

void build_mail_panel(engine::GameObject* panel) {
  auto* s = panel->parent()->AddComponent<MailScript>();
  s->MailPanel = panel;
  engine::GameObject* box = scenes::panel(panel, "MailBox", {0, 0, 1000, 560}, true, "panel");
  text(box, "MailHeading", "MAIL", {0, 220, 900, 70}, 56);
  text(box, "MailText", "No mail.", {0, 40, 900, 200}, 36);
  button(box, "CloseMailBtn", "Close", {0, -200, 260, 80}, [s] { s->CloseMailUI(); });
  closes_with(panel, [s] { s->CloseMailUI(); });
}

}  // namespace scenes
