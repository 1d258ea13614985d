/*
 * Registers an opener under "MailBtn" that looks Instance up at each call, so a press after the
 * screen is destroyed does nothing.
 */
#include "MailScript.h"

#include "LobbyScripts/PanelOpeners.h"
#include "LobbyScripts/PanelPost.h"

void MailScript::Awake() {
  Instance = this;
  LobbyScripts::SetPanelOpener("MailBtn", [] {
    if (auto* s = Instance.get()) s->ShowMailUI();
  });
}

void MailScript::OnDestroy() { LobbyScripts::ForgetInstance(Instance, this, "MailBtn"); }

void MailScript::ShowMailUI() {
  if (MailPanel) MailPanel->SetActive(true);
}

void MailScript::CloseMailUI() {
  if (MailPanel) MailPanel->SetActive(false);
}
