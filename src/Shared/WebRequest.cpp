/*
 * Builds GET, form and JSON requests and sends them through one shared HTTP client. start fills in
 * the timeout and the CA file, then returns an Async that the client's callback completes; the
 * hook set up in Client() polls that client. PostFormAtQuit uses neither the shared client nor the
 * hook and waits for its result, because no later frame can be counted on.
 */
#include "Shared/WebRequest.h"

#include <chrono>
#include <cstdint>
#include <optional>

#include "LobbyScripts/Constants.h"
#include "Shared/AppSettings.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace Shared {
namespace {

// Reads the settings for each request, so a changed timeout applies from the next one on. The
// callback completes its own copy of reply, and that ends the wait on the returned one.
engine::Async<net::HttpResult> start(net::HttpRequest request) {
  request.timeout = AppSettings::Get().http_timeout;
  request.tls_ca_file = AppSettings::Get().tls_ca_file;
  engine::Async<net::HttpResult> reply;
  WebRequest::Client().send(std::move(request), [reply](const net::HttpResult& r) mutable { reply.complete(r); });
  return reply;
}

}  // namespace

net::HttpClient& WebRequest::Client() {
  // Never destroyed: at exit the TLS library may already be gone under its connections.
  static net::HttpClient& client = *new net::HttpClient([] {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(engine::world().clock().now());
  });
  // Empty before the first call, so it differs from any generation and the first call installs the
  // poll hook as well.
  static std::optional<std::uint64_t> generation;
  static engine::World::HookId hook = 0;
  // A reset world gets the poll hook afresh; its old requests have nobody left to answer.
  if (generation != engine::world().generation()) {
    generation = engine::world().generation();
    client.cancel_all();
    engine::world().remove_hook(hook);
    // The hook calls Client() again; with the generation already stored above, that call skips
    // this block and just returns the client to poll.
    hook = engine::world().add_hook(engine::FramePhase::Poll, [] { Client().poll(); });
  }
  return client;
}

engine::Async<net::HttpResult> WebRequest::Get(std::string url) {
  net::HttpRequest r;
  r.url = std::move(url);
  return start(std::move(r));
}

engine::Async<net::HttpResult> WebRequest::PostForm(std::string url, const net::FormFields& fields) {
  net::HttpRequest r;
  r.method = net::HttpMethod::Post;
  r.url = std::move(url);
  r.content_type = "application/x-www-form-urlencoded";
  r.body = net::form_encode(fields);
  return start(std::move(r));
}

engine::Async<net::HttpResult> WebRequest::PostJson(std::string url, std::string json_utf8) {
  net::HttpRequest r;
  r.method = net::HttpMethod::Post;
  r.url = std::move(url);
  r.content_type = "application/json";
  r.body = std::move(json_utf8);
  return start(std::move(r));
}

engine::Async<net::HttpResult> WebRequest::PostGameForm(std::string_view path, std::string_view game_id) {
  net::FormFields fields{{"playerId", "VQ" + engine::Preferences::instance().get_string("email")}};
  // Without a game id the field is left out altogether, not sent empty, so the form holds just
  // playerId.
  if (!game_id.empty()) fields.emplace_back("game_id", std::string(game_id));
  return PostForm(LobbyScripts::Constants::MAINURL + "/user/" + std::string(path), fields);
}

net::HttpResult WebRequest::PostFormAtQuit(const std::string& url, const net::FormFields& fields) {
  using steady = std::chrono::steady_clock;
  // One budget per world: a test that resets the world quits afresh.
  static std::optional<std::uint64_t> generation;
  // Measured on steady_clock, so a change of the system time neither stretches nor shortens the
  // budget.
  static steady::time_point deadline;
  if (generation != engine::world().generation()) {
    generation = engine::world().generation();
    // Set by the first quit post of a world and not moved by later ones. If the first post takes
    // 1300 ms, a second one right after it gets about 700 ms; with 30 ms left, a post returns
    // Timeout unsent.
    deadline = steady::now() + quit_budget;
  }
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady::now());
  if (left < std::chrono::milliseconds(50)) {  // too little left to be worth a send
    net::HttpResult r;
    r.error = net::HttpError::Timeout;
    r.error_text = "not sent: the quit's " + std::to_string(quit_budget.count()) + " ms are spent";
    return r;
  }
  return net::post_form_now(url, fields, left, AppSettings::Get().tls_ca_file);
}

}  // namespace Shared
