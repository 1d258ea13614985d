/*
 * Sends a point transfer and follows it to its end. The OK button checks the fields and the link,
 * marks the transfer as open and sends it; then either OnSendPointsReply handles the answer or
 * Update notices that the request is no longer waiting and reports an unknown outcome. Both paths
 * set isTransationFinished again, which lets the next transfer start. A success also refreshes the
 * balance and the sent list, while an invalid account leads to logout and the login scene.
 */
#include "MyAccountFolder/PointTransferScreen.h"

#include <cctype>
#include <limits>

#include "LobbyScripts/HomeScript.h"
#include "LobbyScripts/LobbySettings.h"
#include "LobbyScripts/onlinechecker.h"
#include "MyAccountFolder/AccountRecords.h"
#include "MyAccountFolder/Account_SocketRequest.h"
#include "MyAccountFolder/TransferablesScreen.h"
#include "Shared/BackendNames.h"
#include "Shared/GetObjectOfType.h"
#include "Shared/Points.h"
#include "Shared/RequestFailure.h"
#include "engine/log.h"
#include "engine/number_text.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace Accountscript {
namespace {

using Names = Shared::detail::BackendNames;

std::string trimmed(const engine::InputField* f) {
  return f ? std::string(engine::detail::trim_ascii(f->text())) : std::string();
}

}  // namespace

void PointTransferScreen::Start() {
  isTransationFinished = true;
  ClearErrorMessage();
  if (okBtn) okBtn->onClick.connect([this] { OnClickOKButton(); });
}

void PointTransferScreen::OnClickOKButton() {
  if (!isTransationFinished) {
    // A transfer whose request gave up waiting (or was dropped) holds the screen no longer.
    if (Waiting() == 0) {
      engine::log_error("OnSendPoints: the last transfer got no reply; its outcome is unknown");
      isTransationFinished = true;
    } else {
      engine::log_info("please wait");
      ShowErrorMessage("Please wait");
      return;
    }
  }
  const std::string amount_text = amountInputField ? amountInputField->text() : std::string();
  const auto amount = engine::parse_int_tolerant(amount_text);
  const double points = Shared::StoredPoints();
  // The int32 limits are tested before the cast further down, so it cannot change the value. The
  // balance compared is the stored one: with 40 points stored, 50 is refused here without asking
  // the server. A negative amount passes this test and is stopped by ValidateNumber, since "-" is
  // not a digit.
  if (!amount || *amount < std::numeric_limits<std::int32_t>::min() ||
      *amount > std::numeric_limits<std::int32_t>::max() || static_cast<double>(*amount) > points) {
    engine::log_info("invalid amount");
    ShowErrorMessage("Invalid amount");
    return;
  }
  // A PIN of blanks is no PIN either.
  if (trimmed(pwdInputField).empty()) {
    engine::log_info("invalid password");
    ShowErrorMessage("invalid password");
    return;
  }
  // The tolerant parse may accept forms that must not be sent, so the raw text is checked again,
  // digit by digit.
  if (!ValidateNumber(amount_text, "account")) return;

  userData body;
  // The field holds the id without its prefix: " 1001 " becomes "VQ1001".
  body.receiverId = "VQ" + trimmed(toAccountInputField);
  body.pin = trimmed(pwdInputField);
  body.points = static_cast<std::int32_t>(*amount);
  body.senderId = MyAccount::PlayerId();
  auto* wrapper = Account_SocketRequest::instance.get();
  if (!wrapper) {
    engine::log_error("OnSendPoints: no account request wrapper in this scene; nothing sent");
    ShowErrorMessage("something went wrong");
    return;
  }
  if (!wrapper->LinkUp()) {
    // An emit now would be lost, and the screen would wait for a reply that cannot come.
    engine::log_error("OnSendPoints: the link to the server is down; nothing sent");
    ShowErrorMessage(Shared::kNoConnection);
    return;
  }
  // Both flags are set before the send, so they cannot overwrite what the reply handler resets. If
  // the wrapper skips the send because it is paused, nothing is waiting, and the next Update
  // reports no answer and frees the screen.
  isTransationFinished = false;
  awaiting_reply_ = true;
  engine::log_info(" Serialized data : " + engine::dump_general(body));
  // The screen may be destroyed before the reply comes; the callback then does nothing.
  engine::Weak<PointTransferScreen> self(this);
  wrapper->SendEvent(Names::OnSendPoints, body, [self](const std::string& text) {
    if (auto* s = self.get()) s->OnSendPointsReply(text);
  });
}

void PointTransferScreen::Update() {
  // An open transfer with no request waiting was given up or dropped. The reply handler clears
  // awaiting_reply_ first, so an answered transfer is not reported here.
  if (!awaiting_reply_ || Waiting() > 0) return;
  awaiting_reply_ = false;
  engine::log_error("OnSendPoints: no reply came; the transfer's outcome is unknown");
  ShowErrorMessage(Shared::kNoAnswer);
  isTransationFinished = true;
}

