// The account screens' wire records: the transfer body, the status reply, the account row
// of "OnUserProfile" and the password screen's records. Plain records, any thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "LobbyScripts/Constants.h"
#include "engine/json_record.h"

// The status of a transfer, an accept or a reject; status 200 is success.
struct Status {
  std::int32_t status = 0;
  std::string message;
  std::string error;
  ENGINE_RECORD(Status, status, message, error)
};

// The account row of "OnUserProfile". Its password column is not declared on purpose: the
// reader drops it, so it is never kept, logged or shown. Numbers are kept as the server
// sent them and read tolerantly where they are used (only coins is).
struct PlayerProfile {
  engine::json id;
  std::string distributor_id;
  std::string user_id;
  std::string username;
  engine::json IMEI_no;
  std::string device;
  std::string last_logged_in;
  std::string last_logged_out;
  engine::json IsBlocked;
  std::string created_at;
  std::string updated_at;
  engine::json active;
  engine::json coins;  // the server balance, a whole number
  ENGINE_RECORD(PlayerProfile, id, distributor_id, user_id, username, IMEI_no, device, last_logged_in,
                last_logged_out, IsBlocked, created_at, updated_at, active, coins)
};

namespace Accountscript {

// The body of "OnSendPoints", written in this order.
struct userData {
  std::string senderId;
  std::string receiverId;
  std::int32_t points = 0;
  std::string pin;
  ENGINE_RECORD(userData, senderId, receiverId, points, pin)
};

struct ChangePasswordResponce {
  std::string message;
  std::string status;
  ENGINE_RECORD(ChangePasswordResponce, message, status)
};

// Declared for the server's other account calls; nothing sends or reads them.
struct ChangePasswordForm {
  std::string user_id;
  std::string password;
  std::string device;
  ENGINE_RECORD(ChangePasswordForm, user_id, password, device)
};
struct ProfileData {
  std::string status;
  std::string message;
  std::string points;
  std::string device;
  std::string user_id;
  ENGINE_RECORD(ProfileData, status, message, points, device, user_id)
};
struct Profile {
  ProfileData user_data;
  ENGINE_RECORD(Profile, user_data)
};

}  // namespace Accountscript

// Two values some screens once shared; nothing reads them.
struct staticselector {
  static inline std::int32_t amount = 0;
  static inline std::string notification;
};

// The reply envelopes the account screens read. `data` may be absent from a reply.
using SendPointsReply = LobbyScripts::BackEndData3<std::optional<Status>>;
using UserProfileReply = LobbyScripts::BackEndData3<std::optional<PlayerProfile>>;
using ChangePasswordReply = Dez::Ezezed::Frontend::Data::BackEndData3<std::optional<Accountscript::ChangePasswordResponce>>;

namespace MyAccount {

// The player id every account request carries: "VQ" + the stored "email".
std::string PlayerId();
// data.coins of an "OnUserProfile" reply as whole-number text; none (after a log line)
// when the reply is unreadable or carries no number there.
std::optional<std::string> CoinsText(const std::string& reply, const char* what);

// A server amount (12, 12.0, "12") as whole-number text; "0" after a log line otherwise.
std::string WholeNumberText(const engine::json& value, const char* what);
// "2026-12-27 13:05:09" or "2026-12-27T13:05:09.000Z" as the device's general date and
// time ("12/27/2026 1:05:09 PM"); any other text is shown as it came.
std::string GeneralDateTime(const std::string& text);

}  // namespace MyAccount
