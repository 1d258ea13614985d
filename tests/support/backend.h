// Starts the Node test server (tests/backend/server.js) for one test and talks to its
// control channel. Owned by a test or fixture; call from the test's thread.
//
//   test_support::Backend backend;                 // node server.js --port 0, waits for LISTENING
//   net::SocketSettings s; s.host = backend.host(); s.access_token = backend.token();
//   backend.push("latest", "OnWinNo", {{"winNo", 7}}); // server -> client event
//   backend.wait_sent("latest", "RegisterPlayer");   // true once the client sent it
//   backend.sent("latest")["events"]                 // [{event, data, hasData}, ...]
//
// A client is named by its socket id (SocketClient::connection_id()), "latest" (the last
// one connected and still up) or "*" (every connected one).
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace test_support {

struct HttpReply {
  long status = 0;  // 0: no reply
  std::string body;
  nlohmann::json json() const;  // null when the body is no JSON
};

class Backend {
 public:
  // extra_args go to server.js, e.g. {"--tkn", "4321"}. Throws std::runtime_error (a
  // failure of the test that constructs it) when the server does not report its port
  // within 10 s. Needs no test framework: benchmarks use it too.
  explicit Backend(std::vector<std::string> extra_args = {});
  ~Backend();  // stops the server (SIGTERM, then SIGKILL)
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  int port() const { return port_; }
  std::string host() const;  // "127.0.0.1:<port>", the client's host setting
  std::string base_url() const;  // "http://127.0.0.1:<port>"
  std::string token() const { return token_; }

  // Plain HTTP on the server's port (path starts with "/").
  HttpReply get(const std::string& path) const;
  HttpReply post(const std::string& path, const nlohmann::json& body) const;

  // Control channel.
  nlohmann::json clients() const;  // {clients: [{id, connected, events, pings, ...}], rejected}
  nlohmann::json sent(const std::string& client, const std::string& event = "") const;
  bool wait_sent(const std::string& client, const std::string& event, int count = 1,
                 std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // data null: the event goes without payload; count > 1: a burst of the same event.
  void push(const std::string& client, const std::string& event,
            const nlohmann::json& data = nullptr, int count = 1) const;
  void raw(const std::string& client, const std::vector<std::string>& frames) const;
  void drop(const std::string& client, const std::string& how = "close") const;
  void answer_pings(const std::string& client, bool answer) const;
  // Faults. A stall holds every request, event and packet for `ms`, then lets them go in
  // order. A restart cuts every link, lets nothing in for `down`, makes each game route forget
  // its rooms' memory and, with `balance`, sets every account to it.
  void stall(std::chrono::milliseconds ms) const;
  void restart(std::chrono::milliseconds down, std::optional<double> balance = std::nullopt) const;

 private:
  int pid_ = -1;
  int stdin_fd_ = -1;  // the server exits when this closes, even if we die
  int port_ = 0;
  std::string token_ = "1234";
};

// Polls cond every 2 ms, calling step() first (e.g. the client's poll), until cond holds
// or the timeout passes. Returns cond's last value.
template <class Step, class Cond>
bool run_until(Step step, Cond cond, std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace test_support

#include <thread>

template <class Step, class Cond>
bool test_support::run_until(Step step, Cond cond, std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    step();
    if (cond()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}
