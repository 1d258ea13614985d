/*
 * Drives the history panel, the exit, the saved profile and the badge through the same events and
 * buttons a player's session uses, then reads the scene's sprites and texts. Labels are filled
 * with a marker text beforehand where a test must prove that an update left them alone. The exit
 * test starts as much as it can first, so that work outliving the table would show up in the
 * counts at the end.
 */
#include "DragonScripts/UI/UiHandler.h"

#include <gtest/gtest.h>

#include "tests/DragonScripts/table_fixture.h"

namespace {

using Screen = TableFixture;

TEST_F(Screen, TheHistoryPanelShowsGridStripAndSlotRows) {
  betting();
  deliver("OnWinNo", {{"winNo", {1, 2}}, {"previousWins", {2, 0}}, {"winningSpot", 2}});
  step();
  // The fourth matrix entry is 5, which has no marker in the grid, so this cell must keep its
  // sprite. Slot row 1 gets no record and keeps its text for the same reason.
  find("Cell3")->GetComponent<engine::Image>()->set_sprite("marker_kept");
  find("Slot1TigerCard")->GetComponent<engine::Text>()->set_text("kept");
  deliver("OnHistoryRecord", {{"matrixRecord", {0, 1, 2, 5}}, {"slotRecord", {{{"D", 9}, {"T", 4}}}}});
  step();
  EXPECT_TRUE(shown("HistoryPanel"));
  EXPECT_EQ(sprite("Cell0"), "marker_dragon");
  EXPECT_EQ(sprite("Cell1"), "marker_tie");
  EXPECT_EQ(sprite("Cell2"), "marker_tiger");
  EXPECT_EQ(sprite("Cell3"), "marker_kept");
  // The top strip comes from the previousWins of the result above, not from the history record.
  EXPECT_EQ(sprite("Top0"), "marker_tiger");
  EXPECT_EQ(sprite("Top1"), "marker_dragon");
  EXPECT_EQ(text("Slot0TigerCard"), "3");
  EXPECT_EQ(sprite("Slot0Tiger"), "slot_tiger_off");
  EXPECT_EQ(text("Slot0DragonCard"), "8");
  // Dragon's 9 beats Tiger's 4, so Dragon's half is lit.
  EXPECT_EQ(sprite("Slot0Dragon"), "slot_dragon_on");
  EXPECT_EQ(text("Slot1TigerCard"), "kept");
  // Equal cards select neither half; too many results fill what the grid holds.
  deliver("OnHistoryRecord",
          {{"matrixRecord", json(std::vector<int>(80, 1))}, {"slotRecord", {{{"D", 5}, {"T", 5}}}}});
  step();
  EXPECT_EQ(sprite("Slot0Tiger"), "slot_tiger_off");
  EXPECT_EQ(sprite("Slot0Dragon"), "slot_dragon_off");
  // Index 71 is the 72nd cell, filled from a list of 80.
  EXPECT_EQ(sprite("Cell71"), "marker_tie");
  find("CloseHistoryBtn")->GetComponent<engine::Button>()->click();
  EXPECT_FALSE(shown("HistoryPanel"));
  deliver_text("OnHistoryRecord", "[1,2]");
  // An array is no history record, yet the panel opens and keeps what it last showed.
  EXPECT_TRUE(shown("HistoryPanel"));
  EXPECT_EQ(sprite("Cell0"), "marker_tie");
}

// Leaving loads the lobby at once; nothing of the table runs after it is gone, whatever
// it was in the middle of.
TEST_F(Screen, ExitLoadsTheLobbyAndLeavesNothingRunning) {
  betting();
  tap("TigerSpot");
  deliver("OnBotsData", {{"onlinePlayersBets", {0, 1, 2}}, {"botsBets", {{{"botIndex", 0}, {"dataIndex", 0}}}}});
  deliver("OnWinNo", {{"winNo", {1, 2}}, {"winningSpot", 2}, {"botsBetsDetails", bots(6, 10)}});
  deliver("OnPlayerWin", {{"winAmount", 20}});
  deliver("OnWait");
  // A few frames let the chips, the reveal, the win and the wait get going, so that the exit
  // interrupts them.
  step(3);
  engine::LogCapture log;
  find("ExitBtn")->GetComponent<engine::Button>()->click();
  step(2);
  EXPECT_EQ(engine::world().active_scene_name(), "MainScene");
  EXPECT_TRUE(log.contains("onleaveRoom not sent: no socket connection"));
  EXPECT_FALSE(ui());
  EXPECT_FALSE(timer());
  EXPECT_FALSE(chips());
  // Six seconds is longer than the five of a full reveal, so leftover work would have had its
  // turn.
  run(6);
  EXPECT_EQ(engine::world().routine_count(), 0u);
  EXPECT_EQ(engine::tween::active_count(), 0u);
}

TEST_F(Screen, QuittingKeepsTheShownBalanceInTheLocalProfile) {
  betting("1234.5");
  engine::world().application_quit();
  // The balance is saved as the label shows it, with two decimals, and not as the server sent it.
  EXPECT_EQ(engine::Preferences::instance().get_string("_balance"), "1234.50");
  EXPECT_EQ(engine::Preferences::instance().get_string("deviceId"), "1");
}

TEST_F(Screen, TheNameLineShowsTheProfilesDeviceIdAndEveryOpeningShowsABadge) {
  betting();
  EXPECT_EQ(text("PlayerName"), "1");
  // Either badge may come at one opening, so a single one proves little; over twenty, both have to
  // turn up, and exactly one at a time.
  int dragon = 0, tiger = 0;
  for (int i = 0; i < 20; ++i) {
    deliver("OnTimerStart");
    dragon += shown("PredictionDragon");
    tiger += shown("PredictionTiger");
    EXPECT_NE(shown("PredictionDragon"), shown("PredictionTiger"));
  }
  EXPECT_GT(dragon, 0);
  EXPECT_GT(tiger, 0);
}

}  // namespace
