// The one socket.io link of the app (Engine.IO 3 over WebSocket, namespace "/").
// Owned by the app's persistent connection object. Network work runs on the client's
// own threads; handlers and every public call except emit run on the main thread.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace net {

struct SocketSettings {
  std::string host;          // "h", "h:port", "http://h[:port]" (ws) or "https://h[:port]" (wss)
  std::string access_token;  // the value of the query key tkn
  std::chrono::milliseconds ping_interval{25000};
  std::chrono::milliseconds ping_timeout{60000};
  std::chrono::milliseconds pong_check{200};       // how often a ping looks for its pong
  std::chrono::milliseconds connect_timeout{5000};  // one whole attempt: resolve to upgrade
  std::chrono::milliseconds retry_first{500};  // pause after a failed attempt, doubling...
  std::chrono::milliseconds retry_max{5000};   // ...up to this; reset by a success
  std::string tls_ca_file;  // extra trusted CA (PEM) for wss, besides the system's
};

// The pause actually waited for a nominal retry pause: between half and the whole of it,
// so clients dropped together by a server restart do not come back in step. `unit` is a
// draw from [0, 1).
std::chrono::milliseconds spread_pause(std::chrono::milliseconds nominal, double unit);

// Data is the event's one JSON object, or null when it carried none.
using SocketHandler = std::function<void(const std::string& event, const nlohmann::json& data)>;

// Handlers are equal when owner and operation are: registering again for the same pair
// adds a second entry, removing takes away the first equal one.
struct HandlerKey {
  const void* owner = nullptr;
  std::string op;
  bool operator==(const HandlerKey&) const = default;
};

class SocketClient {
 public:
  explicit SocketClient(SocketSettings settings);
  ~SocketClient();  // stops every thread at once (within 1 s)
  SocketClient(const SocketClient&) = delete;
  SocketClient& operator=(const SocketClient&) = delete;

  // Sets started and starts the connection and ping threads. Again after close: restarts.
  void connect();
  // Sends a disconnect for "/" and an Engine.IO close, clears started, ends the threads.
  void close();
  // Opens / closes the WebSocket now; while started, a closed link is reopened.
  void open_link();
  void close_link();

  bool is_connected() const;  // started, not "link up"
  bool is_link_up() const;
  std::string connection_id() const;  // sid of the current link; empty before the first
  const std::string& masked_address() const { return masked_address_; }
  const SocketSettings& settings() const { return settings_; }

  // Handler table (main thread).
  void on(const std::string& event, HandlerKey key, SocketHandler fn);
  void off(const std::string& event, const HandlerKey& key);  // first equal entry
  void off_all(const std::string& event);                       // the whole name
  std::size_t handler_count(const std::string& event) const;
  bool has_handler(const std::string& event, const HandlerKey& key) const;

  // Queued for the link's one writer at once; when the link is down the event is lost and
  // "error" is raised. Any thread may emit while the client lives, but not during its
  // connect, close or destruction. Data must be a JSON object (null: no payload).
  void emit(std::string_view event);
  void emit(std::string_view event, const nlohmann::json& data);
  // Data given as JSON object text; text that is no object is logged and not sent.
  void emit_text(std::string_view event, std::string_view json_text);

  // Once per frame, main thread: hands queued events and notices to their handlers in
  // arrival order, then raises "connect" / "disconnect" when the link state changed.
  // Returns the number of items dispatched.
  std::size_t poll();
  std::size_t queued() const;  // items waiting for the next poll

  struct Inbox;  // queued events and notices, shared with the network threads
  struct Impl;   // one run of the network threads, from connect to close

 private:
  struct Entry {
    HandlerKey key;
    SocketHandler fn;
  };
  struct Batch;

  SocketSettings settings_;
  std::string masked_address_;
  std::shared_ptr<Inbox> inbox_;
  std::unique_ptr<Impl> impl_;   // null while not started
  bool link_seen_up_ = false;   // main thread
  std::uint64_t links_seen_ = 0;  // main thread: links opened as of the last "connect"
  // Main thread. A list is replaced, never changed in place, so a dispatch holds its
  // snapshot for the price of a reference count while handlers add or remove handlers.
  using HandlerList = std::shared_ptr<const std::vector<Entry>>;
  using HandlerMap = std::map<std::string, HandlerList, std::less<>>;
  HandlerMap handlers_;
  std::vector<Batch> taken_;  // main thread: the room of poll's list of batches
  void dispatch(HandlerMap::const_iterator it, const nlohmann::json& data);
};

}  // namespace net
