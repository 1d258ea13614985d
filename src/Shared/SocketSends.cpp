/*
 * Turns event names, bodies and callbacks into calls on the socket client. Sends that expect an
 * answer become a ReplyRequest and go through SocketReplyLines, while lasting listeners register
 * on the client directly under this owner. listened_ remembers those registrations so that
 * drop_listeners can take them off again.
 */
#include "Shared/SocketSends.h"

#include <utility>

#include "engine/log.h"
#include "net/socket_client.h"

namespace Shared {
namespace {

// A null payload becomes "" rather than the text "null", which is how listen tells that an event
// carried nothing.
std::string text_of(const nlohmann::json& data) { return data.is_null() ? std::string() : engine::dump(data); }

bool have(net::SocketClient* client, const std::string& what) {
  if (client) return true;
  engine::log_error("socket: no socket client for " + what + "; nothing sent");
  return false;
}

}  // namespace

void SocketSends::send(net::SocketClient* client, bool paused, const std::string& event,
                       std::optional<engine::json> body, ReplyCallback callback, const std::string& reply,
                       bool log_event_name, bool log_res) {
  // Tested before the client, so a paused send is dropped without an error log and its callback
  // does not run.
  if (paused) return;
  if (!have(client, "\"" + event + "\"")) return;
  ReplyRequest r;
  r.event = event;
  r.body = std::move(body);
  // For event "join" an empty reply means the answer is awaited on "join"; with reply "joined" it
  // is awaited on "joined".
  r.reply = reply.empty() ? event : reply;
  r.callback = std::move(callback);
  set_reply_owner(r, owner_);
  r.log_event_name = log_event_name;
  r.log_res = log_res;
  SocketReplyLines::send(*client, std::move(r));
}

void SocketSends::emit(net::SocketClient* client, const std::string& event) {
  if (have(client, "\"" + event + "\"")) client->emit(event);
}

void SocketSends::remove_listeners(net::SocketClient* client, const std::string& event) {
  engine::log_info(event + " event removed ");
  if (!client) return;
  SocketReplyLines::cancel(*client, event);
  client->off_all(event);
}

void SocketSends::listen(net::SocketClient* client, const std::string& event, ReplyCallback callback) {
  engine::log_info("Listening evnet " + event);
  listen_raw(client, event, [event, callback = std::move(callback)](const std::string& text) {
    engine::log_info("received event " + event + " res: " + text);
    // An event without payload carries nothing to act on; it is only logged.
    if (!callback || text.empty()) return;
    try {
      callback(text);
    } catch (...) {
      // If this second call throws too, its exception is the one that leaves, and the rethrow
      // below is not reached.
      callback(std::string());
      throw;
    }
  });
}

void SocketSends::listen_raw(net::SocketClient* client, const std::string& event, ReplyCallback fn) {
  if (!have(client, "listening to \"" + event + "\"")) return;
  // The pair of owner_ and "ListenEvent" must match the one in drop_listeners, which names the
  // registration to remove by it.
  client->on(event, {owner_, "ListenEvent"},
             [fn = std::move(fn)](const std::string&, const nlohmann::json& data) { fn(text_of(data)); });
  listened_.push_back(event);
}

void SocketSends::drop_listeners(net::SocketClient* client) {
  if (client)
    for (const auto& event : listened_) client->off(event, {owner_, "ListenEvent"});
  // Cleared even without a client, so a later call does not go through the same names again.
  listened_.clear();
}

void SocketSends::open_link(net::SocketClient* client) {
  if (client) client->open_link();
}

void SocketSends::close_link(net::SocketClient* client) {
  if (client) client->close_link();
}

}  // namespace Shared
