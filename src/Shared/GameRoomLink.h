// The game room link every live game sits on: the socket-handler base, the request side
// (join, sends, listeners) and the response side (the room's handlers, their removal, the
// leave echo), configured per game by a RoomConfig. Scene components; main thread only.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Shared/SocketSends.h"
#include "engine/component.h"
#include "engine/json_record.h"
#include "engine/weak.h"

namespace net {
class SocketClient;
}

namespace Shared {

// One room event the response side registers: its name and the console line it writes
// before (or after) the game's receiver runs, followed by the payload's JSON text.
// "OnCurrentTimer" writes its line only when it is handled (after the first-of-visit check).
struct RoomEvent {
  std::string name;
  std::string log;         // empty: no console line
  bool log_after = false;  // written after the receiver ran
};

enum class OnDisconnected {
  MarkOnly,       // clear isConnected, nothing else
  LoadMainScene,  // and load "MainScene"
  Receiver,       // and run the game's "disconnected" receiver
};

struct RoomConfig {
  std::string gameId;               // "7", "3", "2", "8", "6"
  bool joinLog = true;              // "player <id> Join game"
  std::vector<RoomEvent> events;    // the game's events, in registration order
  bool noticesFirst = true;         // "open" and "disconnected" before the game's events
  std::vector<std::string> removalOrder;  // socketoff's order when it differs
  std::string connectedLog = "connected";
  std::string disconnectedLog = "disconnected";
  OnDisconnected disconnected = OnDisconnected::MarkOnly;
  bool joinOnOpen = false;          // joins again on every "open"
  bool everyCurrentTimer = false;   // "OnCurrentTimer" not only the first of a visit
  std::vector<std::string> sweepOnSocketoff;  // names whose every handler socketoff drops
  // Leave echo on "onleaveRoom" (listed in events): reload and thrown-out integer
  // preferences; empty reloadKey means the room has no echo.
  std::string reloadKey;
  std::string thrownOutKey;
  // The scene that becomes active after the first sync, "MainScene" then unloaded; empty
  // when the room replaced the lobby.
  std::string activateOnFirstSync;
};

// Socket-handler base: the link's connection state and the one socket client.
class RoomSocketHandler : public engine::Component {
 public:
  bool isConnected = false;  // set on "open", cleared on the server's "disconnected"
  net::SocketClient* socket = nullptr;

 protected:
  // Takes the persistent connection's client unless the scene set one; false (logged)
  // when there is none.
  bool TakeSocket();
  // The client, or null once it has been withdrawn (the app is quitting).
  net::SocketClient* LiveSocket();
};

class RoomRequest : public RoomSocketHandler {
 public:
  explicit RoomRequest(const RoomConfig& config) : config_(config), sends_(this) {}

  bool isApplicationPaused = false;  // while true, sends that wait for a reply do nothing

  void Awake() override;
  void Start() override;      // finds the client again when the scene had none at wake
  void Update() override;     // gives up replies that never came
  void OnDestroy() override;  // its lasting listeners go with the room's scene

  // "RegisterPlayer" with Shared::Player {playerId_Local, "", player_Local_Balance, gameId}.
  virtual void JoinGame();

  // Send with reply: data written by the general writer, the reply handed on as JSON text.
  template <class T>
  void SendEvent(const std::string& eventName, const T& data, ReplyCallback json,
                 const std::string& resposeEvent = "") {
    sends_.send(socket, isApplicationPaused, eventName, engine::to_json_general(data), std::move(json),
                resposeEvent);
  }
  void SendEvent(const std::string& eventName, ReplyCallback json);
  void SendEvent(const std::string& eventName);
  void RemoveListners(const std::string& eventName);
  void ListenEvent(const std::string& eventName, ReplyCallback result);
  template <class T>
  void ListenEvent(const std::string& eventName, std::function<void(const T&)> result,
                   std::function<void()> onSomethingWentWrong) {
    sends_.listen_typed<T>(socket, eventName, std::move(result), std::move(onSomethingWentWrong));
  }
  void Connect();
  void Disconnect();

  const RoomConfig& config() const { return config_; }
  // The link the last join went out on; empty when it found the link down.
  const std::string& joinedOn() const { return joined_on_; }

 private:
  const RoomConfig& config_;
  SocketSends sends_;
  std::string joined_on_;
};

class RoomResponse : public RoomSocketHandler {
 public:
  using Receiver = std::function<void(const std::string& data)>;
  explicit RoomResponse(const RoomConfig& config) : config_(config) {}

  engine::Weak<RoomRequest> serverRequest;  // set in the scene
  bool on_current = false;                  // the first "OnCurrentTimer" was handled

  // The game's operation for an event (data: the payload's JSON text, "" for none).
  // "disconnected" takes a receiver when the config says so.
  void Handle(const std::string& event, Receiver receiver);

  void Awake() override;
  void Start() override;      // registers the room's handlers, then joins
  void OnDestroy() override;  // removes what is still registered
  void socketOn();            // registers (Start calls it; public for the rooms that need it)
  void socketoff();           // removes each handler it registered, one per registration

  bool registered() const { return !registered_.empty(); }
  const RoomConfig& config() const { return config_; }

 protected:
  virtual void OnConnected();
  virtual void OnDisconnected();
  virtual void OnLeaveRoom(const std::string& data);
  // The room's "OnCurrentTimer" on a new link, once the missed rounds are counted: what the
  // old link carried may be lost. Nothing by default.
  virtual void OnRejoined(const std::string& data) { (void)data; }
  // Runs the game's receiver of a room event; rooms add their counters around it.
  virtual void OnRoomEvent(const RoomEvent& event, const std::string& data);
  void Receive(const std::string& event, const std::string& data);

 private:
  void Register(const std::string& name, std::function<void(const std::string&)> fn);
  void OnCurrentTimer(const RoomEvent& event, const std::string& data);
  void CountMissedRounds(const std::string& data);

  const RoomConfig& config_;
  // The room's round as the link heard it: the sync's "RoundCount", +1 per "OnTimerStart".
  std::optional<int> round_;
  bool rejoined_ = false;   // joined again on a new link; its "OnCurrentTimer" is still to come
  bool replaying_ = false;  // a missed round start goes to the room's counters only
  std::map<std::string, Receiver, std::less<>> receivers_;
  std::vector<std::string> registered_;  // one entry per registration, in order
};

}  // namespace Shared
