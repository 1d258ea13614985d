/*
 * Checks the recovery form before posting it: OkBtn reads the four inputs, sends a ForgetForm and
 * leaves the outcome to OnForgetRequestProcessed. The panel stays open whatever the reply, until
 * CloseForgetPasswordUI hides it.
 */
#include "ForgetPasswordScript.h"

#include "LobbyScripts/PanelOpeners.h"
#include "LobbyScripts/PanelPost.h"
#include "Shared/AndroidToastMsg.h"
#include "Shared/GetObjectOfType.h"
#include "engine/log.h"

void ForgetPasswordScript::Awake() {
  Instance = this;
  LobbyScripts::SetPanelOpener("ForgetPasswordBtn", [] {
    if (auto* s = Instance.get()) s->ShowForgetPasswordUI();
  });
}

void ForgetPasswordScript::OnDestroy() { LobbyScripts::ForgetInstance(Instance, this, "ForgetPasswordBtn"); }

void ForgetPasswordScript::ShowForgetPasswordUI() {
  if (ForgetPasswordPanel) ForgetPasswordPanel->SetActive(true);
}

void ForgetPasswordScript::CloseForgetPasswordUI() {
  if (ForgetPasswordPanel) ForgetPasswordPanel->SetActive(false);
}

void ForgetPasswordScript::OkBtn() {
  if (!MobileNo || !Password || !ReEnterPassword || !OTP) return;
  if (MobileNo->text().empty() || OTP->text().empty()) return;
  // A mismatch ends the press without a message, as a missing number or code does. The
  // empty-password test follows this one, so its toast appears only when both password fields are
  // empty.
  if (Password->text() != ReEnterPassword->text()) return;
  // An empty new password would lock the account behind nothing; say so instead.
  if (Password->text().empty()) {
    AndroidToastMsg::ShowAndroidToastMessage("Enter Password");
    return;
  }
  ForgetForm form;
  form.mobile_number = MobileNo->text();
  form.password = Password->text();
  form.otp = OTP->text();
  LobbyScripts::PanelPost(*this, "Password recovery", ForgetPasswordURL, engine::dump_ordered(form),
                          [this](const std::string& json, bool ok) { OnForgetRequestProcessed(json, ok); });
}

void ForgetPasswordScript::OnForgetRequestProcessed(const std::string& json, bool success) {
  // A failed request is only logged; no toast appears.
  if (!success) {
    engine::log_error("Password recovery failed: " + json);
    return;
  }
  const auto reply = Shared::GetObjectOfType<LoginFormRoot>(json);
  if (!reply) return;
  // The reply's status is not consulted, so a refusal and a success are toasted alike and the
  // server's wording tells them apart.
  engine::log_info(reply->response.message);
  if (!reply->response.message.empty()) AndroidToastMsg::ShowAndroidToastMessage(reply->response.message);
}
