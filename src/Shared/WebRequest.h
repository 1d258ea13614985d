// The app's one HTTP client on the world's frame: requests start on the main thread and
// complete in the frame's poll phase, so every reply is handled where the UI runs.
// Process-wide; main thread only.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "Shared/GetObjectOfType.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "net/http_client.h"

namespace Shared {

class WebRequest {
 public:
  // Created on first use and polled once per frame from then on; times requests out
  // on the world's clock with AppSettings::http_timeout.
  static net::HttpClient& Client();

  // Awaitable from a routine; each request is sent once.
  static engine::Async<net::HttpResult> Get(std::string url);
  static engine::Async<net::HttpResult> PostForm(std::string url, const net::FormFields& fields);
  static engine::Async<net::HttpResult> PostJson(std::string url, std::string json_utf8);

  // The live games' form POST: MAINURL + "/user/" + path with playerId = "VQ" + the
  // stored "email" and, when given, game_id.
  static engine::Async<net::HttpResult> PostGameForm(std::string_view path, std::string_view game_id = {});

  // A form POST sent and waited for at once, for the quit, when no frame follows. Every
  // such post of one quit shares quit_budget from the first one, so a dead server holds
  // the quit that long at most; once it is spent, a post fails at once without a send.
  static net::HttpResult PostFormAtQuit(const std::string& url, const net::FormFields& fields);
  static constexpr std::chrono::milliseconds quit_budget{2000};
  // The reply of a game request read as T; none after logging "Error" and the failure
  // (a connection error or an unreadable body). The caller acts only on status 200.
  template <class T>
  static std::optional<T> ReadReply(const net::HttpResult& result, std::string_view what) {
    if (!result.ok()) {
      engine::log_error("Error " + std::string(what) + ": " + result.error_text);
      return std::nullopt;
    }
    return GetObjectOfType<T>(result.body);
  }

};

}  // namespace Shared
