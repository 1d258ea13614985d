/*
 * Polls the backend for a login on another device and carries out the logout. storedata starts the
 * loop in CheckLogin, which calls Logout once a reply says the account is in use elsewhere. Logout
 * stops the loop and runs LogoutRoutine, which clears the preferences, tells the backend and loads
 * "Login". watching_ says whether loop_ names a running loop, and logging_out_ keeps a second
 * logout from starting beside the first.
 */
#include "LobbyScripts/onlinechecker.h"

#include <chrono>

#include "LobbyScripts/Constants.h"
#include "LobbyScripts/LobbySettings.h"
#include "Shared/GetObjectOfType.h"
#include "Shared/WebRequest.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"

void onlinechecker::Awake() {
  // A second copy, such as one made when its scene loads again, destroys itself and leaves the
  // first in place; OnDestroy's comparison keeps it from clearing instant.
  if (instant && instant.get() != this) {
    engine::world().destroy(gameObject());
    return;
  }
  instant = this;
  engine::world().keep_across_loads(gameObject());
}

void onlinechecker::OnDestroy() {
  if (instant.get() == this) instant = nullptr;
}

void onlinechecker::storedata(std::string player, std::string device) {
  playerid = std::move(player);
  deviceid = std::move(device);
  // One loop per app: a new login replaces the loop of the last one.
  StopWatching();
  watching_ = true;
  loop_ = StartCoroutine(CheckLogin(playerid, deviceid));
}

void onlinechecker::StopWatching() {
  if (watching_) StopCoroutine(loop_);
  watching_ = false;
}

// The parameters are taken by value so that the routine owns its strings across each wait.
engine::Routine onlinechecker::CheckLogin(std::string email_id, std::string device) {
  for (;;) {
    checkplayer = LobbyScripts::Constants::MAINURL + "/auth/checklogin";
    net::FormFields fields;
    fields.emplace_back("email", email_id);
    fields.emplace_back("device_id", device);
    auto sent = Shared::WebRequest::PostForm(checkplayer, fields);
    const net::HttpResult& reply = co_await sent;
    // A failed request or a status of 400 and above is only logged; it never logs the player out,
    // and the next round asks again.
    if (reply.ok() && reply.status < 400) {
      engine::log_info("check login result: " + reply.body);
      const auto res = Shared::GetObjectOfType<CheckLoginResponse>(reply.body);
      if (!res) {
        engine::log_error("check login reply unreadable; checking again in 10 s");
      } else if (res->isAlreadyLoggedIn) {
        engine::log_info("Player logged in from another device. Logging out.");
        // Cleared before Logout so that its StopWatching does not stop the routine that is making
        // this call.
        watching_ = false;
        Logout();
        co_return;
      } else {
        engine::log_info("Player is not logged in elsewhere");
      }
    } else {
      engine::log_error(reply.ok() ? "check login: HTTP " + std::to_string(reply.status) : reply.error_text);
      engine::log_error("this was a faliure");
    }
    // The wait starts after the reply, so rounds are ten seconds plus the request's own time
    // apart.
    co_await engine::wait(check_period);
    email_id = playerid;  // a later login's id, should one have come since
  }
}

void onlinechecker::Logout() {
  if (logging_out_) return;  // one logout at a time: a second press waits for nothing
  StopWatching();
  logging_out_ = true;
  StartCoroutine(LogoutRoutine());
}

engine::Routine onlinechecker::LogoutRoutine() {
  engine::log_info("Logout called");
  auto& prefs = engine::Preferences::instance();
  // Read before the wipe below, which would leave no id to send.
  const std::string email = prefs.get_string("email");
  prefs.delete_key("AnimationPlayedThisSession");
  LobbyScripts::DeleteAllPreferences();
  net::FormFields fields;
  fields.emplace_back("email", "VQ" + email);
  auto sent = Shared::WebRequest::PostForm(LobbyScripts::Constants::MAINURL + "/auth/logout", fields);
  const net::HttpResult& reply = co_await sent;
  if (reply.ok() && reply.status < 400) {
    engine::log_info("Backend logout successful");
  } else {
    engine::log_error("Backend logout failed: " +
                      (reply.ok() ? "HTTP " + std::to_string(reply.status) : reply.error_text));
  }
  LobbyScripts::DeleteAllPreferences();
  // Set after the last wipe, which would otherwise delete it.
  prefs.set_int("ShowLogoutMessage", 1);
  prefs.save();
  // This object outlives the scene load, so the flag must be reset for a later logout to run.
  logging_out_ = false;
  engine::world().load_scene("Login");
}
