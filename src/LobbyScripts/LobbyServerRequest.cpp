/*
 * Ties the lobby to socket events. Start takes the socket and registers one handler for each of
 * three events, and each handler looks this component up through a weak handle before calling its
 * method. isConnected follows the open and disconnected events. A forced exit passes several
 * checks before the stored login is deleted and the login scene loaded.
 */
#include "LobbyScripts/LobbyServerRequest.h"

#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "LobbyScripts/GenerateDeviceIdClass.h"
#include "LobbyScripts/LobbySettings.h"
#include "LobbyScripts/onlinechecker.h"
#include "Shared/AndroidToastMsg.h"
#include "Shared/GetObjectOfType.h"
#include "Shared/Player.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/weak.h"
#include "engine/world.h"
#include "net/socket_client.h"

void LobbyServerRequest::Start() {
  // Marked as registered only once the socket is taken, so a failed Start can be repeated and a
  // successful one never adds the handlers twice.
  if (registered_ || !TakeSocket()) return;
  registered_ = true;
  // The client may outlive this component in a test; the handlers then do nothing.
  engine::Weak<LobbyServerRequest> self(this);
  socket->on("open", {this, "OnOpen"}, [self](const std::string&, const nlohmann::json&) {
    if (auto* s = self.get()) s->OnOpen();
  });
  socket->on("disconnected", {this, "OnDisconnected"}, [self](const std::string&, const nlohmann::json&) {
    if (auto* s = self.get()) s->OnDisconnected();
  });
  socket->on("OnForceExit", {this, "OnForceExit"}, [self](const std::string&, const nlohmann::json& data) {
    // A null payload becomes empty text, which OnForceExit ignores.
    if (auto* s = self.get()) s->OnForceExit(data.is_null() ? std::string() : engine::dump(data));
  });
}

void LobbyServerRequest::OnOpen() {
  engine::log_info("connected");
  isConnected = true;
  Shared::Player player;
  player.playerId = std::to_string(UserDetail::UserId);
  if (socket) socket->emit_text("onEnterLobby", player.ToJson());
}

void LobbyServerRequest::OnDisconnected() {
  engine::log_info("disconnected");
  AndroidToastMsg::ShowAndroidToastMessage("Disconnected From Server");
  engine::platform().request_quit();
  isConnected = false;
}

bool LobbyServerRequest::NamesStoredLogin(const std::string& email, const std::string& stored) {
  if (stored.empty()) return false;  // nobody is logged in: nothing to force out
  // With "123" stored, both "123" and "VQ123" match.
  return email == stored || email == "VQ" + stored;
}

void LobbyServerRequest::OnForceExit(const std::string& json) {
  engine::log_info("someone connected from different location");
  engine::log_info("force exit");
  if (json.empty()) {
    engine::log_error("OnForceExit without payload; ignored");
    return;
  }
  const auto order = Shared::GetObjectOfType<checkforLogout>(json);
  if (!order) return;
  const std::string stored = engine::Preferences::instance().get_string("email");
  if (!NamesStoredLogin(order->email, stored)) return;
  // An order for the same account on another device must not end the login here.
  if (order->device_id != GenerateDeviceIdClass::GenerateUniqueIdentifier1()) return;
  // The watch persists across scenes, so it is stopped before the login it watches is deleted.
  if (auto* watch = onlinechecker::instant.get()) watch->StopWatching();
  LobbyScripts::DeleteAllPreferences();
  engine::world().load_scene("Login");
}
