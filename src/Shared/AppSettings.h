// The program's settings: API host, socket access token, data folder and the addresses
// the lobby panels post to. Filled once by the program at start-up; read on the main thread.
#pragma once
#include <chrono>
#include <string>

namespace Shared {

struct AppSettings {
  // "http://host[:port]" or "https://host[:port]"; a bare host means http.
  std::string host = "http://127.0.0.1:3000";
  std::string access_token = "1234";
  std::string data_folder;  // empty: the engine's default
  // An HTTP request with no complete reply by then ends as a connection error.
  std::chrono::milliseconds http_timeout{30000};
  std::string tls_ca_file;  // extra trusted CA (PEM) for https and wss, besides the system's

  static AppSettings& Get() {
    static AppSettings settings;
    return settings;
  }
};

}  // namespace Shared
