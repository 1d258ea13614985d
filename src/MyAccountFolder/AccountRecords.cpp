/*
 * Turns account replies and stored values into text for display. Bad input is handled by kind: a
 * missing balance gives none, so the caller can keep the old one, a bad number gives "0", and an
 * unreadable date comes back unchanged.
 */
#include "MyAccountFolder/AccountRecords.h"

#include <cstdio>

#include "LobbyScripts/ServerNumber.h"
#include "Shared/GetObjectOfType.h"
#include "Shared/Points.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace MyAccount {

std::string PlayerId() { return "VQ" + engine::Preferences::instance().get_string("email"); }

std::optional<std::string> CoinsText(const std::string& reply, const char* what) {
  const auto env = Shared::GetObjectOfType<UserProfileReply>(reply);
  if (!env || !env->data) {
    engine::log_error(std::string(what) + ": profile reply without an account row; balance unchanged");
    return std::nullopt;
  }
  const auto coins = Shared::ReadPoints(env->data->coins, what);
  if (!coins) {
    engine::log_error(std::string(what) + ": no figure in data.coins; balance unchanged");
    return std::nullopt;
  }
  return Shared::WholePointsText(*coins);
}

std::string WholeNumberText(const engine::json& value, const char* what) {
  if (const auto n = LobbyScripts::ServerInt32(value)) return std::to_string(*n);
  engine::log_error(std::string(what) + ": no number in " + engine::dump(value) + "; shown as 0");
  return "0";
}

std::string GeneralDateTime(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char sep = 0;
  // All seven fields must be read, the separator among them; text after the seconds is ignored.
  // The day is checked only against 31, not the month's length.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &y, &mo, &d, &sep, &h, &mi, &s) != 7 ||
      (sep != ' ' && sep != 'T') || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 || h < 0 ||
      mi < 0 || s < 0) {
    return text;
  }
  // Hours 0 and 12 both show as 12, so "2024-03-05T00:07:09" becomes "3/5/2024 12:07:09 AM" and
  // hour 13 becomes 1 PM.
  const int h12 = h % 12 == 0 ? 12 : h % 12;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", mo, d, y, h12, mi, s, h < 12 ? "AM" : "PM");
  return buf;
}

}  // namespace MyAccount
