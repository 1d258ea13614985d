// The account screens' link watchdog: logs "open", and when the socket client reports the
// link dropped it shows "Disconnected " and quits the app. Sits in a scene that wants it;
// its handlers go with it. Main thread only.
#pragma once

#include "engine/component.h"
#include "engine/weak.h"

namespace net {
class SocketClient;
}

class ServerResponse : public engine::Component {
 public:
  static inline engine::Weak<ServerResponse> intance;
  net::SocketClient* socket = nullptr;  // the persistent connection's, found when it starts

  void Awake() override;
  void Start() override;
  void OnDestroy() override;  // removes its two handlers: none runs for a scene gone

 private:
  net::SocketClient* registered_ = nullptr;
};
