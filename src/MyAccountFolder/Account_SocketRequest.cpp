/*
 * Carries the account screens' events to the socket. Each send first calls Socket(), which swaps a
 * client that has gone for a fresh lookup and returns null when there is none, so the send ends
 * there with a log line. Sends that expect a reply pass through sends_, while the plain emit and
 * the link calls go straight to the client. Update must keep ticking the shared reply lines, or
 * unanswered requests would go on counting in Waiting().
 */
#include "MyAccountFolder/Account_SocketRequest.h"

#include "Shared/SocketLookup.h"
#include "Shared/SocketReplyLine.h"
#include "engine/log.h"
#include "net/socket_client.h"

void Account_SocketRequest::Awake() {
  instance = this;
  if (!socket) socket = Shared::FindSocketClient();
}

void Account_SocketRequest::Update() { Shared::SocketReplyLines::tick(); }

void Account_SocketRequest::OnDestroy() {
  // A newer wrapper may already have registered itself, so the pointer is cleared only if it still
  // names this one.
  if (instance.get() == this) instance = nullptr;
}

net::SocketClient* Account_SocketRequest::Socket() {
  // A client that went (the connection object replaced) is never touched again.
  if (socket && Shared::SocketClientGone(socket)) socket = nullptr;
  if (!socket) socket = Shared::FindSocketClient();
  if (!socket) engine::log_error("Account_SocketRequest: no socket connection; the request is not sent");
  return socket;
}

// Looks up no new client: after the connection is replaced this stays false until a send, LinkUp
// or another call through Socket() finds the new one.
bool Account_SocketRequest::isConnected() const {
  return socket && !Shared::SocketClientGone(socket) && socket->is_connected();
}

bool Account_SocketRequest::LinkUp() {
  net::SocketClient* s = Socket();
  return s && s->is_link_up();
}

void Account_SocketRequest::SendEvent(const std::string& eventName, Shared::ReplyCallback callback) {
  if (!Socket()) return;
  // The last name is the reply event, here the same as the event sent; nullopt means no body.
  sends_.send(socket, isApplicationPaused, eventName, std::nullopt, std::move(callback), eventName, false, false);
}

void Account_SocketRequest::SendEvent(const std::string& eventName) {
  if (Socket()) Shared::SocketSends::emit(socket, eventName);
}

void Account_SocketRequest::Connect() {
  if (Socket()) Shared::SocketSends::open_link(socket);
}

void Account_SocketRequest::Disconnect() {
  if (Socket()) Shared::SocketSends::close_link(socket);
}

// Zero also means there is no live client, so callers can read it as "nothing more will be
// answered".
std::size_t Account_SocketRequest::Waiting(const std::string& resposeEvent) {
  if (socket && Shared::SocketClientGone(socket)) socket = nullptr;
  return socket ? Shared::SocketReplyLines::waiting(*socket, resposeEvent) : 0;
}

namespace server {

// Never falls back to a lookup, so a scene client that has gone leaves this null until one is set
// again.
net::SocketClient* SocketRequest::Socket() {
  if (socket && Shared::SocketClientGone(socket)) socket = nullptr;
  if (!socket) engine::log_error("server.SocketRequest: no socket set in the scene; the request is not sent");
  return socket;
}

}  // namespace server
