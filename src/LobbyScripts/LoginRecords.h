// The login's wire records: the request LoginForm and the reply LoginStatus with the
// account row it carries. Plain records, any thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/json_record.h"

// Written with the field-order writer, in this order.
struct LoginForm {
  std::string email;  // "VQ" + the typed login id
  std::string password;
  std::string device_id;
  ENGINE_RECORD(LoginForm, email, password, device_id)
};

namespace Dez::Ezezed::WebUtils {

// The account row of the login reply. Its password column is not declared on purpose:
// the reader drops it, so it is never kept, logged or shown. Numbers are kept as the
// server sent them and read tolerantly where they are used.
struct data {
  std::string id;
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
  engine::json coins;  // the balance
  ENGINE_RECORD(data, id, distributor_id, user_id, username, IMEI_no, device, last_logged_in, last_logged_out,
                IsBlocked, created_at, updated_at, active, coins)
};

struct LoginStatus {
  std::string status;  // "200" is success; a number 200 reads as "200"
  std::string message;
  engine::json coins;  // not used
  std::optional<Dez::Ezezed::WebUtils::data> data;
  ENGINE_RECORD(LoginStatus, status, message, coins, data)
};

}  // namespace Dez::Ezezed::WebUtils
