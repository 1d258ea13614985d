// Points as the tables show and store them: the two-decimal text, the stored "points"
// figure, and the server's balance asked for when a table cannot know it. Main thread.
#pragma once
#include <functional>
#include <string>

#include "engine/routine.h"

namespace Shared {

// "F2": two decimals, '.' as the point whatever the locale.
std::string PointsText(double points);

// The stored "points", which the lobby and every game start from.
double StoredPoints();
void StorePoints(double points);

// The lobby's balance request ("/user/onbalance", form `email`). `done` runs with the
// server's figure only when the reply carries one; a failure is logged and changes nothing.
engine::Routine RequestBalance(std::function<void(double)> done);

}  // namespace Shared
