#include "Shared/Points.h"

#include <charconv>
#include <optional>

#include "LobbyScripts/Constants.h"
#include "LobbyScripts/ServerNumber.h"
#include "Shared/WebRequest.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace Shared {

namespace {
struct BalanceData {
  engine::json balance;
  ENGINE_RECORD(BalanceData, balance)
};
struct BalanceReply {
  int status = 0;
  std::optional<BalanceData> data;
  ENGINE_RECORD(BalanceReply, status, data)
};
}  // namespace

std::string PointsText(double points) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, points, std::chars_format::fixed, 2);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0.00");
}

double StoredPoints() { return engine::Preferences::instance().get_float("points"); }

void StorePoints(double points) {
  auto& p = engine::Preferences::instance();
  p.set_float("points", static_cast<float>(points));
  p.save();
}

engine::Routine RequestBalance(std::function<void(double)> done) {
  net::FormFields fields;
  fields.emplace_back("email", "VQ" + engine::Preferences::instance().get_string("email"));
  auto sent = WebRequest::PostForm(LobbyScripts::Constants::MAINURL + "/user/onbalance", fields);
  const net::HttpResult& reply = co_await sent;
  const auto read = WebRequest::ReadReply<BalanceReply>(reply, "balance request");
  if (!read || read->status != 200 || !read->data) {
    engine::log_error("balance request: no balance in the reply; the shown balance stays");
    co_return;
  }
  const auto balance = LobbyScripts::ServerNumber(read->data->balance);
  if (!balance || *balance < 0) {
    engine::log_error("balance request: the balance is not a points figure; the shown balance stays");
    co_return;
  }
  if (done) done(*balance);
}

}  // namespace Shared
