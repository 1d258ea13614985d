/*
 * Waking registers an opener for "NoticeBtn" that looks up the live instance at each press, so it
 * holds no pointer to a script already destroyed.
 */
#include "NoticeScript.h"

#include "LobbyScripts/PanelOpeners.h"
#include "LobbyScripts/PanelPost.h"

void NoticeScript::Awake() {
  Instance = this;
  LobbyScripts::SetPanelOpener("NoticeBtn", [] {
    if (auto* s = Instance.get()) s->ShowNoticeUI();
  });
}

void NoticeScript::OnDestroy() { LobbyScripts::ForgetInstance(Instance, this, "NoticeBtn"); }

void NoticeScript::ShowNoticeUI() {
  if (NoticePanel) NoticePanel->SetActive(true);
}

void NoticeScript::CloseNoticeUI() {
  if (NoticePanel) NoticePanel->SetActive(false);
}
