/*
 * Builds the rank panel's widgets and wires them to a RankScript placed on the panel's parent. The
 * script receives its address, its sprite names, the Basement container and a factory for player
 * rows. The Close button and the closes_with hook both end in CloseRankUI. No rows are made while
 * building; they appear when the factory is called with a parent.
 */
#include "LobbyScripts/PanelAddresses.h"
#include "LobbyScripts/RankScript.h"
#include "scenes/main_scene_panels.h"
#include "scenes/scene_kit.h"

namespace scenes {
void build_rank_panel(engine::GameObject* panel) {
  auto* s = panel->parent()->AddComponent<RankScript>();
  s->RankPanel = panel;
  s->RankURL = LobbyScripts::PanelAddresses::RankURL();
  s->BG = "rank_row";
  s->BG1 = "rank_row_gold";
  s->BG2 = "rank_row_silver";
  s->BG3 = "rank_row_bronze";
  s->Crown1 = "crown_gold";
  s->Crown2 = "crown_silver";
  s->Crown3 = "crown_bronze";

  engine::GameObject* box = scenes::panel(panel, "RankBox", {0, 0, 1200, 900}, true, "panel");
  text(box, "RankHeading", "RANK", {0, 390, 1000, 70}, 56);
  button(box, "CloseRankBtn", "Close", {500, 390, 160, 70}, [s] { s->CloseRankUI(); });
  closes_with(panel, [s] { s->CloseRankUI(); });
  s->Basement = scenes::panel(box, "Basement", {0, -40, 1100, 760});
  // Rows stack downwards from the top of the list, in the order they are made.
  s->PlayerPrefab = [](engine::GameObject* parent) {
    // The count is taken before the new row exists, so the first row lands at 330, the second at
    // 240 and the third at 150. The step of 90 leaves 10 between rows that are 80 high.
    const float y = 330.f - 90.f * static_cast<float>(live_children(parent));
    engine::GameObject* row = scenes::panel(parent, "PlayerRow", {0, y, 1060, 80}, true, "rank_row");
    scenes::panel(row, "Badge", {-480, 0, 60, 60});
    image(row, "Crown", "", {-400, 0, 70, 70});
    text(row, "UserName", "", {-60, 0, 520, 70}, 34, engine::TextAnchor::MiddleLeft);
    engine::GameObject* points = scenes::panel(row, "Points", {380, 0, 260, 70});
    text(points, "PointsTxt", "", {0, 0, 260, 70}, 34, engine::TextAnchor::MiddleRight);
    return row;
  };
}

}  // namespace scenes
