// One-shot requests over the socket link whose answer comes back on a reply event. Requests
// that wait on the same reply event of one client take turns, so each gets its own reply.
// Process-wide lines, one per client and reply event; main thread only.
#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/json_record.h"
#include "engine/weak.h"

namespace net {
class SocketClient;
}

namespace Shared {

using ReplyCallback = std::function<void(const std::string& json)>;

struct ReplyRequest {
  std::string event;                // what is emitted
  std::optional<engine::json> body;  // its one JSON object, or none
  std::string reply;                // the event the answer comes on
  ReplyCallback callback;           // gets the answer's JSON text ("" for none)
  // When the owner is gone by the time the answer comes, the answer is used up unseen.
  std::weak_ptr<const bool> owner;
  bool has_owner = false;
  // Log lines besides "sending event ..." and "received event ...".
  bool log_event_name = true;  // "event name " + reply
  bool log_res = true;         // "res  " + answer
};

class SocketReplyLines {
 public:
  // Emits the request at once when nothing waits on its reply event, else when the
  // requests before it have their answers (or gave up waiting).
  static void send(net::SocketClient& client, ReplyRequest request);
  // Drops every request of the reply event, sent or waiting, and the line's handler.
  static void cancel(net::SocketClient& client, const std::string& reply);
  // Requests on the reply event: the one sent and those waiting their turn.
  static std::size_t waiting(const net::SocketClient& client, const std::string& reply);

  // A sent request gives up after this long without an answer, so the line moves on.
  static std::chrono::milliseconds reply_timeout();
  static void set_reply_timeout(std::chrono::milliseconds t);
  // Gives up timed-out requests; called from the senders' Update (cheap when idle).
  static void tick();
  // Forgets the lines of a client that is going, without touching it.
  static void forget(const net::SocketClient& client);
  // Forgets every line without touching any client (tests, between worlds).
  static void reset();
};

// The owner token of a component, for ReplyRequest::owner.
template <class C>
void set_reply_owner(ReplyRequest& r, const C* owner) {
  if (!owner) return;
  r.owner = owner->alive_token();
  r.has_owner = true;
}

}  // namespace Shared
