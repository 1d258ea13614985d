/*
 * Plays the table roulette scene through console taps on the driven clock and checks the money,
 * the stakes, the shown texts and the saved record against each other. Each test opens the table,
 * taps chips and buttons, and lets time pass with run(), so the waits are tied to the 3 s opening,
 * the 20 s countdown, the spin and the sweep. A forced result has to be set after SetUp(), which
 * clears the list, and before the countdown ends. The money leaves the player when a chip is
 * placed, so most checks look at the money and the stakes together.
 */
#include "Scripts/Components/Table.h"

#include <gtest/gtest.h>

#include "Common/TableRoulette/GameManager.h"
#include "Scripts/Commands/Commands.h"
#include "Scripts/Components/Round.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "tests/Scripts/table_fixture.h"

namespace {

using table_test::TableFixture;

class TableGame : public TableFixture {};

std::string saved() {
  auto t = engine::read_file(Infrastructure::SaveRoundGateway::file_path());
  return t ? *t : "<none>";
}

TEST_F(TableGame, AFreshStartCreatesTheRecordAndOpensTheTable) {
  // Set before the table opens, and unlike the 10000 of a new record, so that the two figures
  // cannot be mistaken for each other.
  engine::Preferences::instance().set_int("Balance", 5000);
  open_table();
  // The table is a JSON text inside the JSON record, hence the escaped quotes. Comparing the whole
  // text also fixes the order of the fields and the absence of spaces.
  EXPECT_EQ(saved(), R"({"idPlayer":"Kenzo318","playerMoney":10000,"playerTable":"{\"TableChips\":[]}"})");
  EXPECT_EQ(money(), 10000);
  EXPECT_EQ(text("BalanceTxt"), "5000");  // the manager's own figure
  EXPECT_TRUE(a().table.currentTableActive.value());
  ASSERT_NE(a().table.currentChipSelected, nullptr);
  EXPECT_EQ(a().table.currentChipSelected->chipkey, ViewModel::KeyFicha::Chip1);
}

TEST_F(TableGame, StakesStackRefuseWhatTheMoneyCannotCoverAndUndoGivesTheLastChipBack) {
  open_table();
  // Set after the opening, which fills the money from the record. 10 covers exactly two chips of
  // 5, so the third tap finds 0.
  a().money.characterMoney = 10;
  console("tap Chip5");
  run(0.1);  // the chip reaches the selector's trigger
  EXPECT_EQ(a().table.currentChipSelected->chipkey, ViewModel::KeyFicha::Chip5);
  console("tap Number_7");
  console("tap Number_7");
  console("tap Number_7");  // refused: no money left
  EXPECT_EQ(money(), 0);
  EXPECT_EQ(bet(), 10);
  EXPECT_EQ(text("PlacedBetsTxt"), "10");  // only accepted chips count
  auto* b = a().find_button("Number_7");
  EXPECT_EQ(b->currentChipsOnTop, 2);
  EXPECT_EQ(text("Number_7"), "7: 10");
  auto* second = engine::world().find("Chip5_2", true);
  ASSERT_NE(second, nullptr);
  // The second chip lies one stacking step, 0.01 by 0.038 table units, from the pivot; at 100
  // world units each this gives 1.0 and 3.8.
  EXPECT_NEAR(second->world_position().x - b->currentSpritePivot.x, 1.0f, 1e-3);   // 0.01 table units
  EXPECT_NEAR(second->world_position().y - b->currentSpritePivot.y, 3.8f, 1e-3);

  console("tap UndoBtn");
  EXPECT_EQ(money(), 5);
  EXPECT_EQ(bet(), 5);
  EXPECT_EQ(text("PlacedBetsTxt"), "5");
  EXPECT_EQ(a().table.currentTableInGame.size(), 1u);
}

TEST_F(TableGame, AllInStakesTheMoneyOfThatMomentAndLeavesTheChipKindAlone) {
  open_table();
  a().money.characterMoney = 250;
  console("tap ChipAll");
  run(0.1);
  console("tap Red");
  EXPECT_EQ(money(), 0);
  EXPECT_EQ(bet(), 250);
  // The stake of 250 must not be written into the chip kind, whose value stays equal to its key's
  // number.
  EXPECT_EQ(a().table.find_chip(ViewModel::KeyFicha::ChipAll)->chipValue, 5001);
  console("tap Black");  // nothing left to stake
  EXPECT_EQ(bet(), 250);
  EXPECT_EQ(a().table.currentTableCount, 1);
}

TEST_F(TableGame, HoldingAnOutsideBetLightsTheStraightsItCoversAndTheReleasePlacesOneChip) {
  open_table();
  // The press lasts 0.7 s: at the first check it is still down, and 0.3 s later it has ended. 17
  // lies within 1 to 18 and 20 does not.
  console("hold 1to18 0.7");
  run(0.6);
  auto* anim17 = engine::world().find("Number_17", true)->GetComponent<engine::Animator>();
  auto* anim20 = engine::world().find("Number_20", true)->GetComponent<engine::Animator>();
  EXPECT_TRUE(anim17->GetBool("IsPressed"));
  EXPECT_FALSE(anim20->GetBool("IsPressed"));
  run(0.3);
  EXPECT_FALSE(anim17->GetBool("IsPressed"));
  EXPECT_EQ(a().table.currentTableCount, 1);
}

// One round from the countdown to the sweep, with a fixed result.
struct RoundCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> chips;  // chip kind, button
  int result;
  int money_after;  // from 10000
};

