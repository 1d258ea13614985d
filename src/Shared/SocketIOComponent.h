// The app's one socket.io connection, as a component of the persistent connection object
// of the first scene: builds the client from the settings, connects when it starts, hands
// the server's events to their handlers once per frame and closes on quit. Main thread.
#pragma once
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/world.h"
#include "net/socket_client.h"

class SocketIOComponent : public engine::Component {
 public:
  // The one name under which the first scene keeps the connection object.
  static constexpr const char* kObjectName = "SocketIO";
  // Set when the component starts; null before and after it is gone.
  static inline SocketIOComponent* instance = nullptr;

  // Values the scene object may change before it wakes.
  bool autoConnect = true;
  // Milliseconds: the pause after a first failed attempt, doubled after each further one
  // up to the client's ceiling. (No acknowledgement is ever asked for, so none expires.)
  int reconnectDelay = 5;
  float pingInterval = 25;            // seconds
  float pingTimeout = 60;             // seconds
  std::string url;                    // built when the component wakes; carries the token

  ~SocketIOComponent() override;

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // Handler table: handlers are equal by owner and operation.
  void On(const std::string& event, const void* owner, const std::string& op, net::SocketHandler fn);
  void Off(const std::string& event, const void* owner, const std::string& op);
  void RemoveRouteAllListners(const std::string& event);

  void Emit(const std::string& event);
  void Emit(const std::string& event, const std::string& json_object_text);
  void Emit(const std::string& event, const nlohmann::json& data);

  bool IsConnected() const;  // started, whether or not the link is up this moment
  void Connect();            // opens the WebSocket now (starting the client if needed)
  void Close();              // goodbye packets, then every thread ends
  void CloseLink();          // closes the WebSocket now; while started it is reopened

  // Loads "Login" in place of every loaded scene.
  void Justload();

  net::SocketClient* socket() const { return client_.get(); }

 private:
  std::unique_ptr<net::SocketClient> client_;
  engine::World::HookId poll_hook_ = 0;
  bool hooked_ = false;
};
