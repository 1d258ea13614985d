/*
 * Fills the notice panel with a heading, a fixed "No notices." text and a Close button; its script
 * sits on the holder and is given the panel it has to close.
 */
#include "LobbyScripts/NoticeScript.h"
#include "scenes/main_scene_panels.h"
#include "scenes/scene_kit.h"

namespace scenes {

void build_notice_panel(engine::GameObject* panel) {
  auto* s = panel->parent()->AddComponent<NoticeScript>();
  s->NoticePanel = panel;
  engine::GameObject* box = scenes::panel(panel, "NoticeBox", {0, 0, 1000, 560}, true, "panel");
  text(box, "NoticeHeading", "NOTICE", {0, 220, 900, 70}, 56);
  text(box, "NoticeText", "No notices.", {0, 40, 900, 200}, 36);
  button(box, "CloseNoticeBtn", "Close", {0, -200, 260, 80}, [s] { s->CloseNoticeUI(); });
  closes_with(panel, [s] { s->CloseNoticeUI(); });
}

}  // namespace scenes
