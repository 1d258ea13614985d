#include "RegisterScript.h"

#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "LobbyScripts/GenerateDeviceIdClass.h"
#include "LobbyScripts/LoginScript.h"
#include "LobbyScripts/PanelOpeners.h"
#include "LobbyScripts/PanelPost.h"
#include "LobbyScripts/ProfileScript.h"
#include "Shared/GetObjectOfType.h"
#include "engine/log.h"
#include "engine/number_text.h"

void RegisterScript::Awake() {
  Instance = this;
  if (ShowMessageText) ShowMessageText->gameObject()->SetActive(false);
  // The login screen's "New User" button.
  LobbyScripts::SetPanelOpener("NewUser", [] {
    if (auto* s = Instance.get()) s->ShowRegisterUI();
  });
}

void RegisterScript::OnDestroy() { LobbyScripts::ForgetInstance(Instance, this, "NewUser"); }

void RegisterScript::ShowRegisterUI() {
  if (RegisterPanel) RegisterPanel->SetActive(true);
}

void RegisterScript::CloseRegisterUI() {
  if (RegisterPanel) RegisterPanel->SetActive(false);
  // In "Login" the login panel was hidden to make room; bring it back.
  if (auto* login = LoginScript::Instance.get()) login->CloseUI();
}

void RegisterScript::ShowMessage(const std::string& msg) {
  if (!ShowMessageText) return;
  ShowMessageText->set_text(msg);
  ShowMessageText->gameObject()->SetActive(true);
}

void RegisterScript::ValueChangeCheck() {
  if (!EmailId_Txt) return;
  if (!engine::parse_int_tolerant(EmailId_Txt->text())) ShowMessage("Please Enter Number Only");
}

void RegisterScript::ValueLengthCheck() {
  if (!EmailId_Txt) return;
  if (EmailId_Txt->text().size() != 10) ShowMessage("Please Enter Correct Mobile Number Only");
}

void RegisterScript::RegisterBtn() {
  if (!EmailId_Txt || !Password || !ReEnterPassword) return;
  const std::string number = EmailId_Txt->text();
  if (number.empty() || Password->text().empty() || ReEnterPassword->text().empty()) {
    if (number.empty()) ShowMessage("Enter Mobile No");
    if (Password->text().empty()) ShowMessage("Enter Password");
    if (ReEnterPassword->text().empty()) ShowMessage("Enter Confirm Password");
    return;
  }
  if (Password->text() != ReEnterPassword->text()) return;
  if (sending_) return;  // one sign-up at a time: a second press would register twice

  if (ShowMessageText) ShowMessageText->gameObject()->SetActive(false);
  RegisterForm form;
  form.username = number;
  form.email = number;
  form.password = ReEnterPassword->text();
  const auto typed = engine::parse_int_tolerant(number);
  form.phone = phoneNo != 0 ? phoneNo : typed.value_or(0);
  form.refer_id = UserDetail::UserId;
  form.device_id = GenerateDeviceIdClass::GenerateUniqueIdentifier1();
  sent_number_ = number;
  // Marked before the post: an off-line request ends within the call itself.
  sending_ = true;
  if (!LobbyScripts::PanelPost(*this, "Sign-up", RegisterURL, engine::dump_ordered(form),
                               [this](const std::string& json, bool ok) { OnRegisterRequestProcessed(json, ok); })) {
    sending_ = false;
  }
}

void RegisterScript::OnRegisterRequestProcessed(const std::string& json, bool success) {
  sending_ = false;
  if (!success) {
    engine::log_error("Sign-up failed: " + json);
    return;
  }
  const auto reply = Shared::GetObjectOfType<RegisterFormRoot>(json);
  if (!reply) return;
  if (!reply->response.status) {
    engine::log_info("Sign-up refused: " + reply->response.message);
    return;
  }
  // The typed passwords have done their work; they are not kept in the fields.
  if (Password) Password->set_text("");
  if (ReEnterPassword) ReEnterPassword->set_text("");
  if (RegisterPanel) RegisterPanel->SetActive(false);
  if (auto* profile = ProfileScript::Instance.get()) {
    // Bound from the lobby: the number now belongs to the logged-in user's profile.
    UserDetail::MobileNo = sent_number_;
    profile->ShowProfileUI();
  } else if (auto* login = LoginScript::Instance.get()) {
    login->CloseUI();
  }
}
