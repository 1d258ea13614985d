/*
 * AddDiamonds posts one record and OnAddDiamondCompleted receives the outcome, changing neither
 * panel nor balance. Showing the panel sends nothing; the request needs its own call.
 */
#include "DiamondScript.h"

#include "LobbyScripts/GenerateDeviceIdClass.h"
#include "LobbyScripts/PanelPost.h"
#include "engine/log.h"
#include "engine/prefs.h"

// No button name is passed, since Awake registers no panel opener.
void DiamondScript::OnDestroy() { LobbyScripts::ForgetInstance(Instance, this); }

void DiamondScript::AddDiamonds() {
  AddDiamond body;
  body.user_id = engine::Preferences::instance().get_string("EmailId");
  // Without a stored id the request still names its sender, by device.
  if (body.user_id.empty()) body.user_id = GenerateDeviceIdClass::GenerateUniqueIdentifier1();
  LobbyScripts::PanelPost(*this, "Add diamond", AddDiamondURL, engine::dump_general(body),
                          [this](const std::string& json, bool ok) { OnAddDiamondCompleted(json, ok); });
}

void DiamondScript::OnAddDiamondCompleted(const std::string& json, bool success) {
  if (success) engine::log_info(json);
  else engine::log_info("Something went wrong");
}

void DiamondScript::ShowDiamondUI() {
  if (SafePanel) SafePanel->SetActive(true);
}

void DiamondScript::CloseDiamondUI() {
  if (SafePanel) SafePanel->SetActive(false);
}
