// Points as the tables show and store them: the two-decimal text, the stored "points"
// figure, and the server's balance asked for when a table cannot know it. Main thread.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json_record.h"
#include "engine/routine.h"

namespace Shared {

// The largest balance, win or stake a table keeps; beyond it a figure is a broken or hostile
// reply. Every figure up to it, to the cent, is exact in a double.
inline constexpr double kMaxPoints = 1e12;

// The one reader of the server's points figures, in every game: a number or a text holding
// one, to two decimals. Negative, not a number, or beyond kMaxPoints: none, after a log line
// naming `what`; the caller keeps its last good figure. Null and "" are no figure (no line).
std::optional<double> ReadPoints(const engine::json& value, std::string_view what);
std::optional<double> ReadPoints(const nlohmann::json& value, std::string_view what);
std::optional<double> ReadPoints(std::string_view text, std::string_view what);

// A points field of a server's record, read by ReadPoints: empty when the reply left it out
// or its figure was refused. A refused figure never fails the rest of the record.
struct ServerPoints : std::optional<double> {
  using std::optional<double>::optional;
  static bool engine_read(const engine::json& j, ServerPoints& out, std::string& why);
  engine::json engine_write() const;
};

// "F2": two decimals, '.' as the point whatever the locale.
std::string PointsText(double points);
// The whole figure, for the rooms that show no decimals: 100000, never 1e+05.
std::string WholePointsText(double points);

// The stored "points", which the lobby and every game start from. The float entry stays what
// it always was; an exact copy beside it keeps figures past a float's 24 bits whole.
double StoredPoints();
void StorePoints(double points);

// The lobby's balance request ("/user/onbalance", form `email`). `done` runs with the
// server's figure only when the reply carries one; a failure is logged and changes nothing.
engine::Routine RequestBalance(std::function<void(double)> done);

}  // namespace Shared