// Sorts the reply into unreadable, invalid user, or a result to show. Unreadable replies still
// reach the list reload below, because the transfer may have gone through on the server.
void PointTransferScreen::OnSendPointsReply(const std::string& text) {
  awaiting_reply_ = false;
  engine::log_info("OnSend pt RES   " + text);
  const auto reply = Shared::GetObjectOfType<SendPointsReply>(text);
  if (!reply) {
    engine::log_error("OnSendPoints: reply unreadable; the transfer's outcome is unknown");
    ShowErrorMessage(Shared::kUnreadableReply);
  } else {
    // The inner status decides when data is present, and the outer one counts only without it:
    // data.status 200 under an outer 401 does not log the user out.
    const bool invalid_user = (reply->data && reply->data->status == 401) || (!reply->data && reply->status == 401);
    if (invalid_user) {
      OnInvalidUser(reply->message);
      // The login scene is being loaded, so the list reload and balance refresh below are skipped.
      return;
    }
    if (reply->data) {
      if (reply->data->status == 404) engine::log_info("Receiver Not Exist");
      engine::log_info(reply->data->message);
    }
    if (reply->status == 200) {
      UpdateBalane();
      // The fields are emptied on success only; after a refusal they stay so the user can correct
      // them.
      ResetUi();
    }
    // The server's own words, for a refusal as for a success.
    std::string shown = reply->message;
    // The text falls back from the envelope's message to the one in data, then to a fixed line
    // chosen by the outer status, so the message line is never blank.
    if (shown.empty() && reply->data) shown = reply->data->message;
    if (shown.empty()) shown = reply->status == 200 ? "Point Transfer Successfully" : "something went wrong";
    ShowErrorMessage(shown);
  }
  auto* sent = TransferablesScreen::instance.get();
  const bool reloads = sent && sent->isActiveAndEnabled();
  if (sent) sent->callforhistory();
  // The stored balance follows the server through the lobby's refresh, which the sent
  // list's reload ends with; a hidden list does not reload, so the refresh goes here.
  if (!reloads && reply && reply->status == 200)
    if (auto* home = HomeScript::Instance.get()) home->refreshbutton();
  isTransationFinished = true;
}

// Closing does not cancel a transfer under way: the flags stay set, and a reply is still handled
// while the hidden screen exists.
void PointTransferScreen::OnClickBackButton() {
  engine::log_info("Close button clicked");
  ClearErrorMessage();
  if (gameObject()) gameObject()->SetActive(false);
}

void PointTransferScreen::ShowErrorMessage(const std::string& text) {
  if (!errorMessageText) return;
  errorMessageText->set_text(text);
  if (errorMessageText->gameObject()) errorMessageText->gameObject()->SetActive(true);
}

void PointTransferScreen::ClearErrorMessage() {
  if (!errorMessageText) return;
  errorMessageText->set_text("");
  if (errorMessageText->gameObject()) errorMessageText->gameObject()->SetActive(false);
}

// Blanks around the number are allowed, but not inside it: " 12 " passes, while "1 2", "12.0" and
// "+5" are invalid.
bool PointTransferScreen::ValidateNumber(const std::string& sample, const std::string& name) {
  const std::string t(engine::detail::trim_ascii(sample));
  engine::log_info(t);
  std::string problem;
  if (t.empty()) {
    problem = name + " is empty";
  } else {
    for (const char c : t)
      if (!std::isdigit(static_cast<unsigned char>(c))) problem = name + " is invalid";
  }
  if (problem.empty()) return true;
  engine::log_info(problem);
  ShowErrorMessage(problem);
  return false;
}

// Asks the server for the profile and writes its coins into the balance label when the reply
// arrives. A reply without a readable number leaves the old figure standing; the stored points are
// not changed here.
void PointTransferScreen::UpdateBalane() {
  const std::string id = MyAccount::PlayerId();
  engine::log_error("_id   " + id);
  auto* wrapper = Account_SocketRequest::instance.get();
  if (!wrapper) return;
  engine::Weak<PointTransferScreen> self(this);
  wrapper->SendEvent(Names::OnUserProfile, engine::json{{"playerId", id}}, [self](const std::string& text) {
    engine::log_error("OnUserPRofile   " + text);
    auto* s = self.get();
    if (!s) return;
    if (const auto coins = MyAccount::CoinsText(text, "OnUserProfile"); coins && s->mainBalance) {
      s->mainBalance->set_text(*coins);
    }
  });
}

void PointTransferScreen::OnInvalidUser(const std::string& msg) {
  engine::log_info("invalid user");
  if (!msg.empty()) engine::log_info(msg);
  // Logout is sent first, while this scene's wrapper still exists and before the login data is
  // deleted. It waits for no reply, as the scene is about to go.
  if (auto* wrapper = Account_SocketRequest::instance.get()) wrapper->SendEvent(Names::OnLogout);
  // The login screen lives in "Login", not here: the login is cleared and that scene loaded.
  // The watch goes with it, or it would go on checking the account just logged out.
  if (auto* watch = onlinechecker::instant.get()) watch->StopWatching();
  LobbyScripts::DeleteAllPreferences();
  // Saved before the scene changes, so the cleared login is what "Login" and a later start find.
  engine::Preferences::instance().save();
  engine::world().load_scene("Login");
}

// Without a wrapper no reply can be delivered, so 0 is right and lets a stuck transfer be
// released.
std::size_t PointTransferScreen::Waiting() const {
  auto* w = Account_SocketRequest::instance.get();
  return w ? w->Waiting(Names::OnSendPoints) : 0;
}

void PointTransferScreen::ResetUi() {
  for (auto* f : {toAccountInputField, pwdInputField, amountInputField})
    if (f) f->set_text("");
}

}  // namespace Accountscript
