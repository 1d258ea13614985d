/*
 * Fills the agent panel with a fixed heading, a fixed message and a Close button, and puts the
 * script that closes it on the panel's holder, outside the object being hidden.
 */
#include "LobbyScripts/AgentScript.h"
#include "scenes/main_scene_panels.h"
#include "scenes/scene_kit.h"

namespace scenes {

void build_agent_panel(engine::GameObject* panel) {
  auto* s = panel->parent()->AddComponent<AgentScript>();
  s->SafePanel = panel;
  engine::GameObject* box = scenes::panel(panel, "AgentBox", {0, 0, 1000, 560}, true, "panel");
  text(box, "AgentHeading", "AGENT", {0, 220, 900, 70}, 56);
  text(box, "AgentText", "Ask your agent for points.", {0, 40, 900, 200}, 36);
  button(box, "CloseAgentBtn", "Close", {0, -200, 260, 80}, [s] { s->CloseAgentUI(); });
  closes_with(panel, [s] { s->CloseAgentUI(); });
}

}  // namespace scenes
