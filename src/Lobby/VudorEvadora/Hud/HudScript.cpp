/*
 * Switches the bound panel on or off; without a live panel nothing happens.
 */
#include "Lobby/VudorEvadora/Hud/HudScript.h"

#include "engine/object.h"

void HudScript::HudActivated() {
  if (auto* panel = HudPanel.get()) panel->SetActive(true);
}

void HudScript::HudDeactivated() {
  if (auto* panel = HudPanel.get()) panel->SetActive(false);
}
