#include "Bingo/Gameplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JokerBonus/Scripts/GameHandler.h"
#include "Shared/Points.h"
#include "scenes/lobby_scenes.h"
#include "tests/support/http_game_fixture.h"

namespace {

// Joker Bonus starts from the stored "points": after Bingo it must be the server's balance,
// or the table states a balance at its take that the server cannot accept.
class BingoThenJokerTest : public game_test::HttpGameTest {
 protected:
  int n(int cell) { return scenes::bingo_ticket_number(0, cell); }
};

TEST_F(BingoThenJokerTest, JokerTakesAWinFromTheBalanceBingoLeft) {
  const struct {
    const char* what;
    std::vector<int> draw;
    double bingo_left;
  } cases[] = {
      // Two stakes on the first ticket: no line on it, then its top row, paid 5 a point.
      {"a lost round", {n(0), n(2), n(4), n(10), n(12), 1}, -2},
      {"a won round, taken", {n(0), n(1), n(2), n(24), n(15), 2}, -2 + 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const double start = server_balance();
    prefs().set_float("points", static_cast<float>(start));
    load("Bingo");
    control("fix", {{"bingo", {c.draw}}});
    tap("Stake1");
    tap("Stake1");
    tap("Start");
    ASSERT_TRUE(run_until([&] { return requests("/user/bingoBetsPlaced") > 0 && !Gameplay::instance->Busy(); }));
    if (text_of("Win") != "0") {
      tap("Take");
      ASSERT_TRUE(run_until([&] { return text_of("Win") == "0" && !Gameplay::instance->Busy(); }));
    }
    EXPECT_EQ(server_balance(), start + c.bingo_left);
    EXPECT_EQ(text_of("Balance"), Shared::PointsText(start + c.bingo_left));
    EXPECT_EQ(prefs().get_float("points"), start + c.bingo_left);

    // Straight on to the Joker table, as the lobby's button does before its own refresh.
    load("JokerBonusGameScene");
    auto* joker = engine::world().find_object_of_type<GameHandler>();
    ASSERT_NE(joker, nullptr);
    EXPECT_EQ(text_of("Balance"), Shared::PointsText(start + c.bingo_left));
    control("fix", {{"deals", {{{10, 3}, {10, 2}, {2, 0}, {5, 1}, {7, 2}}}}});  // a pair of Queens pays 2
    tap("Bet");
    tap("Deal");
    ASSERT_TRUE(run_until([&] { return requests("/user/jokerBetPlaced") > 0 && !joker->Dealing(); }));
    ASSERT_TRUE(joker->isHand);
    tap("Take");
    ASSERT_TRUE(run_until([&] { return requests("/user/jokerTakeAmount") > 0 && !joker->Taking(); }));
    EXPECT_FALSE(joker->isHand);  // the server accepted the take
    EXPECT_EQ(server_balance(), start + c.bingo_left - 1 + 2);
    EXPECT_EQ(text_of("Balance"), Shared::PointsText(start + c.bingo_left - 1 + 2));
    control("reset", nlohmann::json::object());
  }
}

}  // namespace
