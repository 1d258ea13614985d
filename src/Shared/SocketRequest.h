// The app-wide one-shot request wrapper over the socket link: emits one event with a JSON
// body and hands that request's own reply to a callback as JSON text. Sits on the
// persistent connection object; reached through SocketRequest::intance. Main thread only.
#pragma once
#include <string>

#include "Shared/SocketSends.h"
#include "engine/component.h"
#include "engine/json_record.h"
#include "engine/weak.h"

namespace net {
class SocketClient;
}

namespace Shared {

class SocketRequest : public engine::Component {
 public:
  SocketRequest() : sends_(this) {}

  net::SocketClient* socket = nullptr;  // set in the scene, else the persistent connection's
  static inline engine::Weak<SocketRequest> intance;
  bool isApplicationPaused = false;  // while true, sends that wait for a reply do nothing

  void Awake() override;   // takes the persistent connection's client unless the scene set one
  void Update() override;  // gives up replies that never came

  bool isConnected() const;

  // Send with reply: data written by the general writer (records, or engine::json); the
  // reply on resposeEvent (eventName when empty) reaches json once. Requests on one reply
  // event take turns, each getting the reply to its own emit.
  template <class T>
  void SendEvent(const std::string& eventName, const T& data, ReplyCallback json,
                 const std::string& resposeEvent = "") {
    sends_.send(Socket(), isApplicationPaused, eventName, engine::to_json_general(data), std::move(json),
                resposeEvent);
  }
  void SendEvent(const std::string& eventName, ReplyCallback json);  // no body, reply on eventName
  void SendEvent(const std::string& eventName);                      // no body, no reply
  void RemoveListners(const std::string& eventName);
  void ListenEvent(const std::string& eventName, ReplyCallback result);
  void Connect();
  void Disconnect();

 private:
  // The client, looked up again while there is none (the connection may wake after this).
  net::SocketClient* Socket();
  SocketSends sends_;
};

}  // namespace Shared
