/*
 * Runs the lobby screen around one stored points figure. Start shows that figure at once and then
 * posts for a fresh one; BalanceRefresh replaces both the text and the stored value when a usable
 * reply arrives, and ShowHomeUI later reads the stored value back. Game buttons go through
 * LoadGame, panel buttons through the openers that panels register by key. Leaving has three
 * paths: Logout clears the login and returns to the login scene, while pause and quit only post to
 * the server and keep the stored login.
 */
#include "LobbyScripts/HomeScript.h"

#include <chrono>
#include <cmath>
#include <system_error>

#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "LobbyScripts/Constants.h"
#include "LobbyScripts/LobbySettings.h"
#include "LobbyScripts/PanelOpeners.h"
#include "LobbyScripts/SettingScript.h"
#include "LobbyScripts/onlinechecker.h"
#include "Shared/GetObjectOfType.h"
#include "Shared/Points.h"
#include "Shared/WebRequest.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "net/http_client.h"

namespace {

engine::Preferences& prefs() { return engine::Preferences::instance(); }

// The balance reply: {status, message, data {balance}}; only data.balance is read.
struct balancechecker {
  engine::json balance;
  ENGINE_RECORD(balancechecker, balance)
};
// data is optional so that BalanceRefresh can tell a reply without it from one that carries a
// balance, and stop there.
struct Balanceupdate {
  engine::json status;
  std::string message;
  std::optional<balancechecker> data;
  ENGINE_RECORD(Balanceupdate, status, message, data)
};

}  // namespace

std::string HomeScript::FormatPoints(double points) { return Shared::PointsText(points); }

void HomeScript::Awake() { Instance = this; }

// Another HomeScript may have set Instance in its own Awake before this one is destroyed, so only
// the current holder clears it.
void HomeScript::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void HomeScript::Start() {
  engine::platform().set_sleep_timeout(engine::SleepTimeout::NeverSleep);
  // Composed before refreshbutton() below, because BalanceRefresh posts to this member.
  url = LobbyScripts::Constants::MAINURL + "/user/onbalance";
  const double points = Shared::StoredPoints();
  if (Balance) Balance->set_text(FormatPoints(points));
  if (NameTxt) NameTxt->set_text("VQ" + UserDetail::Name);
  if (IDTxt) IDTxt->set_text("id:" + UserDetail::ID);
  engine::log_info("balance at back end " + FormatPoints(points));
  refreshbutton();
  for (auto* b : games)
    if (b) b->set_interactable(true);
  // The flag is 1 once the lobby has been shown in this run, so coming back from a game leaves the
  // animation off. OnApplicationQuit deletes it for the next run.
  if (prefs().get_int("AnimationPlayedThisSession") == 1) {
    if (blinkAnimator) blinkAnimator->set_enabled(false);
  } else {
    if (blinkAnimator) blinkAnimator->set_enabled(true);
    prefs().set_int("AnimationPlayedThisSession", 1);
    prefs().save();
  }
}

void HomeScript::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) engine::platform().request_quit();
}

void HomeScript::ShowHomeUI() {
  if (Balance) Balance->set_text(FormatPoints(Shared::StoredPoints()));
  std::string name = UserDetail::Name;
  // rfind with position 0 matches only at the start: "VQ123" becomes "123", while "123" and "12VQ"
  // stay as they are.
  if (name.rfind("VQ", 0) == 0) name.erase(0, 2);
  if (NameTxt) NameTxt->set_text(name);
  if (IDTxt) IDTxt->set_text("id:" + UserDetail::ID);
  if (HomePanel) HomePanel->SetActive(true);
}

void HomeScript::refreshbutton() { StartCoroutine(BalanceRefresh()); }

