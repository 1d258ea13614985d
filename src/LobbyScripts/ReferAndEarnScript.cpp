/*
 * Passes a share text to the platform for the app whose button was pressed. The buttons go through
 * Share, which starts ShareRoutine unless isProcessing is set; the routine clears that flag once
 * isFocus, fed by OnApplicationPause, is true again.
 */
#include "ReferAndEarnScript.h"

#include "LobbyScripts/LobbySettings.h"
#include "LobbyScripts/PanelOpeners.h"
#include "LobbyScripts/PanelPost.h"
#include "engine/log.h"
#include "engine/platform.h"

void ReferAndEarnScript::Awake() {
  Instance = this;
  LobbyScripts::SetPanelOpener("ShareBtn", [] {
    if (auto* s = Instance.get()) s->ShowReferAndEarnUI();
  });
}

void ReferAndEarnScript::OnDestroy() { LobbyScripts::ForgetInstance(Instance, this, "ShareBtn"); }

void ReferAndEarnScript::ShowReferAndEarnUI() {
  if (ReferAndEarnPanel) ReferAndEarnPanel->SetActive(true);
}

void ReferAndEarnScript::CloseReferAndEarnUI() {
  LobbyScripts::ClickSound();
  if (ReferAndEarnPanel) ReferAndEarnPanel->SetActive(false);
}

void ReferAndEarnScript::ShareWhatsAppBtn() { Share("com.whatsapp"); }
void ReferAndEarnScript::SharefacebookBtn() { Share("com.facebook.katana"); }

void ReferAndEarnScript::CopyTextBtn() { engine::platform().set_clipboard("hello"); }

// Joined at each call, so a ShareLink set by the scene is the one sent.
std::string ReferAndEarnScript::ShareText() const {
  return std::string(ShareSubject) + ". Get the Quartz Hop app from the link below. \nCheers\n\n" + ShareLink;
}

void ReferAndEarnScript::Share(const char* package) {
  packageName = package;
  // A press during a running share replaces packageName but starts no second routine.
  if (isProcessing) return;
  isProcessing = true;
  StartCoroutine(ShareRoutine());
}

engine::Routine ReferAndEarnScript::ShareRoutine() {
  engine::log_info("Sharing through " + packageName);
  engine::platform().share({ShareText(), ShareSubject, "text/plain", packageName, "Share your high score"});
  // The share sheet takes the focus on a phone; a platform that keeps it ends the share
  // on the next frame, so a share can never block the buttons for good.
  co_await engine::next_frame();
  // If the app is paused by now, isFocus is false and the wait lasts until it resumes; otherwise
  // the condition already holds.
  co_await engine::wait_until([this] { return isFocus; });
  isProcessing = false;
}
