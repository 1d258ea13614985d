/*
 * Takes a login from the typed fields to the lobby scene. LoginBtn checks the input,
 * ForcedLoggedIn builds the request and LoginAPI waits for the reply, then either shows a message
 * or stores the account, switches scene and starts the device claim. Start has to run first, since
 * it composes the address and the device id that the request uses. in_flight_ blocks a second
 * press while a request is out, and blinking_ tells RestartBlink whether a blink must be stopped
 * first.
 */
#include "LobbyScripts/LoginScript.h"

#include <chrono>

#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "LobbyScripts/Constants.h"
#include "LobbyScripts/GenerateDeviceIdClass.h"
#include "LobbyScripts/PanelOpeners.h"
#include "LobbyScripts/ServerNumber.h"
#include "LobbyScripts/onlinechecker.h"
#include "Shared/AndroidToastMsg.h"
#include "Shared/GetObjectOfType.h"
#include "Shared/Points.h"
#include "Shared/RequestFailure.h"
#include "Shared/WebRequest.h"
#include "Shared/WebRequestHandler.h"
#include "engine/credentials.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace {

engine::Preferences& prefs() { return engine::Preferences::instance(); }

// Removes one leading "VQ" only: "VQ123" gives "123", and "123" comes back unchanged.
std::string without_vq(const std::string& id) { return id.rfind("VQ", 0) == 0 ? id.substr(2) : id; }

}  // namespace

void LoginScript::Awake() { Instance = this; }

// Leaves Instance alone if another login screen has taken it over.
void LoginScript::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void LoginScript::Start() {
  engine::platform().set_sleep_timeout(engine::SleepTimeout::NeverSleep);
  LoginURL = LobbyScripts::Constants::MAINURL + "/auth/login";
  device_Id = GenerateDeviceIdClass::GenerateUniqueIdentifier1();
  if (loginMessage) {
    // A logout leaves this flag behind. It is deleted once shown, so the next start has the
    // ordinary line again.
    if (prefs().get_int("ShowLogoutMessage") == 1) {
      loginMessage->set_text("LogOut Successfully");
      prefs().delete_key("ShowLogoutMessage");
      prefs().save();
    } else {
      loginMessage->set_text("Please Now Login");
    }
  }
  RestartBlink();
}

void LoginScript::RestartBlink() {
  // A new blink replaces a running one, so two never fight over the line.
  if (blinking_) StopCoroutine(blink_);
  // Set before the routine starts, because the routine clears it at its end and, without a message
  // line, has nothing to wait for.
  blinking_ = true;
  blink_ = StartCoroutine(LoginMessageBlink());
}

// Four rounds of half a second hidden and half a second shown, about 4 s in all. It ends with the
// line visible, which also repairs a line left hidden by a blink that was stopped midway.
engine::Routine LoginScript::LoginMessageBlink() {
  engine::GameObject* line = loginMessage ? loginMessage->gameObject() : nullptr;
  for (int i = 0; i < 4 && line; ++i) {
    line->SetActive(false);
    co_await engine::wait(engine::Seconds(0.5));
    line->SetActive(true);
    co_await engine::wait(engine::Seconds(0.5));
  }
  blinking_ = false;
}

void LoginScript::ShowLoginUI() {
  // A stored id means someone is logged in, so the panel is hidden in that case and shown
  // otherwise.
  if (LoginPanel) LoginPanel->SetActive(prefs().get_string("email").empty());
}

void LoginScript::ShowLoginPanel() {
  if (LoginPanel) LoginPanel->SetActive(true);
}

void LoginScript::ShowFailure(const std::string& message) {
  if (loginMessage) loginMessage->set_text(message);
  RestartBlink();
  ShowLoginPanel();
}

void LoginScript::LoginBtn() {
  engine::log_info("Login Button");
  if (in_flight_) {
    engine::log_info("Login already in progress");
    return;
  }
  if (!PlayerID || !Password || PlayerID->text().empty() || Password->text().empty()) return;
  ForcedLoggedIn();
}

