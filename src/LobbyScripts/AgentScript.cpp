/*
 * The "AgentBtn" opener reaches the panel through the weak Instance, so a press after this object
 * is gone does nothing; an unset panel is skipped too.
 */
#include "AgentScript.h"

#include "LobbyScripts/PanelOpeners.h"
#include "LobbyScripts/PanelPost.h"

void AgentScript::Awake() {
  Instance = this;
  LobbyScripts::SetPanelOpener("AgentBtn", [] {
    if (auto* s = Instance.get()) s->ShowDiamondUI();
  });
}

void AgentScript::OnDestroy() { LobbyScripts::ForgetInstance(Instance, this, "AgentBtn"); }

void AgentScript::ShowDiamondUI() {
  if (SafePanel) SafePanel->SetActive(true);
}

void AgentScript::CloseAgentUI() {
  if (SafePanel) SafePanel->SetActive(false);
}
