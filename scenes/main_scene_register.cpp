/*
 * Builds the sign-up form and hands its input fields, message line, address and phone number to a
 * RegisterScript on the panel's parent. The field events and buttons then call that script's
 * methods, while this code does no checking of its own.
 */
#include "LobbyScripts/PanelAddresses.h"
#include "LobbyScripts/RegisterScript.h"
#include "Shared/AppSettings.h"
#include "scenes/main_scene_panels.h"
#include "scenes/scene_kit.h"

namespace scenes {

void build_register_panel(engine::GameObject* panel) {
  auto* s = panel->parent()->AddComponent<RegisterScript>();
  s->RegisterPanel = panel;
  s->RegisterURL = LobbyScripts::PanelAddresses::RegisterURL();
  s->phoneNo = Shared::AppSettings::Get().sign_up_phone;

  engine::GameObject* box = scenes::panel(panel, "RegisterBox", {0, 0, 1000, 820}, true, "panel");
  text(box, "RegisterHeading", "REGISTER", {0, 340, 900, 70}, 56);
  // EmailId_Txt holds the mobile number despite its name, and the 10 matches the ten digits its
  // hint asks for.
  s->EmailId_Txt = input(box, "RegisterMobileNo", "Mobile Number (10 digits)", {0, 220, 760, 90},
                         engine::ContentType::IntegerNumber, 10);
  // ValueChangeCheck follows edits to the number and ValueLengthCheck runs when editing ends. Both
  // handlers drop the text they are given, so the script has to read the field itself.
  s->EmailId_Txt->onValueChanged.AddListener([s](const std::string&) { s->ValueChangeCheck(); });
  s->EmailId_Txt->onEndEdit.AddListener([s](const std::string&) { s->ValueLengthCheck(); });
  s->Password = input(box, "RegisterPassword", "Password", {0, 110, 760, 90}, engine::ContentType::Password);
  s->ReEnterPassword =
      input(box, "RegisterReEnterPassword", "Confirm Password", {0, 0, 760, 90}, engine::ContentType::Password);
  s->OTP = input(box, "RegisterOTP", "OTP", {-130, -110, 500, 90}, engine::ContentType::Pin, 6);
  button(box, "OTPVerifyBtn", "Verify", {280, -110, 220, 90}, [s] { s->OTPVerifyBtn(); });
  button(box, "RegisterBtn", "REGISTER", {0, -230, 400, 100}, [s] { s->RegisterBtn(); });
  s->ShowMessageText = text(box, "RegisterMessage", "", {0, -320, 900, 50}, 30);
  button(box, "CloseRegisterBtn", "Close", {420, 340, 140, 70}, [s] { s->CloseRegisterUI(); });
  closes_with(panel, [s] { s->CloseRegisterUI(); });
}

}  // namespace scenes
