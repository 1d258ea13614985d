/*
 * Shows and hides the withdraw panel; the opener registered under "WithdrawBtn" finds the panel
 * through Instance at call time and does nothing without one.
 */
#include "WithDrawScript.h"

#include "LobbyScripts/PanelOpeners.h"
#include "LobbyScripts/PanelPost.h"

void WithDrawScript::Awake() {
  Instance = this;
  LobbyScripts::SetPanelOpener("WithdrawBtn", [] {
    if (auto* s = Instance.get()) s->ShowWithDrawUI();
  });
}

void WithDrawScript::OnDestroy() { LobbyScripts::ForgetInstance(Instance, this, "WithdrawBtn"); }

void WithDrawScript::ShowWithDrawUI() {
  if (WithDrawPanel) WithDrawPanel->SetActive(true);
}

void WithDrawScript::CloseWithDrawUI() {
  if (WithDrawPanel) WithDrawPanel->SetActive(false);
}
