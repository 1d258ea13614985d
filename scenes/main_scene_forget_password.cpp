/*
 * Builds the password recovery form: the number, OTP, new password and confirmation inputs are
 * handed to the script on the panel's holder, and the OK and Close buttons call that script.
 */
#include "LobbyScripts/ForgetPasswordScript.h"
#include "LobbyScripts/PanelAddresses.h"
#include "scenes/main_scene_panels.h"
#include "scenes/scene_kit.h"

namespace scenes {

void build_forget_password_panel(engine::GameObject* panel) {
  auto* s = panel->parent()->AddComponent<ForgetPasswordScript>();
  s->ForgetPasswordPanel = panel;
  s->ForgetPasswordURL = LobbyScripts::PanelAddresses::ForgetPasswordURL();

  // The parameter hides the function of the same name, so the call needs the scenes:: qualifier.
  engine::GameObject* box = scenes::panel(panel, "ForgetPasswordBox", {0, 0, 1000, 760}, true, "panel");
  text(box, "ForgetHeading", "FORGOT PASSWORD", {0, 310, 900, 70}, 56);
  s->MobileNo = input(box, "ForgetMobileNo", "Mobile Number", {0, 190, 760, 90},
                      engine::ContentType::IntegerNumber, 10);
  // Takes six characters at most; the password inputs below pass no limit of their own.
  s->OTP = input(box, "ForgetOTP", "OTP", {0, 80, 760, 90}, engine::ContentType::Pin, 6);
  s->Password = input(box, "ForgetPassword", "New Password", {0, -30, 760, 90}, engine::ContentType::Password);
  s->ReEnterPassword =
      input(box, "ForgetReEnterPassword", "Confirm Password", {0, -140, 760, 90}, engine::ContentType::Password);
  button(box, "ForgetOkBtn", "OK", {0, -260, 400, 100}, [s] { s->OkBtn(); });
  button(box, "CloseForgetPasswordBtn", "Close", {420, 310, 140, 70}, [s] { s->CloseForgetPasswordUI(); });
  closes_with(panel, [s] { s->CloseForgetPasswordUI(); });
}

}  // namespace scenes
