#include "tests/Roulette/roulette_fixture.h"

namespace roulette_test {
namespace {

// The round's stakes against what the server holds: a won round's chips stay on the table
// until the take, and neither undo nor clear may give them back.
class Stakes : public RouletteTest {
 protected:
  // 100 on 17, confirmed, and 17 comes up: 3600 to take.
  void won_round() {
    enter(5, 0);
    open_round(25);
    cmd("tap chipNo100Btn");
    cmd("tap 17");
    cmd("tap BetOkBtn");
    ASSERT_TRUE(until_network([&] { return text("Message") == "Your Bet Has Been Accepted"; }));
    finish_round(17);
    ASSERT_EQ(text("Win"), "3600");
    ASSERT_EQ(text("Balance"), "4900.00");
  }
};

TEST_F(Stakes, UndoInTheRoundAfterAWinGivesNothingBack) {
  won_round();
  open_round(25);
  ASSERT_EQ(stake("17"), 100);  // the won chip stays until the take
  cmd("tap UndoBtn");
  cmd("tap CancelBtn");
  EXPECT_EQ(text("Balance"), "4900.00");
  EXPECT_EQ(stake("17"), 100);
  cmd("tap TakeBtn");
  ASSERT_TRUE(until([&] { return text("Win") == "0"; }, 10));
  settle();
  run_for(0.5);
  EXPECT_EQ(text("Balance"), "8500.00");
  EXPECT_EQ(state()["players"][kPlayer]["win"], 0);
}

TEST_F(Stakes, ClearAfterAReturnWithAPendingWinGivesNothingBack) {
  won_round();
  cmd("tap ExitBtn");
  ASSERT_TRUE(until_network([&] { return engine::world().active_scene_name() == "MainScene"; }));
  control("round", {{"seconds", 25}});  // the room moves on while the player is away
  engine::world().load_scene("New_RouletteGame", engine::LoadMode::Additive);
  ASSERT_TRUE(until_network([&] { return engine::world().active_scene_name() == "New_RouletteGame"; }));
  ASSERT_TRUE(until_network([&] { return text("Win") == "3600"; }));
  run_for(0.55);  // the restore's fetch goes half a second after the win reply
  ASSERT_TRUE(until_replied([&] { return stake("17") == 100; }));
  cmd("tap CancelBtn");
  cmd("tap UndoBtn");
  EXPECT_EQ(text("Balance"), "4900.00");
  EXPECT_EQ(stake("17"), 100);
  cmd("tap TakeBtn");
  ASSERT_TRUE(until([&] { return text("Win") == "0"; }, 10));
  settle();
  run_for(0.5);
  EXPECT_EQ(text("Balance"), "8500.00");
}

}  // namespace
}  // namespace roulette_test