// Posts the login id, waits for the reply and passes it through three checks: transport and HTTP
// status, a data part, a readable figure. A failure at one of them returns before the text or the
// stored points change.
engine::Routine HomeScript::BalanceRefresh() {
  net::FormFields fields;
  // LoginScript stores the id without its prefix, so "123" has to go out as "VQ123".
  fields.emplace_back("email", "VQ" + prefs().get_string("email"));
  auto sent = Shared::WebRequest::PostForm(url, fields);
  const net::HttpResult& reply = co_await sent;
  if (!reply.ok() || reply.status >= 400) co_return;
  const auto update = Shared::GetObjectOfType<Balanceupdate>(reply.body);
  if (!update || !update->data) {
    engine::log_error("balance reply without data; balance unchanged");
    co_return;
  }
  // A refused figure (negative, no number, beyond the range kept) leaves the last good one.
  const auto balance = Shared::ReadPoints(update->data->balance, "balance reply");
  if (!balance) {
    engine::log_error("balance reply: no figure in data.balance; balance unchanged");
    co_return;
  }
  // Text and stored value change together, so ShowHomeUI later shows the same figure.
  if (Balance) Balance->set_text(FormatPoints(*balance));
  Shared::StorePoints(*balance);
}

void HomeScript::Logout() {
  // When the single-device watch exists, the whole logout is left to it; the steps below are the
  // fallback.
  if (auto* watch = onlinechecker::instant.get()) {
    watch->Logout();
    return;
  }
  engine::log_error("Logout: no single-device watch; logging out without it");
  LobbyScripts::DeleteAllPreferences();
  // Set after the deletion, which would otherwise wipe it. LoginScript::Start reads it to show the
  // logout message once.
  prefs().set_int("ShowLogoutMessage", 1);
  prefs().save();
  engine::world().load_scene("Login");
}

// Checks for the scene before touching the button, so a missing scene leaves the button usable. A
// button of -1 means there is none to lock; on_top keeps the lobby loaded beneath the game.
void HomeScript::LoadGame(std::string_view scene, bool on_top, int button) {
  if (!engine::world().has_scene(scene)) {
    engine::log_error("Scene " + std::string(scene) + " is not in this build; the lobby stays");
    return;
  }
  // A slot that is absent or null only skips the lock: with four entries in games, button 5 still
  // loads its scene. Start makes the buttons pressable again.
  if (button >= 0 && static_cast<std::size_t>(button) < games.size() && games[button]) {
    games[button]->set_interactable(false);
  }
  engine::world().load_scene(scene, on_top ? engine::LoadMode::Additive : engine::LoadMode::Single);
}

void HomeScript::DragonBtn() { LoadGame("DragonScene", false, -1); }
void HomeScript::Bingo() { LoadGame("Bingo", false, -1); }
void HomeScript::JokerBonus() { LoadGame("JokerBonusGameScene", false, -1); }
void HomeScript::AndarBahar() { LoadGame("AndarBahar 1", false, 2); }
void HomeScript::Dorovoz() { LoadGame("Dorovoz", false, -1); }
void HomeScript::TriplefunBtn() { LoadGame("TripleFun2", false, -1); }
void HomeScript::RouletteBtn() { LoadGame("New_RouletteGame", true, 4); }
void HomeScript::FunTargetBtn() { LoadGame("Fun Target", true, 5); }
void HomeScript::RiradBtn() { LoadGame("Rirad", true, 3); }

