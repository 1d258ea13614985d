/*
 * Turns the server's figures into checked points with two decimals, formats points as text and
 * keeps the current figure in the preferences. Number and text readings both end in one range
 * check, and an empty result tells the caller to keep what it has. The balance request runs as a
 * coroutine: it posts the form, waits for the reply, passes the balance through the same readers
 * and hands on only a figure that survived.
 */
#include "Shared/Points.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "LobbyScripts/Constants.h"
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

namespace {
// The finite test comes first because NaN compares false with both limits and would otherwise pass
// as a good figure.
std::optional<double> Checked(double v, std::string_view shown, std::string_view what) {
  const char* why = !std::isfinite(v) ? "not a number" : v < 0 ? "negative" : v > kMaxPoints ? "beyond the range kept" : nullptr;
  if (why) {
    engine::log_error(std::string(what) + ": refused the figure " + std::string(shown) + " (" + why +
                      "); the last good figure stays");
    return std::nullopt;
  }
  // Rounds to the nearest cent: 12.346 becomes 1234.6, then 1235, then 12.35.
  return std::round(v * 100) / 100;
}

constexpr const char* kExactPoints = "points_exact";
}  // namespace

std::optional<double> ReadPoints(std::string_view text, std::string_view what) {
  if (engine::detail::trim_ascii(text).empty()) return std::nullopt;
  const auto d = engine::parse_double_tolerant(text);
  // At most 40 characters of the text are quoted, so a long reply cannot flood the log.
  const std::string shown = "\"" + std::string(text.substr(0, 40)) + "\"";
  if (!d) {
    engine::log_error(std::string(what) + ": refused the figure " + shown + " (not a number); the last good figure stays");
    return std::nullopt;
  }
  return Checked(*d, shown, what);
}

std::optional<double> ReadPoints(const engine::json& value, std::string_view what) {
  if (value.is_null()) return std::nullopt;
  if (value.is_string()) return ReadPoints(std::string_view(value.get_ref<const std::string&>()), what);
  if (value.is_number()) return Checked(value.get<double>(), engine::dump(value), what);
  engine::log_error(std::string(what) + ": refused " + std::string(value.type_name()) +
                    " where a figure belongs; the last good figure stays");
  return std::nullopt;
}

// Converted first, so both JSON types go through the same checks.
std::optional<double> ReadPoints(const nlohmann::json& value, std::string_view what) {
  return ReadPoints(engine::json(value), what);
}

bool ServerPoints::engine_read(const engine::json& j, ServerPoints& out, std::string&) {
  const auto v = ReadPoints(j, "points from the server");
  // A missing or refused figure empties the field, so a value from an earlier read cannot linger.
  if (v) out = *v;
  else out.reset();
  return true;
}

engine::json ServerPoints::engine_write() const { return has_value() ? engine::json(**this) : engine::json(nullptr); }

std::string PointsText(double points) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, points, std::chars_format::fixed, 2);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0.00");
}

std::string WholePointsText(double points) {
  char buf[64];
  // Truncated before formatting, since zero decimals would round: 99.99 gives "99", not "100".
  const auto r = std::to_chars(buf, buf + sizeof buf, std::trunc(points), std::chars_format::fixed, 0);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}

double StoredPoints() {
  const auto& p = engine::Preferences::instance();
  const float stored = p.get_float("points");
  // The exact copy counts only while it agrees with the float entry: a writer that knows
  // only "points" has the last word.
  if (const auto exact = engine::parse_double_tolerant(p.get_string(kExactPoints));
      exact && static_cast<float>(*exact) == stored) {
    return *exact;
  }
  return stored;
}

// Expects a figure already rounded to cents. 0.125 would be kept as the text "0.12", whose float
// differs from the "points" entry, and StoredPoints would then fall back to the float.
void StorePoints(double points) {
  auto& p = engine::Preferences::instance();
  p.set_float("points", static_cast<float>(points));
  p.set_string(kExactPoints, PointsText(points));
  p.save();
}

// `done` is taken by value so that it lives in the coroutine until the reply arrives.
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
  const auto balance = ReadPoints(read->data->balance, "balance request");
  // A null or blank balance ends here without a log line; a refused one was logged by ReadPoints.
  if (!balance) co_return;
  if (done) done(*balance);
}

}  // namespace Shared
