// The program's settings: API host, socket access token, data folder and the addresses
// the lobby panels post to. Filled once by the program at start-up; read on the main thread.
#pragma once
#include <chrono>
#include <cstdint>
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

  // The lobby panels' addresses and the password recovery's host. Empty: derived from
  // `host` when a scene is built (LobbyScripts/PanelAddresses.h), so one --host moves them all.
  std::string profile_url;         // "" -> MAINURL + "/user/updateProfile"
  std::string rank_url;            // "" -> MAINURL + "/user/myRank"
  std::string safe_url;            // "" -> MAINURL + "/user/safeLocker"
  std::string shop_url;            // "" -> MAINURL + "/user/shop"
  std::string diamond_add_url;     // "" -> MAINURL + "/user/AddDiamond" (offer check and add-diamond)
  std::string diamond_offer_url;   // "" -> MAINURL + "/user/DiamondOfferDatails"
  std::string payment_url_prefix;  // "" -> host + "/payment/pay?user_id="
  std::string recovery_host;       // "" -> host
  std::int64_t sign_up_phone = 0;  // the phone sent with a sign-up; 0: the number typed

  static AppSettings& Get() {
    static AppSettings settings;
    return settings;
  }
};

}  // namespace Shared