// Checks only that the fields exist; the tests for empty text and a login in flight are in
// LoginBtn.
void LoginScript::ForcedLoggedIn() {
  if (!PlayerID || !Password) return;
  LoginForm form{"VQ" + PlayerID->text(), Password->text(), device_Id};
  const std::string email = form.email;
  const std::string password = form.password;
  // Raised before the request starts, so a second press finds it set.
  in_flight_ = true;
  StartCoroutine(LoginAPI(LoginURL, engine::dump_ordered(form), email, password, device_Id));
}

// The strings are taken by value because the routine outlives its caller's locals while it waits.
// They also keep what was sent if the fields are edited meanwhile.
engine::Routine LoginScript::LoginAPI(std::string url, std::string json, std::string email,
                                      std::string password, std::string id) {
  engine::log_info("URL " + url);
  auto sent = Shared::WebRequest::PostJson(url, std::move(json));
  const net::HttpResult& reply = co_await sent;
  // Cleared before the outcome is examined, so each exit below leaves the login button usable.
  in_flight_ = false;
  if (!reply.ok() || reply.status >= 400) {
    engine::log_error("Login failed: " +
                      (reply.ok() ? "HTTP " + std::to_string(reply.status) : reply.error_text));
    // An error status whose body says why (a blocked account) is shown in the server's words.
    const auto refused = reply.ok() ? Shared::GetObjectOfType<Dez::Ezezed::WebUtils::LoginStatus>(reply.body)
                                    : std::nullopt;
    ShowFailure(refused && !refused->message.empty() ? refused->message : Shared::RequestFailureText(reply));
    co_return;
  }
  const auto status = Shared::GetObjectOfType<Dez::Ezezed::WebUtils::LoginStatus>(reply.body);
  if (!status) {
    engine::log_error("Login reply unreadable; login panel shown");
    ShowFailure(Shared::kUnreadableReply);
    co_return;
  }
  engine::log_info("Login status " + status->status);
  // A reply with a good HTTP status can still carry a refusal in its body, so the body's own
  // status decides.
  if (status->status != "200") {
    // A refused remembered password would be refused again at every start.
    auto& credentials = engine::CredentialStore::instance();
    // Erased only if it is the password just refused; a mistyped one leaves a different remembered
    // password in place.
    if (credentials.get("password") == password) credentials.erase("password");
    if (loginMessage)
      loginMessage->set_text(status->message.empty() ? "Please Enter Ten Digit LoginID" : status->message);
    RestartBlink();
    if (PlayerID) PlayerID->set_text("");
    if (Password) Password->set_text("");
    ShowLoginPanel();
    co_return;
  }

  // A reply without data becomes an empty row, and its empty id is left to the account check
  // below.
  const Dez::Ezezed::WebUtils::data row = status->data.value_or(Dez::Ezezed::WebUtils::data{});
  engine::log_info("Login account id " + row.id + " user " + row.user_id + " name " + row.username +
                   " device " + row.device + " last in " + row.last_logged_in);
  // Without its account the lobby, the panels and "onEnterLobby" would name nobody.
  const auto account = LobbyScripts::ServerInt32(engine::json(row.id));
  // Zero and negative ids are refused as well, before anything is stored.
  if (!account || *account <= 0) {
    engine::log_error("Login reply without a usable account id; not logged in");
    ShowFailure(Shared::kUnreadableReply);
    co_return;
  }

  if (ErrorMessage) ErrorMessage->gameObject()->SetActive(false);
  // The id that was sent, not whatever the field holds by now.
  prefs().set_string("email", without_vq(email));
  engine::CredentialStore::instance().set("password", password);
  // Reads the "email" entry back, so it must come after the line that sets it.
  OnLoginSuccess();
  // The panels and "onEnterLobby" name the account that logged in.
  UserDetail::UserId = *account;
  UserDetail::ID = row.id;
  if (LoginPanel) LoginPanel->SetActive(false);
  // No earlier figure of this login to keep: a refused balance starts it at 0.
  Shared::StorePoints(Shared::ReadPoints(row.coins, "login reply").value_or(0));

  if (auto* watch = onlinechecker::instant.get()) {
    watch->storedata(email, id);
  } else {
    engine::log_error("No single-device watch in this scene; the login is not watched");
  }
  engine::world().load_scene("MainScene");
  WriteRecoveryFlags();

  // The claim outlives this screen on the watch's persistent object.
  engine::Component* host = onlinechecker::instant.get();
  if (!host) host = Dez::Ezezed::WebUtils::WebRequestHandler::instance.get();
  // Last resort: a routine hosted here ends with this screen, so the reply may go unhandled after
  // the scene switch.
  if (!host) host = this;
  host->StartCoroutine(forcefullylogin(email, id));
}

