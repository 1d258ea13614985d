/*
 * Builds the safe panel, where chips are deposited or taken out, around a SafeScript on the
 * panel's parent. Both directions share one amount field and one OK button, so the script must
 * remember which direction was picked last.
 */
#include "LobbyScripts/PanelAddresses.h"
#include "LobbyScripts/SafeScript.h"
#include "scenes/main_scene_panels.h"
#include "scenes/scene_kit.h"

namespace scenes {

void build_safe_panel(engine::GameObject* panel) {
  auto* s = panel->parent()->AddComponent<SafeScript>();
  s->SafePanel = panel;
  s->SafeURL = LobbyScripts::PanelAddresses::SafeURL();

  engine::GameObject* box = scenes::panel(panel, "SafeBox", {0, 0, 1200, 800}, true, "panel");
  text(box, "SafeHeading", "SAFE", {0, 330, 1000, 70}, 56);
  button(box, "CloseSafeBtn", "Close", {500, 330, 160, 70}, [s] { s->CloseSafeUI(); });
  closes_with(panel, [s] { s->CloseSafeUI(); });
  text(box, "CurrentLabel", "Chips", {-350, 200, 300, 60}, 36);
  s->Currentchip = text(box, "Currentchip", "0", {-350, 130, 300, 70}, 44);
  text(box, "SafeLabel", "Safe", {350, 200, 300, 60}, 36);
  s->Safechip = text(box, "Safechip", "0", {350, 130, 300, 70}, 44);
  s->Arrow = image(box, "Arrow", "safe_arrow", {0, 140, 160, 80})->gameObject();
  // Deposit starts highlighted and Take Out does not. The highlights are made before their buttons
  // and are slightly larger, 360 by 100 against 340 by 90, which leaves a rim around the button.
  s->DepositBG = scenes::panel(box, "DepositBG", {-200, 10, 360, 100}, true, "tab_on");
  s->TakeoutBG = scenes::panel(box, "TakeoutBG", {200, 10, 360, 100}, false, "tab_on");
  button(box, "DepositeBtn", "Deposit", {-200, 10, 340, 90}, [s] { s->DepositeBtn(); });
  button(box, "TakeBtn", "Take Out", {200, 10, 340, 90}, [s] { s->TakeBtn(); });
  // With at most nine digits the largest entry is 999999999, which fits a 32-bit integer.
  s->depositechip = input(box, "depositechip", "Amount", {0, -120, 600, 90}, engine::ContentType::IntegerNumber, 9);
  button(box, "SafeResetBtn", "Reset", {-160, -250, 260, 90}, [s] { s->ResetBtn(); });
  button(box, "SafeYesBtn", "OK", {160, -250, 260, 90}, [s] { s->YesBtn(); });
}

}  // namespace scenes
