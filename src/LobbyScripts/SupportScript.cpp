/*
 * Shows and hides the support panel, and registers an opener under "SupportBtn" that looks up
 * Instance when it runs and does nothing if there is none.
 */
#include "SupportScript.h"

#include "LobbyScripts/PanelOpeners.h"
#include "LobbyScripts/PanelPost.h"

void SupportScript::Awake() {
  Instance = this;
  LobbyScripts::SetPanelOpener("SupportBtn", [] {
    if (auto* s = Instance.get()) s->ShowSupportUI();
  });
}

void SupportScript::OnDestroy() { LobbyScripts::ForgetInstance(Instance, this, "SupportBtn"); }

void SupportScript::ShowSupportUI() {
  if (SupportPanel) SupportPanel->SetActive(true);
}

void SupportScript::CloseSupportUI() {
  if (SupportPanel) SupportPanel->SetActive(false);
}