void LoginScript::WriteRecoveryFlags() {
  auto& p = prefs();
  p.set_string("roulettepaused", "false");
  p.set_string("roulettestarted", "true");
  p.set_string("triplestarted", "true");
  p.set_string("andarstarted", "true");
  p.set_string("funstarted", "true");
  p.set_string("triplepaused", "false");
  p.set_string("andarpaused", "false");
  // A fresh login never resumes an old Fun Target pause: its round reads 0, its marker is gone.
  p.set_string("funtargetround", "false");
  p.delete_key("funpaused");
  // Also saves the "email" entry that LoginAPI set on the same preferences.
  p.save();
}

// The name is the login id without its prefix; HomeScript::Start adds "VQ" for display.
void LoginScript::OnLoginSuccess() { UserDetail::Name = prefs().get_string("email"); }

// The reply is only logged. A failure shows a toast but does not undo the login, which is already
// stored by then.
engine::Routine LoginScript::forcefullylogin(std::string email, std::string newDeviceId) {
  net::FormFields fields;
  fields.emplace_back("email", email);
  fields.emplace_back("newDeviceId", newDeviceId);
  auto sent = Shared::WebRequest::PostForm(LobbyScripts::Constants::MAINURL + "/auth/forcelogin", fields);
  const net::HttpResult& reply = co_await sent;
  if (reply.ok() && reply.status < 400) {
    engine::log_info("Force login response: " + reply.body);
  } else {
    engine::log_error("Force login failed: " +
                      (reply.ok() ? "HTTP " + std::to_string(reply.status) : reply.error_text));
    AndroidToastMsg::ShowAndroidToastMessage("Failed to force login");
  }
}

void LoginScript::ForgetPasswordBtn() { LobbyScripts::OpenPanel("ForgetPasswordBtn", "ForgetPasswordPanel"); }
void LoginScript::LoginScreenBtn() {
  if (LoginPanel) LoginPanel->SetActive(false);
}
void LoginScript::NewUser() {
  if (LoginPanel) LoginPanel->SetActive(false);
}
void LoginScript::CloseUI() { ShowLoginPanel(); }
void LoginScript::closeapp() { engine::platform().request_quit(); }

void LoginScript::OpenWhatsApp() {
  const std::string address = "whatsapp://send?phone=" + phoneNumber;
  engine::log_info("Opening WhatsApp for number: " + phoneNumber);
  if (!engine::platform().open_url(address))
    engine::log_error("Failed to open WhatsApp: nothing opens " + address);
}

void LoginScript::PlayGuestBtn() {
  gameObject()->SetActive(false);
  AndroidToastMsg::ShowAndroidToastMessage("Guest Login");
}

// Goes through LoginBtn rather than straight to the request, so the checks for empty fields and a
// login in flight still apply.
void LoginScript::OnForceLoginConfirmed() {
  if (Pop_uP_Force_Login) Pop_uP_Force_Login->SetActive(false);
  LoginBtn();
}

// With both fields emptied, LoginBtn sends nothing until they are typed again.
void LoginScript::OnForceLoginCancelled() {
  if (Pop_uP_Force_Login) Pop_uP_Force_Login->SetActive(false);
  if (PlayerID) PlayerID->set_text("");
  if (Password) Password->set_text("");
}
