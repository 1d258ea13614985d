/*
 * Passes socket calls on to sends_ with the client that Socket() resolves for each call, while
 * Update drives the reply timeouts.
 */
#include "Shared/SocketRequest.h"

#include <utility>

#include "Shared/SocketLookup.h"
#include "engine/log.h"
#include "net/socket_client.h"

namespace Shared {

void SocketRequest::Awake() {
  intance = this;
  if (!socket) socket = FindSocketClient();
}

net::SocketClient* SocketRequest::Socket() {
  // Clearing the pointer lets the next line look for a replacement instead of returning a client
  // that is gone.
  if (socket && SocketClientGone(socket)) socket = nullptr;
  if (!socket) socket = FindSocketClient();
  return socket;
}

void SocketRequest::Update() { SocketReplyLines::tick(); }

// Does no lookup of its own: with no stored client it answers false until Awake or Socket() finds
// one.
bool SocketRequest::isConnected() const { return socket && !SocketClientGone(socket) && socket->is_connected(); }

void SocketRequest::SendEvent(const std::string& eventName, ReplyCallback json) {
  // Sends no body, and the two false flags leave out the "event name" and "res" log lines.
  sends_.send(Socket(), isApplicationPaused, eventName, std::nullopt, std::move(json), eventName, false, false);
}

void SocketRequest::SendEvent(const std::string& eventName) { SocketSends::emit(Socket(), eventName); }

void SocketRequest::RemoveListners(const std::string& eventName) { SocketSends::remove_listeners(Socket(), eventName); }

void SocketRequest::ListenEvent(const std::string& eventName, ReplyCallback result) {
  sends_.listen(Socket(), eventName, std::move(result));
}

void SocketRequest::Connect() { SocketSends::open_link(Socket()); }
void SocketRequest::Disconnect() { SocketSends::close_link(Socket()); }

}  // namespace Shared
