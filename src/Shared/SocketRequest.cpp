#include "Shared/SocketRequest.h"

#include <utility>

#include "Shared/SocketLookup.h"
#include "engine/log.h"
#include "net/socket_client.h"

namespace Shared {

void SocketRequest::Awake() {
  intance = this;
  if (!socket) socket = FindSocketClient();
  if (!socket) engine::log_error("SocketRequest: no persistent socket connection found; requests are not sent");
}

void SocketRequest::Update() { SocketReplyLines::tick(); }

bool SocketRequest::isConnected() const { return socket && socket->is_connected(); }

void SocketRequest::SendEvent(const std::string& eventName, ReplyCallback json) {
  sends_.send(socket, isApplicationPaused, eventName, std::nullopt, std::move(json), eventName, false, false);
}

void SocketRequest::SendEvent(const std::string& eventName) { SocketSends::emit(socket, eventName); }

void SocketRequest::RemoveListners(const std::string& eventName) { SocketSends::remove_listeners(socket, eventName); }

void SocketRequest::ListenEvent(const std::string& eventName, ReplyCallback result) {
  sends_.listen(socket, eventName, std::move(result));
}

void SocketRequest::Connect() { SocketSends::open_link(socket); }
void SocketRequest::Disconnect() { SocketSends::close_link(socket); }

}  // namespace Shared