// Worked example: with the result 1, the chip on Red brings back its 10 and wins 180, while the
// chip on Third_12 is lost. 190 comes back for 20 staked, so the money ends at 10170 and the
// banner shows 170.
TEST_F(TableGame, SettlementForATableOfRounds) {
  // The money gets back the winners' stakes and win (every stake left it when placed); the
  // banner and the balance show the one figure the money moved by.
  const RoundCase cases[] = {
      {"one straight winner", {{"Chip10", "Number_17"}}, 17, 10000 - 10 + 20},
      {"red wins, dozen loses", {{"Chip10", "Red"}, {"Chip10", "Third_12"}}, 1, 10000 - 20 + 190},
      {"all lose", {{"Chip100", "Number_5"}, {"Chip100", "Black"}}, 0, 10000 - 200},
      {"winner short of the loser", {{"Chip10", "Number_0"}, {"Chip20", "Red"}}, 0, 10000 - 30 + 20},
      {"win equals the loss", {{"Chip10", "Number_0"}, {"Chip10", "Red"}}, 0, 10000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // gtest calls these two once per test, so the loop calls them itself. Without them a case
    // would start from the record and the money of the one before.
    TearDown();
    SetUp();
    open_table();
    Infrastructure::PlayRoundGateway::forced_results = {c.result};
    for (auto& [chip, spot] : c.chips) {
      console(std::string("tap ") + chip);
      run(0.1);
      console(std::string("tap ") + spot);
    }
    run(20);  // the countdown ends and the wheel turns
    EXPECT_FALSE(a().table.currentTableActive.value());
    EXPECT_EQ(text("Winner"), std::to_string(c.result));
    run(21);  // the ball lands, the round ends, the payment follows 3 s later
    EXPECT_EQ(money(), c.money_after);
    EXPECT_EQ(bet(), 0);
    // The net change, not the sum paid back. When the win equals the loss, 10000 - 20 + 20 leaves
    // 0 and the banner has to stay hidden.
    const int banner = c.money_after - 10000;
    const bool shown = engine::world().find("WinLost", true)->activeSelf();
    EXPECT_EQ(shown, banner != 0);
    if (banner != 0) {
      EXPECT_EQ(text("Value"), std::to_string(banner));
      EXPECT_EQ(text("Title"), banner > 0 ? "You win!" : "You lost!");
    }
    // No "Balance" preference is set here, so the manager's own figure starts at 10000 as well.
    EXPECT_EQ(Managers::GameManager::Instance->balance, 10000 + banner);
    run(15);  // the magnet sweeps and betting opens again
    EXPECT_TRUE(a().table.currentTableActive.value());
    EXPECT_TRUE(a().table.currentTable.empty());
    EXPECT_EQ(money(), c.money_after);  // swept chips give nothing back after settlement
  }
}

TEST_F(TableGame, AnEmptyTableNeverStallsTheCountdownAndDeleteStartsNoSecondOne) {
  open_table();
  run(20);
  EXPECT_FALSE(spinning());
  const std::string t = text("TimerTxt");
  // The countdown has passed its end with no chip on the table; another figure than 0 shows that
  // it started over instead of waiting there.
  EXPECT_NE(t, "0");
  console("tap Chip100");
  run(0.1);
  console("tap Number_3");
  console("tap DeleteBtn");
  run(2);
  EXPECT_EQ(money(), 10000);  // the sweep gave the stake back
  EXPECT_TRUE(a().table.currentTable.empty());
  // Deleting clears the chips but leaves the countdown going.
  EXPECT_TRUE(Scripts::RouletteTimer::instance->running());
}

TEST_F(TableGame, NoBetDeleteUndoOrRestoreWhileTheWheelTurns) {
  open_table();
  Infrastructure::PlayRoundGateway::forced_results = {4};
  console("tap Chip100");
  run(0.1);
  console("tap Number_3");
  run(21);
  ASSERT_TRUE(spinning());
  console("tap Number_8");
  console("tap UndoBtn");
  console("tap DeleteBtn");
  console("tap RestoreBtn");
  // The four taps must leave all three figures alone. An accepted bet would make the stakes 200,
  // and an undo or a delete would bring the money back to 10000.
  EXPECT_EQ(a().table.currentTableCount, 1);
  EXPECT_EQ(bet(), 100);
  EXPECT_EQ(money(), 9900);
}

TEST_F(TableGame, RestorePutsBackTheLastRoundOnly) {
  open_table();
  // Two rounds are played, so two results are given; neither is a number that gets a chip, so both
  // rounds lose.
  Infrastructure::PlayRoundGateway::forced_results = {2, 2};
  console("tap Chip100");
  run(0.1);
  console("tap Number_3");
  // Waits for the phase instead of a fixed time; the 60 s are only a limit, and false means that
  // betting did not open within them.
  auto betting_again = [this] {
    return engine::world().run_until(
        [this] { return phase() == ViewModel::TablePhase::Betting; },
        engine::Seconds(60));
  };
  run(21);
  ASSERT_TRUE(betting_again());  // round one, settled and swept
  console("tap Number_5");
  run(21);
  ASSERT_TRUE(betting_again());  // round two
  console("tap RestoreBtn");
  // One chip, from round two: the chip on Number_3 from round one must not come back with it.
  ASSERT_EQ(a().table.currentTableInGame.size(), 1u);
  EXPECT_EQ(a().table.currentTableInGame[0].idButton, "Number_5");
}

TEST_F(TableGame, TheTableSurvivesARestartAndAPause) {
  open_table();
  console("tap Chip100");
  run(0.1);
  console("tap Number_3");
  console("tap Red");
  engine::world().application_pause(true);
  run(0.1);
  EXPECT_NE(saved().find(R"(\"idButton\":\"Red\")"), std::string::npos);
  // The record counts the stakes as money: 9800 in hand and 200 on the table are stored as 10000.
  // Loading places the chips again, which takes the 200 off once more.
  EXPECT_NE(saved().find(R"("playerMoney":10000)"), std::string::npos);
  engine::world().application_pause(false);
  run(0.1);
  EXPECT_EQ(a().table.currentTableCount, 2);  // nothing left the table
  EXPECT_EQ(money(), 9800);

  // A new run of the app: the record and its chips come back.
  engine::world().application_quit();
  // The reset also drops the registered scenes, so they are registered again before the table
  // opens. The data folder belongs to the fixture and keeps the record.
  engine::world().reset();
  Scripts::Assets::reset();
  auto& w = engine::world();
  w.register_scene("Game", scenes::build_table_roulette_scene);
  w.register_scene("Reward", scenes::build_reward_scene);
  open_table();
  run(0.5);
  EXPECT_EQ(a().table.currentTableCount, 2);
  EXPECT_EQ(money(), 9800);
  EXPECT_EQ(bet(), 200);
}

TEST_F(TableGame, ARecordWithMoneyBelowNothingIsReadAsNoMoney) {
  const auto file = Infrastructure::SaveRoundGateway::file_path();
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(engine::write_file_atomic(
      file, R"({"idPlayer":"Kenzo318","playerMoney":-2147449696,"playerTable":"{\"TableChips\":[]}"})"));
  // Has to exist before the table opens, because the message is logged while the record is read.
  engine::LogCapture log;
  open_table();
  EXPECT_EQ(money(), 0);
  EXPECT_EQ(bet(), 0);
  EXPECT_TRUE(log.contains("holds the money -2147449696; read as 0"));
}

TEST_F(TableGame, BackKeyNeedsASecondPressWithinHalfASecond) {
  open_table();
  // This press is 0.6 s old when the next one comes, so the next one counts as a first press
  // again. Only the third, 0.1 s after the second, quits.
  engine::Input::press_key(engine::KeyCode::Escape);
  run(0.6);
  EXPECT_FALSE(engine::platform().quit_requested());
  EXPECT_EQ(fake_->toast_texts().back(), "Press again to exit");
  engine::Input::press_key(engine::KeyCode::Escape);
  run(0.1);
  engine::Input::press_key(engine::KeyCode::Escape);
  run(0.1);
  EXPECT_TRUE(engine::platform().quit_requested());
}

TEST_F(TableGame, TheRewardWheelPaysOneSectionIntoTheRecordAndTheBannerShowsIt) {
  open_table();
  EXPECT_FALSE(engine::world().find("RewardBtn", true)->GetComponent<engine::Button>()->interactable());
  // run() does not move the clock the reward reads. 121 s are needed because a cooldown of exactly
  // 120 s does not count as over.
  table_test::advance_clock_seconds(121);
  run(0.2);
  ASSERT_TRUE(engine::world().find("RewardBtn", true)->GetComponent<engine::Button>()->interactable());
  EXPECT_EQ(text("RewardTimer"), "Reward ready!");
  console("tap RewardBtn");
  run(0.5);
  ASSERT_TRUE(engine::world().is_loaded("Reward"));
  run(10);  // 3 s before the spin, then up to 200 steps
  ASSERT_FALSE(a().reward.isPlay);
  const int paid_from = 10000;
  run(5);  // paid, back to the table, opened again
  ASSERT_TRUE(engine::world().is_loaded("Game"));
  const int won = money() - paid_from;
  bool known = false;
  // The section is not fixed by the test, so a win equal to any entry of the payment list is
  // accepted.
  for (int p : a().reward.payment) known = known || p == won;
  EXPECT_TRUE(known) << won;
  EXPECT_NE(saved().find("\"playerMoney\":" + std::to_string(money())), std::string::npos);
  // The cooldown starts again from the spin.
  EXPECT_FALSE(a().reward.isRewardPossible.value());
}

}  // namespace
