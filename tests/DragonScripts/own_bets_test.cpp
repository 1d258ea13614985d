/*
 * Follows the player's chips from the tap on a spot to the landed chip, checking balance, own
 * stake, table total and the chip object together. A test opens betting, picks a chip, taps a spot
 * and then lets time run, because the chip does not land at once. Messages from the server are
 * delivered by hand, which also brings in other players' chips; those count toward the table total
 * but not toward the player's own stake or balance.
 */
#include "DragonScripts/Gameplay/Chips.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/DragonScripts/table_fixture.h"

namespace {

class OwnBets : public TableFixture {
 protected:
  // Does nothing when there is no play area.
  void pick(int value) {
    if (auto* area = PlayAreaScript::Instance.get()) area->BetValueSelect(value);
  }
  // Chips are children of the spot's holder in the order they were placed, so 0 is the oldest and
  // the count less one is the newest. Gives null when the spot has no holder.
  engine::GameObject* chip_on(const std::string& spot, std::size_t i = 0) const {
    auto* holder = find(spot + "Chips");
    return holder ? holder->child(i) : nullptr;
  }
};

// After 0.1 s the debit, stake and chip object are already there while the chip may still be
// flying; only after the further 0.3 s is its position compared.
TEST_F(OwnBets, ATapOnTigerDebitsStakesAndFliesOneChipInAQuarterSecond) {
  betting();
  pick(500);
  tap("TigerSpot");
  run(0.1);
  EXPECT_EQ(text("Balance"), "9500.00");
  EXPECT_EQ(text("TigerBet"), "500");
  EXPECT_EQ(text("TigerTotal"), "500");
  EXPECT_EQ(ui()->dragonBets + ui()->tieBetsBets, 0);
  ASSERT_EQ(chips_on("Tiger"), 1u);
  EXPECT_EQ(chip_on("Tiger")->name(), "TableChip500");
  run(0.3);
  EXPECT_EQ(chip_on("Tiger")->world_position(), find("TigerChipPos")->world_position());
}

// Unlike the Tiger chip above, which lands exactly on its point, these are spread, up to 50 units
// sideways.
TEST_F(OwnBets, DragonChipsScatterAroundTheirPoint) {
  betting();
  bet("DragonSpot");
  bet("DragonSpot");
  run(0.5);
  ASSERT_EQ(chips_on("Dragon"), 2u);
  const engine::Vec3 at = find("DragonChipPos")->world_position();
  const engine::Vec3 a = chip_on("Dragon", 0)->world_position(), b = chip_on("Dragon", 1)->world_position();
  EXPECT_NE(a, b);
  for (auto p : {a, b}) EXPECT_LE(std::fabs(p.x - at.x), 50.f);
}

// The rest must be above zero, not merely zero: 10.5 less 10 leaves 0.50 and is taken, while 10
// less 10 would leave nothing and is refused.
TEST_F(OwnBets, AChipIsTakenOnlyWhileTheBalanceStaysAboveZero) {
  const struct {
    const char* balance;
    int chip;
    bool taken;
    const char* left;
  } cases[] = {{"10000", 10000, false, "10000.00"}, {"10000", 5000, true, "5000.00"}, {"10.5", 10, true, "0.50"},
               {"10", 10, false, "10.00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.balance + std::string(" - ") + std::to_string(c.chip));
    // Gives each row a fresh table, since a chip from the row before would change both the balance
    // and the count.
    SetUp();
    betting(c.balance);
    pick(c.chip);
    tap("TieSpot");
    run(0.3);
    EXPECT_EQ(text("Balance"), c.left);
    EXPECT_EQ(ui()->tieBetsBets, c.taken ? c.chip : 0);
    EXPECT_EQ(chips_on("Tie"), c.taken ? 1u : 0u);
    TearDown();
  }
}

// The tap's chip is the one debited, staked, announced and shown, whatever the player
// picks before it lands.
TEST_F(OwnBets, PickingAnotherChipRightAfterATapChangesNothingOfThatTap) {
  betting();
  pick(100);
  tap("DragonSpot");
  pick(1000);
  run(0.3);
  EXPECT_EQ(text("Balance"), "9900.00");
  EXPECT_EQ(text("DragonBet"), "100");
  EXPECT_EQ(text("DragonTotal"), "100");
  EXPECT_EQ(chip_on("Dragon")->name(), "TableChip100");
}

TEST_F(OwnBets, ChipsWithoutATemplateOfTheirOwnStillShow) {
  // The balance is raised because the 10000 chip would be refused at the usual 10000. The
  // substitute template affects only the look: the stake still adds up to 25 + 10000 = 10025.
  betting("50000");
  const struct {
    int chip;
    const char* shows;
  } cases[] = {{25, "TableChip10"}, {10000, "TableChip5000"}};
  for (const auto& c : cases) {
    pick(c.chip);
    bet("TigerSpot");
    run(0.3);
    EXPECT_EQ(chip_on("Tiger", chips_on("Tiger") - 1)->name(), c.shows);
  }
  EXPECT_EQ(ui()->tigerBets, 10025);
}

TEST_F(OwnBets, TheFirstTapPathTakesTheSameChipAndIgnoresObjectsThatAreNoSpot) {
  betting();
  pick(50);
  chips()->CreateChip(find("TigerSpot"), {});
  // The background is no spot, so of the two calls only the first is debited: 10000 - 50 = 9950.
  chips()->CreateChip(find("Background"), {});
  run(0.3);
  EXPECT_EQ(text("Balance"), "9950.00");
  EXPECT_EQ(chips_on("Tiger"), 1u);
  deliver("OnTimeUp");
  step();
  chips()->CreateChip(find("TigerSpot"), {});
  EXPECT_EQ(text("Balance"), "9950.00");
}

TEST_F(OwnBets, TheChipSelectorTakesOnlyTheTablesChips) {
  for (int v : {20, 0, -5, 200}) {
    // 20 and 200 are positive but not chips of this table; a refused value leaves the earlier
    // choice, here the starting 10, in place.
    pick(v);
    EXPECT_EQ(ui()->currentChip, Shared::Chip::Chip10) << v;
  }
  pick(25);
  EXPECT_EQ(ui()->currentChip, Shared::Chip::Chip25);
  // Takes a position, not a value: 3 marks the 100 chip and the mark on 10 goes out.
  PlayAreaScript::Instance->ChipImgSelect(3);
  EXPECT_TRUE(shown("ChipPick100"));
  EXPECT_FALSE(shown("ChipPick10"));
}

// Other players' chips come as "OnChipMove" and the room's join notices; only real chips
// of other players land.
TEST_F(OwnBets, OtherPlayersChipsLandButNotThisPlayersOwnEchoNorEmptyMoves) {
  betting();
  engine::LogCapture log;
  const struct {
    const char* event;
    json move;
    std::size_t tiger_chips;
    int tiger_total;
  } cases[] = {
      {"OnChipMove", {{"playerId", "77"}, {"chip", 500}, {"spot", 2}}, 1, 500},
      {"OnChipMove", {{"playerId", "41"}, {"chip", 500}, {"spot", 2}}, 1, 500},  // this player's echo
      {"OnAddNewPlayer", {{"playerId", "78"}}, 1, 500},
      {"OnGameStart", {{"playerId", "79"}, {"chip", 7}, {"spot", 2}}, 1, 500},
      {"OnPlayerExit", {{"playerId", "80"}, {"chip", 25}, {"spot", 2}}, 2, 525},
      {"OnChipMove", {{"playerId", "81"}, {"chip", 100}, {"spot", 9}}, 2, 525},
  };
  // The rows share one table, so totals carry over and their order matters. The 500 stays through
  // the echo, the notice without a chip and the unknown chip 7; then 25 makes it 525, and spot 9
  // adds nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.move.dump());
    deliver(c.event, c.move);
    run(0.3);
    EXPECT_EQ(chips_on("Tiger"), c.tiger_chips);
    EXPECT_EQ(ui()->rightTotalBets, c.tiger_total);
  }
  EXPECT_TRUE(log.contains("OnChipMove: no spot 9"));
  EXPECT_EQ(text("Balance"), "10000.00");
  EXPECT_EQ(ui()->tigerBets, 0);
  deliver("OnTimeUp");
  // Once time is up, another player's chip no longer counts, so the total stays at 525.
  deliver("OnChipMove", {{"playerId", "77"}, {"chip", 500}, {"spot", 2}});
  run(0.3);
  EXPECT_EQ(ui()->rightTotalBets, 525);
}

// The label shows the win rounded to a whole figure; the balance is the server's to tell
// (there is none here, so the join's figure stays). A win that is no points figure shows
// nothing; a seat's loss reads in red.
TEST_F(OwnBets, TheWinLabelShowsGainsInGreenAndLossesInRed) {
  betting();
  deliver("OnWinNo", {{"winNo", {1, 2}}, {"winningSpot", 2}});
  const struct {
    json amount;
    bool label;
    std::string reads;
  } cases[] = {{250, true, "+250"}, {0.4, true, "+0"}, {2.5, true, "+2"}, {0, false, ""}, {-20, false, ""},
               {"much", false, ""}};
  // The sign is judged before rounding, so 0.4 still shows a label, reading "+0"; 2.5 reads "+2",
  // so a half is not always rounded up.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount.dump());
    engine::LogCapture log;
    auto* text_widget = find("PlayerWinText")->GetComponent<engine::Text>();
    // Without this, a row that shows no label would still hold the text of the row before.
    text_widget->set_text("");
    deliver("OnPlayerWin", {{"winAmount", c.amount}});
    step();
    EXPECT_EQ(shown("PlayerWin"), c.label);
    EXPECT_EQ(text_widget->text(), c.reads);
    if (c.label) {
      EXPECT_EQ(text_widget->color(), engine::Color::green());
    }
    EXPECT_TRUE(log.contains("asking the server for the balance"));
    EXPECT_EQ(text("Balance"), "10000.00");
    run(1.5);  // 120 units at 200 a second
    EXPECT_FALSE(shown("PlayerWin"));
  }
  // Called directly because a win notice of -20 shows no label, as the rows above check.
  Dragon::player::MainPlayer::Instance->WinAnimation(-20);
  step();
  EXPECT_EQ(text("PlayerWinText"), "-20");
  EXPECT_EQ(find("PlayerWinText")->GetComponent<engine::Text>()->color(), engine::Color::red());
}

}  // namespace
