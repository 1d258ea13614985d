/*
 * Hooks two handlers onto the shared socket client in Start and takes them off again in OnDestroy;
 * registered_ remembers which client holds them.
 */
#include "MyAccountFolder/ServerResponse.h"

#include <string>

#include "Shared/AndroidToastMsg.h"
#include "Shared/SocketLookup.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "net/socket_client.h"

void ServerResponse::Awake() { intance = this; }

void ServerResponse::Start() {
  if (!socket) socket = Shared::FindSocketClient();
  if (!socket) {
    engine::log_error("ServerResponse: no socket connection; the link is not watched");
    return;
  }
  registered_ = socket;
  socket->on("open", {this, "open"}, [](const std::string&, const nlohmann::json&) { engine::log_info("connected"); });
  socket->on("disconnect", {this, "disconnect"}, [](const std::string&, const nlohmann::json& data) {
    engine::log_info("dissconnect" + (data.is_null() ? std::string() : engine::dump(data)));
    AndroidToastMsg::ShowAndroidToastMessage("Disconnected ");
    engine::platform().request_quit();
  });
}

void ServerResponse::OnDestroy() {
  // The client may have gone first, and calling off on it would then use a dead pointer. Each off
  // repeats the event and the owner-and-name key given to on, since that pair identifies the
  // handler.
  if (registered_ && !Shared::SocketClientGone(registered_)) {
    registered_->off("open", {this, "open"});
    registered_->off("disconnect", {this, "disconnect"});
  }
  registered_ = nullptr;
  if (intance.get() == this) intance = nullptr;
}
