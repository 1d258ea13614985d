// The send operations shared by the one-shot request wrapper and the game rooms' request
// sides: send with reply, plain emit, lasting listeners and their removal, link open/close.
// Owned by the component that offers them; main thread only.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Shared/BackEndData.h"
#include "Shared/GetObjectOfType.h"
#include "Shared/SocketReplyLine.h"
#include "engine/component.h"
#include "engine/json_record.h"

namespace net {
class SocketClient;
}

namespace Shared {

class SocketSends {
 public:
  explicit SocketSends(const engine::Component* owner) : owner_(owner) {}

  // Emits event (with body, when given) and hands its own reply on `reply` (the event
  // itself when empty) to callback. Nothing at all while paused.
  void send(net::SocketClient* client, bool paused, const std::string& event, std::optional<engine::json> body,
            ReplyCallback callback, const std::string& reply, bool log_event_name = true, bool log_res = true);
  // Emits event without payload; no paused check, no reply.
  static void emit(net::SocketClient* client, const std::string& event);
  // Every handler of the name, whoever registered it, and every request waiting on it.
  static void remove_listeners(net::SocketClient* client, const std::string& event);

  // A lasting handler: logs each event and calls callback with its JSON text when it
  // carried a payload; when callback throws it is called once more with "" and the
  // exception goes on to the client's guard.
  void listen(net::SocketClient* client, const std::string& event, ReplyCallback callback);
  // A lasting handler that reads a {status, message, data} envelope and passes data on
  // when the status is 200; nothing is called otherwise.
  template <class T>
  void listen_typed(net::SocketClient* client, const std::string& event, std::function<void(const T&)> result,
                    std::function<void()> failure) {
    engine::log_info("Listening evnet " + event);
    listen_raw(client, event, [event, result = std::move(result), failure = std::move(failure)](const std::string& text) {
      engine::log_info("received event " + event + " res: " + text);
      const auto env = GetObjectOfType<Dez::Ezezed::Frontend::Data::BackEndData3<T>>(text);
      if (!env || !env->ValidateData(failure)) return;
      if (result) result(env->data);
    });
  }
  // Removes the lasting handlers this owner registered (a room's scene going away).
  void drop_listeners(net::SocketClient* client);

  static void open_link(net::SocketClient* client);
  static void close_link(net::SocketClient* client);

 private:
  void listen_raw(net::SocketClient* client, const std::string& event, ReplyCallback fn);
  const engine::Component* owner_;
  std::vector<std::string> listened_;  // one entry per registration
};

}  // namespace Shared
