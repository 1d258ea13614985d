/*
 * Ties a game room to the shared socket through two scene components driven by one RoomConfig. The
 * response side registers its handlers, then asks the request side to join; from there each
 * payload arrives as JSON text, passes through OnRoomEvent and ends in the receiver the game
 * stored with Handle. The first OnCurrentTimer of a visit synchronises the room, and later ones
 * matter only after a rejoin on a new link. Leaving or destroying the room must take the handlers
 * off again, since the socket outlives the scene.
 */
#include "Shared/GameRoomLink.h"

#include <algorithm>
#include <utility>

#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "Shared/Player.h"
#include "Shared/SocketLookup.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "net/socket_client.h"

namespace Shared {
namespace {

// A null payload becomes empty text instead of the word null, so receivers can test for no data
// with empty().
std::string text_of(const nlohmann::json& data) { return data.is_null() ? std::string() : engine::dump(data); }

void log_line(const std::string& prefix, const std::string& data) {
  if (!prefix.empty()) engine::log_info(prefix + data);
}

}  // namespace

// Keeps a client that is already set, so Awake and Start can both call it without replacing one
// the scene supplied.
bool RoomSocketHandler::TakeSocket() {
  if (socket) return true;
  socket = FindSocketClient();
  if (!socket) engine::log_error(name() + ": no persistent socket connection found; the room stays offline");
  return socket != nullptr;
}

// Forgets the pointer once the client is gone, so teardown code must go through here and not use
// the stored socket directly.
net::SocketClient* RoomSocketHandler::LiveSocket() {
  if (socket && SocketClientGone(socket)) socket = nullptr;
  return socket;
}

// ---------------------------------------------------------------------------------------
// Request side

void RoomRequest::Awake() { TakeSocket(); }

void RoomRequest::Start() {
  if (!socket) TakeSocket();
}

void RoomRequest::Update() { SocketReplyLines::tick(); }

void RoomRequest::OnDestroy() { sends_.drop_listeners(LiveSocket()); }

void RoomRequest::JoinGame() {
  Player player;
  player.playerId = UserDetail::playerId_Local();
  player.balance = UserDetail::player_Local_Balance();
  player.gameId = config_.gameId;
  if (config_.joinLog) engine::log_info("player " + player.playerId + " Join game");
  if (!socket) {
    engine::log_error("RegisterPlayer not sent: no socket connection");
    return;
  }
  // Remembers which link carried the join. With the link down this stays empty, which differs from
  // every real id, so OnConnected joins again at the next "open".
  joined_on_ = socket->is_link_up() ? socket->connection_id() : std::string();
  socket->emit_text("RegisterPlayer", player.ToJson());
}

// The event name is passed twice, as the event to send and as the event that brings the reply.
void RoomRequest::SendEvent(const std::string& eventName, ReplyCallback json) {
  sends_.send(socket, isApplicationPaused, eventName, std::nullopt, std::move(json), eventName, false, false);
}

void RoomRequest::SendEvent(const std::string& eventName) { SocketSends::emit(socket, eventName); }

void RoomRequest::RemoveListners(const std::string& eventName) { SocketSends::remove_listeners(socket, eventName); }

void RoomRequest::ListenEvent(const std::string& eventName, ReplyCallback result) {
  sends_.listen(socket, eventName, std::move(result));
}

void RoomRequest::Connect() { SocketSends::open_link(socket); }
void RoomRequest::Disconnect() { SocketSends::close_link(socket); }

// ---------------------------------------------------------------------------------------
// Response side

void RoomResponse::Handle(const std::string& event, Receiver receiver) { receivers_[event] = std::move(receiver); }

void RoomResponse::Awake() { TakeSocket(); }

// Handlers go on before the join, so that the server's first answers already find them.
void RoomResponse::Start() {
  TakeSocket();
  socketOn();
  if (auto* request = serverRequest.get()) request->JoinGame();
  else engine::log_error(name() + ": no request side set; the room is not joined");
}

void RoomResponse::OnDestroy() {
  // A room that leaves without the echo (a scene change, "disconnected") must leave
  // nothing behind that would reach a screen that is gone.
  if (registered()) socketoff();
}

// Needs a non-null socket, which socketOn checks beforehand. The pair of this object and the name
// is the handler's key; socketoff must use the same pair to remove it.
void RoomResponse::Register(const std::string& name, std::function<void(const std::string&)> fn) {
  socket->on(name, {this, name},
             [fn = std::move(fn)](const std::string&, const nlohmann::json& data) { fn(text_of(data)); });
  registered_.push_back(name);
}

void RoomResponse::socketOn() {
  if (!socket) return;
  if (registered()) {
    engine::log_error(name() + ": handlers already registered; not registered twice");
    return;
  }
  auto notices = [this] {
    Register("open", [this](const std::string&) { OnConnected(); });
    Register("disconnected", [this](const std::string&) { OnDisconnected(); });
  };
  if (config_.noticesFirst) notices();
  // The handler keeps a reference to the config's event, so config_.events must stay alive and
  // unchanged while handlers are registered.
  for (const RoomEvent& event : config_.events) {
    Register(event.name, [this, &event](const std::string& data) { OnRoomEvent(event, data); });
  }
  if (!config_.noticesFirst) notices();
}

void RoomResponse::socketoff() {
  if (!LiveSocket()) {
    registered_.clear();
    return;
  }
  // Works on a copy that shrinks with each removal. Registered as open, disconnected, A, B with a
  // removalOrder of B, open, the handlers go in the order B, open, disconnected, A. Names in
  // removalOrder that were not registered are skipped.
  std::vector<std::string> left = registered_;
  auto remove_one = [&](const std::string& name) {
    auto it = std::find(left.begin(), left.end(), name);
    if (it == left.end()) return;
    socket->off(name, {this, name});
    left.erase(it);
  };
  for (const auto& name : config_.removalOrder) remove_one(name);
  while (!left.empty()) remove_one(left.front());
  registered_.clear();
  // Unlike the removals above, this is not limited to handlers registered by this object.
  for (const auto& name : config_.sweepOnSocketoff) socket->off_all(name);
}

void RoomResponse::OnConnected() {
  log_line(config_.connectedLog, "");
  isConnected = true;
  auto* request = serverRequest.get();
  if (!request) return;
  if (config_.joinOnOpen) return request->JoinGame();
  // The server forgets a room's players with their link: a room that joined on an older
  // link (or found the link down) joins once on the new one, or it would hear nothing more.
  const std::string link = socket ? socket->connection_id() : std::string();
  // A join made on link "a" is repeated when "open" reports link "b", but not when it reports "a"
  // again.
  if (registered() && !link.empty() && request->joinedOn() != link && socket->is_link_up()) {
    engine::log_info("player joins the room again on the new link");
    // Only a room that was already synchronised has rounds to catch up on; otherwise the next
    // OnCurrentTimer is simply its first sync.
    rejoined_ = on_current;
    request->JoinGame();
  }
}

void RoomResponse::OnDisconnected() {
  log_line(config_.disconnectedLog, "");
  isConnected = false;
  switch (config_.disconnected) {
    case OnDisconnected::MarkOnly:
      break;
    case OnDisconnected::LoadMainScene:
      engine::world().load_scene("MainScene");
      break;
    case OnDisconnected::Receiver:
      Receive("disconnected", "");
      break;
  }
}

// Handlers come off before any scene change. A reload preference of 1 loads the room anew; any
// other value leads to "Login" when the thrown-out preference is non-zero, else to "MainScene".
void RoomResponse::OnLeaveRoom(const std::string& data) {
  socketoff();
  auto& prefs = engine::Preferences::instance();
  if (prefs.get_int(config_.reloadKey) != 1) {
    engine::world().load_scene(prefs.get_int(config_.thrownOutKey) != 0 ? "Login" : "MainScene");
    return;
  }
  // Cleared before loading, so one request reloads the room once and the next leave goes out
  // normally.
  prefs.set_int(config_.reloadKey, 0);
  (void)data;
  // The room's own scene, also when the lobby below it is still the active one.
  auto* scene = gameObject() ? gameObject()->scene() : nullptr;
  if (scene) engine::world().load_scene(scene->name());
  else engine::world().reload_active_scene();
}

// An event without a receiver is dropped silently.
void RoomResponse::Receive(const std::string& event, const std::string& data) {
  auto it = receivers_.find(event);
  if (it != receivers_.end() && it->second) it->second(data);
}

void RoomResponse::OnRoomEvent(const RoomEvent& event, const std::string& data) {
  if (replaying_) return;  // the room counts it; no receiver runs for a round already gone
  // Counts only once a sync has supplied the starting round. Replayed starts return above and do
  // not count here, so CountMissedRounds sets round_ itself.
  if (event.name == "OnTimerStart" && round_) ++*round_;
  if (event.name == "OnCurrentTimer") return OnCurrentTimer(event, data);
  if (event.name == "onleaveRoom" && !config_.reloadKey.empty()) {
    log_line(event.log, data);
    return OnLeaveRoom(data);
  }
  if (!event.log_after) log_line(event.log, data);
  Receive(event.name, data);
  if (event.log_after) log_line(event.log, data);
}

namespace {
// Parses without throwing: {"RoundCount":7} gives 7, while malformed text, a missing key or a
// quoted "7" gives none.
std::optional<int> round_of(const std::string& data) {
  const auto j = nlohmann::json::parse(data, nullptr, false);
  if (!j.is_object() || !j.contains("RoundCount") || !j["RoundCount"].is_number_integer()) return std::nullopt;
  return j["RoundCount"].get<int>();
}
}  // namespace

void RoomResponse::CountMissedRounds(const std::string& data) {
  // A round that started while the link was down still counts: the room hears the round
  // starts it missed, for its counters only.
  rejoined_ = false;
  const auto now = round_of(data);
  if (!now || !round_) return;
  const auto start = std::find_if(config_.events.begin(), config_.events.end(),
                                  [](const RoomEvent& e) { return e.name == "OnTimerStart"; });
  // With round_ at 4 and a sync that reports 7, three round starts are replayed and round_ becomes
  // 7. An equal or lower number replays nothing.
  const int missed = *now - *round_;
  if (start == config_.events.end() || missed <= 0) return;
  engine::log_info("rounds started while the link was down: " + std::to_string(missed));
  replaying_ = true;
  for (int i = 0; i < missed; ++i) OnRoomEvent(*start, "");
  replaying_ = false;
  round_ = *now;
}

void RoomResponse::OnCurrentTimer(const RoomEvent& event, const std::string& data) {
  if (!config_.everyCurrentTimer) {
    // Rooms that take every OnCurrentTimer skip this block, so it never gives them a round_ and
    // their missed rounds are not counted.
    if (on_current) {
      if (rejoined_) {
        CountMissedRounds(data);
        OnRejoined(data);
      }
      return;
    }
    on_current = true;
    round_ = round_of(data);
  }
  log_line(event.log, data);
  if (config_.everyCurrentTimer) return Receive(event.name, data);
  std::string failure;
  // The receiver is game code that may throw; catching it here lets the sync state be undone so
  // that a later OnCurrentTimer can try again.
  try {
    Receive(event.name, data);
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unknown failure";
  }
  if (!failure.empty()) {
    // Left unsynchronised the room would wait for a countdown that never starts.
    on_current = false;
    round_.reset();
    engine::log_error("OnCurrentTimer: the sync failed (" + failure + "); the next OnCurrentTimer syncs again");
    return;
  }
  // Reached only after a successful sync. The room's scene is made active before "MainScene" is
  // unloaded.
  if (!config_.activateOnFirstSync.empty()) {
    engine::world().set_active_scene(config_.activateOnFirstSync);
    engine::world().unload_scene("MainScene");
  }
}

}  // namespace Shared
