/*
 * Shows and hides the rules panel; opening also puts an assigned scroll view back at its top
 * first.
 */
#include "LobbyScripts/RulesScript.h"

void RulesScript::Awake() { Instance = this; }

void RulesScript::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void RulesScript::ShowRulesUI() {
  if (scrollbar) scrollbar->set_vertical_normalized_position(1);
  if (RulesPanel) RulesPanel->SetActive(true);
}

void RulesScript::CloseRulesUI() {
  if (RulesPanel) RulesPanel->SetActive(false);
}
