/*
 * Checks the three password fields, sends the change and handles its reply. The click handler
 * builds one reply callback and gives it to whichever request wrapper is available. The callback
 * updates the remembered password on status 200, toasts the outcome and empties the fields if the
 * screen still exists.
 */
#include "MyAccountFolder/ChangePasswordScreen.h"

#include "MyAccountFolder/Account_SocketRequest.h"
#include "MyAccountFolder/AccountRecords.h"
#include "Shared/AndroidToastMsg.h"
#include "Shared/BackendNames.h"
#include "Shared/GetObjectOfType.h"
#include "Shared/SocketRequest.h"
#include "engine/credentials.h"
#include "engine/log.h"
#include "engine/weak.h"

void ChangePasswordScreen::Start() { AddListners(); }

void ChangePasswordScreen::AddListners() {
  if (okBtn) okBtn->onClick.connect([this] { OnClickOKButton(); });
}

void ChangePasswordScreen::OnClickOKButton() {
  // A field not set in the scene reads as empty text, so the check below refuses it instead of
  // crashing.
  const auto text = [](const engine::InputField* f) { return f ? f->text() : std::string(); };
  const std::string current = text(passwordInputField);
  const std::string fresh = text(newPasswordInputField);
  const std::string confirm = text(confirmPasswordInputField);
  if (current.empty() || fresh.empty() || confirm.empty()) {
    engine::log_info(kEmptyPassword);
    AndroidToastMsg::ShowAndroidToastMessage(kEmptyPassword);
    return;
  }
  // The comparison is exact and nothing is trimmed: "abc" and "abc " differ, and blanks reach the
  // server as typed.
  if (fresh != confirm) {
    engine::log_info(kMismatch);
    AndroidToastMsg::ShowAndroidToastMessage(kMismatch);
    return;
  }
  const engine::json body{{"user_id", MyAccount::PlayerId()}, {"old_password", current}, {"new_password", fresh}};
  engine::Weak<ChangePasswordScreen> self(this);
  // The new password is captured by value and the screen weakly. The reply may come after the
  // screen is gone, and the remembered login must still be updated then; only the field reset
  // needs the screen.
  auto on_reply = [self, fresh](const std::string& reply) {
    const auto env = Shared::GetObjectOfType<ChangePasswordReply>(reply);
    // An unreadable reply gives no envelope: the fixed text is toasted and the stored password
    // stays as it was.
    const std::string message = env ? env->message : std::string("something went wrong");
    // The remembered login follows the change, or the next start's automatic login fails.
    if (env && env->status == 200) engine::CredentialStore::instance().set("password", fresh);
    engine::log_info(message);
    AndroidToastMsg::ShowAndroidToastMessage(message);
    // Runs after a refusal as well as a success, so the user types all three values again.
    if (auto* s = self.get()) s->ResetUi();
  };
  const char* event = Shared::detail::BackendNames::OnChangePassword;
  // The app-wide wrapper sits on the persistent connection; without it the account
  // screens' own wrapper carries the request the same way.
  if (auto* app_wide = Shared::SocketRequest::intance.get(); app_wide && app_wide->socket) {
    // The callback is moved in just one of the two branches, so it is still whole when the account
    // wrapper is the one used.
    app_wide->SendEvent(event, body, std::move(on_reply));
  } else if (auto* account = Account_SocketRequest::instance.get()) {
    account->SendEvent(event, body, std::move(on_reply));
  } else {
    engine::log_error("OnChangePassword: no socket request wrapper; nothing sent");
    AndroidToastMsg::ShowAndroidDefaltMessage();
  }
}

void ChangePasswordScreen::ResetUi() {
  for (auto* f : {passwordInputField, newPasswordInputField, confirmPasswordInputField})
    if (f) f->set_text("");
}