// The first string is the key a panel registers its opener under, as MailScript does with
// "MailBtn", so the two must change together.
void HomeScript::ShopBtn() { LobbyScripts::OpenPanel("ShopBtn", "ShopPanel"); }
void HomeScript::DiamondBtn() { LobbyScripts::OpenPanel("DiamondBtn", "DiamondPanel"); }
void HomeScript::SafeBtn() { LobbyScripts::OpenPanel("SafeBtn", "SafePanel"); }
void HomeScript::ProfileBtn() { LobbyScripts::OpenPanel("ProfileBtn", "ProfilePanel"); }
void HomeScript::RankBtn() { LobbyScripts::OpenPanel("RankBtn", "RankPanel"); }
void HomeScript::ShareBtn() { LobbyScripts::OpenPanel("ShareBtn", "ReferAndEarnPanel"); }
void HomeScript::AgentBtn() { LobbyScripts::OpenPanel("AgentBtn", "AgentPanel"); }
void HomeScript::SupportBtn() { LobbyScripts::OpenPanel("SupportBtn", "SupportPanel"); }
void HomeScript::NoticeBtn() { LobbyScripts::OpenPanel("NoticeBtn", "NoticePanel"); }
void HomeScript::MailBtn() { LobbyScripts::OpenPanel("MailBtn", "MailPanel"); }
void HomeScript::WithdrawBtn() { LobbyScripts::OpenPanel("WithdrawBtn", "WithDrawPanel"); }
void HomeScript::MyAccountBtn() { LobbyScripts::OpenPanel("MyAccountBtn", "MyAccountPanel"); }
void HomeScript::settingBtn() {
  if (auto* s = SettingScript::Instance.get())
    s->ShowSettingUI();
  else
    engine::log_error("settingBtn: no settings panel in this scene");
}

void HomeScript::ShowComingSoonPopup() {
  if (!popupObject || !popupTransform) return;
  // A second press starts the sequence again from scale 0; the first one's end no longer
  // hides the pop-up under it.
  popup_.kill();
  engine::tween::kill(popupTransform);
  popupObject->SetActive(true);
  popupTransform->rect().scale = {0, 0, 1};
  // The pop-up can be destroyed before the sequence ends, so the callback holds a weak handle and
  // looks it up again.
  engine::Weak<engine::GameObject> popup(popupObject);
  popup_ = engine::tween::sequence(popupObject);
  // Grows for 0.3 s, stays for 1.5 s and shrinks for 0.25 s, so the pop-up is hidden about 2.05 s
  // after the press.
  popup_.append(engine::tween::scale(popupTransform, 1.f, engine::Seconds(0.3)).ease(engine::Ease::OutBack))
      .append_interval(engine::Seconds(1.5))
      .append(engine::tween::scale(popupTransform, 0.f, engine::Seconds(0.25)).ease(engine::Ease::InBack))
      .on_complete([popup] {
        if (auto* p = popup.get()) p->SetActive(false);
      });
}

// Acts only on going into the background; coming back sends nothing.
void HomeScript::OnApplicationPause(bool paused) {
  if (paused) StartCoroutine(DeviceClearedPost());
}

engine::Routine HomeScript::DeviceClearedPost() {
  net::FormFields fields;
  fields.emplace_back("email", "VQ" + prefs().get_string("email"));
  auto sent = Shared::WebRequest::PostForm(LobbyScripts::Constants::MAINURL + "/auth/logout", fields);
  const net::HttpResult& reply = co_await sent;
  // ok() alone does not mean success, since a reply can be ok() and still carry an error status: a
  // 500 is logged as "logout post: HTTP 500", a failed transport with its error text.
  if (reply.ok() && reply.status < 400)
    engine::log_info("Device cleared on app quit");
  else
    engine::log_error(reply.ok() ? "logout post: HTTP " + std::to_string(reply.status) : reply.error_text);
}

void HomeScript::OnApplicationQuit() {
  // No frame follows a quit: both posts are sent and waited for here, briefly.
  const std::string address = LobbyScripts::Constants::MAINURL + "/auth/logout";
  const net::FormFields fields{{"email", "VQ" + prefs().get_string("email")}};
  // Captures by reference, which holds because it is called only inside this function, while
  // address and fields still exist.
  auto post = [&] {
    const net::HttpResult r = Shared::WebRequest::PostFormAtQuit(address, fields);
    if (r.ok() && r.status < 400)
      engine::log_info("Device cleared on app quit");
    else
      engine::log_error(r.ok() ? "logout post: HTTP " + std::to_string(r.status) : r.error_text);
  };
  post();
  // Lets the next run play the blink animation again. It is saved before the second post, so that
  // wait cannot delay it.
  prefs().delete_key("AnimationPlayedThisSession");
  prefs().save();
  post();
}
