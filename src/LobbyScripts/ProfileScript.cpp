/*
 * Shows the UserDetail values in the profile panel and sends avatar and name changes to one
 * address. Both changes take the same path: a form is filled, PanelPost carries it, and the
 * matching handler updates UserDetail only after a reply whose status is true. UserDetail is the
 * state shared with other screens, so it is written before the home screen is called. Nothing is
 * changed ahead of the reply, so a failed request needs no undoing.
 */
#include "ProfileScript.h"

#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "LobbyScripts/HomeScript.h"
#include "LobbyScripts/PanelOpeners.h"
#include "LobbyScripts/PanelPost.h"
#include "LobbyScripts/RegisterScript.h"
#include "LobbyScripts/ServerNumber.h"
#include "Shared/AndroidToastMsg.h"
#include "Shared/GetObjectOfType.h"
#include "engine/log.h"

void ProfileScript::Awake() {
  Instance = this;
  LobbyScripts::SetPanelOpener("ProfileBtn", [] {
    if (auto* s = Instance.get()) s->ShowProfileUI();
  });
}

void ProfileScript::OnDestroy() { LobbyScripts::ForgetInstance(Instance, this, "ProfileBtn"); }

// An id outside the list shows picture 0: with 5 sprites, ids 0 to 4 are used as they are, while
// -1 and 5 are logged and replaced. UserDetail::ProfileId itself is not corrected.
void ProfileScript::ShowAvatar(std::int32_t id) {
  if (!Profile || ProfileSprite.empty()) return;
  if (id < 0 || static_cast<std::size_t>(id) >= ProfileSprite.size()) {
    engine::log_error("Avatar " + std::to_string(id) + " is not one of the " + std::to_string(ProfileSprite.size()) +
                      " pictures; the first is shown");
    id = 0;
  }
  Profile->set_sprite(ProfileSprite[static_cast<std::size_t>(id)]);
}

// Reads UserDetail anew at each opening and sends no request; the fields are filled before the
// panel is made visible.
void ProfileScript::ShowProfileUI() {
  if (PhoneTxt) PhoneTxt->set_text(UserDetail::MobileNo);
  if (CapitalTxt) CapitalTxt->set_text(std::to_string(UserDetail::Balance));
  if (NameTxt) NameTxt->set_text(UserDetail::Name);
  if (IDTxt) IDTxt->set_text(UserDetail::ID);
  engine::log_info("Mobile NUmber............ " + UserDetail::MobileNo);
  // Binding a number is offered until the account has one.
  if (BondObj) BondObj->SetActive(UserDetail::MobileNo.empty());
  ShowAvatar(UserDetail::ProfileId);
  if (ProfilePanel) ProfilePanel->SetActive(true);
}

void ProfileScript::CloseProfileUI() {
  if (ProfilePanel) ProfilePanel->SetActive(false);
}

// A successful sign-up stores the number and calls ShowProfileUI, which then hides the bind
// button.
void ProfileScript::BondBtn() {
  if (auto* r = RegisterScript::Instance.get()) r->ShowRegisterUI();
}

void ProfileScript::AvtarBtn() {
  if (AvtarPanel) AvtarPanel->SetActive(true);
}
void ProfileScript::CloseAvtarUI() {
  if (AvtarPanel) AvtarPanel->SetActive(false);
}
void ProfileScript::NameChangeBtn() {
  if (ChangeNamePanel) ChangeNamePanel->SetActive(true);
}
void ProfileScript::NameChangecloseUI() {
  if (ChangeNamePanel) ChangeNamePanel->SetActive(false);
}

// The picture does not change here but in OnAvtarRequestProcessed. The form's name stays empty and
// the reply's name is not read, so an avatar change leaves UserDetail::Name alone.
void ProfileScript::SelectAvtar(int ind) {
  if (ind < 0 || static_cast<std::size_t>(ind) >= ProfileSprite.size()) {
    engine::log_error("Avatar button " + std::to_string(ind) + " has no picture; nothing sent");
    return;
  }
  ProfileUpdateForm form;
  form.user_id = std::to_string(UserDetail::UserId);
  form.language = "en";
  form.profile_id = ind;
  LobbyScripts::PanelPost(*this, "Avatar change", ProfileUrl, engine::dump_ordered(form),
                          [this](const std::string& json, bool ok) { OnAvtarRequestProcessed(json, ok); });
}

void ProfileScript::OnAvtarRequestProcessed(const std::string& json, bool success) {
  engine::log_info("Profile Response " + json);
  // The user has already been told of a failed request by PanelPost or the handler, so this exit
  // is silent.
  if (!success) return;
  const auto reply = Shared::GetObjectOfType<ProfileUpdateResponce>(json);
  if (!reply) return;
  // A refusal shows the server's own message and leaves the avatar panel open for another choice.
  if (!reply->response.status) {
    AndroidToastMsg::ShowAndroidToastMessage(reply->response.message);
    return;
  }
  // Unlike ShowAvatar, a bad id is not replaced by the first picture here: the handler returns
  // before UserDetail is written, and the current avatar is kept.
  const auto id = LobbyScripts::ServerIndex(reply->response.data.profile_id, ProfileSprite.size());
  if (!id) {
    engine::log_error("Profile reply names no avatar of the " + std::to_string(ProfileSprite.size()) +
                      " pictures; the avatar stays");
    return;
  }
  UserDetail::ProfileId = static_cast<std::int32_t>(*id);
  ShowAvatar(UserDetail::ProfileId);
  if (auto* home = HomeScript::Instance.get()) home->ShowHomeUI();
  CloseAvtarUI();
}

// An empty field sends nothing and shows no message.
void ProfileScript::ChangeName() {
  if (!nameChange || nameChange->text().empty()) return;
  ProfileUpdateForm form;
  form.user_id = std::to_string(UserDetail::UserId);
  form.name = nameChange->text();
  form.language = "en";
  form.profile_id = 0;
  LobbyScripts::PanelPost(*this, "Name change", ProfileUrl, engine::dump_ordered(form),
                          [this](const std::string& json, bool ok) { OnNameRequestProcessed(json, ok); });
}

void ProfileScript::OnNameRequestProcessed(const std::string& json, bool success) {
  engine::log_info("JSON.. " + json);
  if (!success) return;
  const auto reply = Shared::GetObjectOfType<ProfileUpdateResponce>(json);
  if (!reply) return;
  if (!reply->response.status) {
    AndroidToastMsg::ShowAndroidToastMessage(reply->response.message);
    return;
  }
  // The name comes from the reply, not from the input field, so the panel shows what the server
  // answered even if the field was edited meanwhile.
  UserDetail::Name = reply->response.data.name;
  if (NameTxt) NameTxt->set_text(UserDetail::Name);
  if (auto* home = HomeScript::Instance.get()) home->ShowHomeUI();
  NameChangecloseUI();
}
