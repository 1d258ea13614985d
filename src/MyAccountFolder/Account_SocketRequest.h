// The account screens' one-shot request wrapper over the socket link: emits one event with
// a JSON body and hands that request's own reply to a callback as JSON text; requests on
// one reply event take turns. Sits in the lobby scene; reached through instance. Main thread.
#pragma once
#include <cstddef>
#include <string>

#include "Shared/SocketSends.h"
#include "engine/component.h"
#include "engine/json_record.h"
#include "engine/weak.h"

namespace net {
class SocketClient;
}

class Account_SocketRequest : public engine::Component {
 public:
  Account_SocketRequest() : sends_(this) {}

  static inline engine::Weak<Account_SocketRequest> instance;
  net::SocketClient* socket = nullptr;  // the persistent connection's, found when it wakes
  bool isApplicationPaused = false;     // while true, sends that wait for a reply do nothing

  void Awake() override;
  void Update() override;  // gives up replies that never came
  void OnDestroy() override;

  bool isConnected() const;
  // The link is up at this moment: an emit now reaches the server.
  bool LinkUp();

  // Send with reply: data written by the general writer (a record or engine::json); the
  // reply on resposeEvent (eventName when empty) reaches callback once. A request whose
  // wrapper is gone by then (the lobby scene left) is dropped unseen.
  template <class T>
  void SendEvent(const std::string& eventName, const T& data, Shared::ReplyCallback callback,
                 const std::string& resposeEvent = "") {
    if (!Socket()) return;
    sends_.send(socket, isApplicationPaused, eventName, engine::to_json_general(data), std::move(callback),
                resposeEvent, false, false);
  }
  void SendEvent(const std::string& eventName, Shared::ReplyCallback callback);  // no body
  void SendEvent(const std::string& eventName);                                   // no body, no reply
  void Connect();
  void Disconnect();

  // Requests of the reply event sent or waiting their turn (the received list's poll
  // sends a new one only when none is out).
  std::size_t Waiting(const std::string& resposeEvent);

 protected:
  // The socket client, looked up again when the connection appeared after the wake.
  virtual net::SocketClient* Socket();

 private:
  Shared::SocketSends sends_;
};

namespace server {

// A copy of the account wrapper that takes its socket client only from the scene
// reference; nothing uses it.
class SocketRequest : public Account_SocketRequest {
 public:
  void Awake() override {}

 protected:
  net::SocketClient* Socket() override;
};

}  // namespace server
