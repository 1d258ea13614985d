/*
 * Tests the phases of a table round on two levels. The plain tests drive TableRound and the money
 * directly, without a scene; the fixture tests play the scene and interrupt it with pauses, exits,
 * the reward wheel and restarts. They rest on one rule: the money in hand and the stakes keep the
 * same sum until a round is settled, and the record stores that sum next to the chips. A round
 * interrupted while the wheel turns is stored as settled by its result, with no chips left.
 */
#include "Scripts/ViewModel/TableRound.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Common/TableRoulette/GameManager.h"
#include "Scripts/Commands/Commands.h"
#include "engine/log.h"
#include "tests/Scripts/table_fixture.h"

namespace {

using table_test::TableFixture;
using ViewModel::TableInput;
using ViewModel::TablePhase;

// The order is that of the marks in the rows below, since r.fits[i] is compared with kPhases[i]. A
// new phase needs an entry here and a mark in each row.
constexpr TablePhase kPhases[] = {TablePhase::Closed,   TablePhase::Reward,   TablePhase::Opening, TablePhase::Betting,
                                  TablePhase::Spinning, TablePhase::Settling, TablePhase::Clearing};

TEST(TableRound, WhichInputFitsWhichPhase) {
  // One mark per phase: closed, reward, opening, betting, spinning, settling, clearing.
  const struct {
    TableInput in;
    const char* fits;
  } rows[] = {
      {TableInput::Open, "x......"},       {TableInput::ReturnFromReward, ".x....."},
      {TableInput::Resume, "..xxxxx"},     {TableInput::Pause, "..xxxxx"},
      {TableInput::Close, "..xxxxx"},      {TableInput::Reward, "..xxxxx"},
      {TableInput::Bet, "...x..."},        {TableInput::SelectChip, "...x..."},
      {TableInput::Undo, "...x..."},       {TableInput::Restore, "...x..."},
      {TableInput::Delete, "...x..."},     {TableInput::Spin, "...x..."},
      {TableInput::Save, "...xxxx"},
  };
  // Checks refusals as well as acceptances: 13 inputs in 7 phases make 91 answers, and each
  // failure names its input and phase.
  for (const auto& r : rows)
    for (std::size_t i = 0; i < std::size(kPhases); ++i)
      EXPECT_EQ(ViewModel::TableRound::fits(kPhases[i], r.in), r.fits[i] == 'x')
          << ViewModel::input_name(r.in) << " while " << ViewModel::phase_name(kPhases[i]);
}

TEST(TableRound, ARoundGoesThroughItsPhasesAndAWrongStepChangesNothing) {
  // The objects are joined by plain pointers, so the money is declared before the table and the
  // table before the round; they are destroyed in the reverse order.
  ViewModel::CharacterMoney money;
  money.characterMoney = 900;
  money.characterBet = 100;
  ViewModel::CharacterTable table;
  table.characterMoney = &money;
  table.currentTableCount = 1;
  table.currentTableInGame = {{"Red", "Chip100"}};
  ViewModel::TableRound round;
  round.table = &table;
  engine::LogCapture log;

  EXPECT_FALSE(round.ask(TableInput::Bet));
  EXPECT_TRUE(log.contains("Bet refused while the table is closed"));
  round.open_betting();  // not from closed
  EXPECT_EQ(round.phase(), TablePhase::Closed);
  round.begin_opening();
  EXPECT_FALSE(table.currentTableActive.value());
  round.open_betting();
  EXPECT_TRUE(table.currentTableActive.value());
  // The settlement holds 100 staked and 200 to pay out, a result of 100. Holdings then count 900 +
  // 200 = 1100, although the money itself still stands at 900.
  round.begin_spin(1, {100, 200});
  EXPECT_EQ(round.phase(), TablePhase::Spinning);
  EXPECT_FALSE(table.currentTableActive.value());
  EXPECT_EQ(round.holdings(), 1100);  // the round in play counts as settled by its result
  round.finish_clearing();            // not while spinning
  EXPECT_EQ(round.phase(), TablePhase::Spinning);
  round.end_spin();
  // Settling adds the 200 to the 900 in hand, sets the stakes to 0, empties the chip list and
  // moves on to clearing.
  EXPECT_EQ(round.settle().result(), 100);
  EXPECT_EQ(money.characterMoney.value(), 1100);
  EXPECT_EQ(money.characterBet.value(), 0);
  EXPECT_TRUE(table.currentTableInGame.empty());
  EXPECT_EQ(round.phase(), TablePhase::Clearing);
  // A second call returns an empty settlement, so the same round cannot be paid twice.
  EXPECT_EQ(round.settle().credit, 0);  // once only
  EXPECT_EQ(money.characterMoney.value(), 1100);
  round.finish_clearing();
  EXPECT_TRUE(table.currentTableActive.value());
  round.close(TablePhase::Reward);
  EXPECT_EQ(round.phase(), TablePhase::Reward);
  // The first close decides where the table went. A later one must not turn Reward into Closed, or
  // the way back from the reward would no longer fit the phase.
  round.close(TablePhase::Closed);  // already closed
  EXPECT_EQ(round.phase(), TablePhase::Reward);
}

TEST(TableRound, PointsAtTheEdgesOfTheRangeStayInIt) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const struct {
    int a;
    std::int64_t b;
    int sum;
  } sums[] = {{kMax, 1, kMax}, {kMax - 5, 5, kMax}, {kMax - 5, 4, kMax - 1}, {kMin, -1, kMin},
              {0, -1, -1},     {kMax, kMax, kMax}, {kMax, -std::int64_t{kMax}, 0}};
  // The second operand has 64 bits, so it can hold values beyond the range of int. The sum stops
  // at the ends of that range but not at 0: 0 + -1 stays -1.
  for (const auto& c : sums) EXPECT_EQ(ViewModel::add_points(c.a, c.b), c.sum) << c.a << " + " << c.b;

  // Money, unlike plain points, also stops at 0: 50 less 60 gives 0. kMin is the hard case,
  // because its absolute value, 2147483648, does not fit in an int.
  const struct {
    int money;
    int add;  // AddCash when positive, SubstractCash when negative
    int after;
  } money_cases[] = {{kMax - 100, 300, kMax}, {kMax, kMax, kMax}, {50, kMin, 0}, {50, -60, 0}, {50, -20, 30}};
  for (const auto& c : money_cases) {
    ViewModel::CharacterMoney m;
    m.characterMoney = c.money;
    if (c.add >= 0) m.AddCash(c.add);
    else m.SubstractCash(c.add);
    EXPECT_EQ(m.characterMoney.value(), c.after) << c.money << " with " << c.add;
  }
  ViewModel::CharacterMoney m;
  m.characterBet = kMax;
  m.AddBet(10);
  EXPECT_EQ(m.characterBet.value(), kMax);
  EXPECT_EQ((ViewModel::RoundSettlement{kMax, 0}.result()), -kMax);
}

// Adds waits that follow the phase instead of fixed times. A failed ASSERT inside a helper leaves
// only that helper, so the test itself goes on after it.
class TableRoundPlay : public TableFixture {
 protected:
  void run_until_spinning() { ASSERT_TRUE(engine::world().run_until([this] { return spinning(); }, engine::Seconds(25))); }
  void run_until_betting() {
    ASSERT_TRUE(engine::world().run_until([this] { return phase() == TablePhase::Betting; }, engine::Seconds(60)));
  }
  bool panels_shown() { return engine::world().find("OptionsPanel", true)->activeSelf(); }
  // Runs frame by frame; the money and the stakes may change only where `may_change` says so.
  void run_keeping_held(double seconds, int want) {
    // Looks after each step, counted as 1/60 s, so that a wrong sum lasting a single frame is
    // caught too. Moving money between the hand and the stakes is allowed; only the sum has to
    // stay at `want`.
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      engine::world().step();
      ASSERT_EQ(held(), want) << "at " << t << " s";
    }
  }
  // To be called before the scene loads, as the record is read during the opening. The folder is
  // made here because nothing has been saved yet.
  void stored(const std::string& json) {
    std::filesystem::create_directories(Infrastructure::SaveRoundGateway::file_path().parent_path());
    ASSERT_TRUE(engine::write_file_atomic(Infrastructure::SaveRoundGateway::file_path(), json));
  }
};

TEST_F(TableRoundPlay, PauseAndResumeLeaveALiveTableAsItIs) {
  open_table();
  place("Chip100", "Number_3");
  console("tap PauseGameBtn");
  EXPECT_EQ(engine::Time::timeScale, 0);
  console("tap ResumeGameBtn");
  EXPECT_EQ(engine::Time::timeScale, 1);
  // 4 s are longer than the 3 s opening, so a table loaded a second time would show up in the sum,
  // the stakes or the chip count.
  run_keeping_held(4, 10000);  // no reload over the table
  EXPECT_EQ(bet(), 100);
  EXPECT_EQ(a().table.currentTableCount, 1);
  EXPECT_EQ(phase(), TablePhase::Betting);
  restart(true);
  EXPECT_EQ(money(), 9900);
  EXPECT_EQ(bet(), 100);
  ASSERT_EQ(a().table.currentTableInGame.size(), 1u);
  EXPECT_EQ(a().table.currentTableInGame[0].idButton, "Number_3");
}

TEST_F(TableRoundPlay, ResumeDuringTheSpinLeavesTheChipsToTheShownResult) {
  open_table();
  Infrastructure::PlayRoundGateway::forced_results = {3};
  place("Chip100", "Number_3");
  run_until_spinning();
  run(5);
  console("tap ResumeGameBtn");
  EXPECT_FALSE(a().table.currentTableActive.value());  // betting stays closed while the wheel turns
  console("tap Number_8");
  // With the 5 s above this makes 21 s of the round without a payment: 9900 in hand and 100 staked
  // throughout.
  run_keeping_held(16, 10000);  // the round ends; the payout follows 3 s later
  run(3);
  EXPECT_EQ(text("Winner"), "3");
  EXPECT_EQ(money(), 10000 - 100 + 200);
  EXPECT_EQ(bet(), 0);
  // The banner shows the net win: 200 came back for a stake of 100.
  EXPECT_EQ(text("Value"), "100");
  restart(true);
  EXPECT_EQ(held(), 10100);
  EXPECT_EQ(bet(), 0);
}

TEST_F(TableRoundPlay, LeavingDuringTheSpinSettlesTheRoundFirstAndTheWheelStops) {
  open_table();
  Infrastructure::PlayRoundGateway::forced_results = {3};
  place("Chip100", "Number_3");
  run_until_spinning();
  run(5);
  // Leaves while the wheel turns. The round is settled on the way out, 9900 + 200 = 10100, so the
  // record must hold that sum and no chips.
  ASSERT_TRUE(Managers::GameManager::Instance->ToggleRewardSystem());
  EXPECT_EQ(phase(), TablePhase::Reward);
  EXPECT_EQ(held(), 10100);
  EXPECT_EQ(record().playerMoney, 10100);
  EXPECT_TRUE(record_chips().empty());
  // Longer than the rest of the spin and the 3 s before the payout, so a spin that was still alive
  // would have paid by then.
  run(25);  // the stopped spin pays nothing more
  EXPECT_EQ(money(), 10100);
  EXPECT_EQ(a().money.currentPayment.value(), 0);
}

// The process ends during a round in play: the next start finds it settled by its result.
TEST_F(TableRoundPlay, AProcessEndedDuringASpinComesBackWithTheRoundSettled) {
  const struct {
    const char* name;
    int result;
    // 22.6 s falls after the ball has landed but before the payout that follows 3 s later, when
    // the result is known and the stakes are still on the table.
    double after_spin_start;  // s
    bool quit_notice;         // quit, or paused and then killed
    int money_after;
  } cases[] = {
      {"quit, winning", 3, 5, true, 10100},
      {"quit, losing", 4, 5, true, 9900},
      {"killed in the background, winning", 3, 5, false, 10100},
      {"killed in the background, losing", 4, 12, false, 9900},
      {"quit between the round's end and its payout", 3, 22.6, true, 10100},
      {"killed between the round's end and its payout", 4, 22.6, false, 9900},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    open_table();
    Infrastructure::PlayRoundGateway::forced_results = {c.result};
    place("Chip100", "Number_3");
    run_until_spinning();
    run_keeping_held(c.after_spin_start, 10000);
    if (!c.quit_notice) engine::world().application_pause(true);
    // A pause writes the settled figure at once, since the process may be killed without another
    // notice. In the quit cases the notice only comes inside restart(), so the file still holds
    // the 10000 from before the round.
    EXPECT_EQ(record().playerMoney, c.quit_notice ? 10000 : c.money_after);
    restart(c.quit_notice);
    EXPECT_EQ(money(), c.money_after);
    EXPECT_EQ(bet(), 0);
    // A chip left in the record would be staked again on the next start, and the round would count
    // twice.
    EXPECT_TRUE(a().table.currentTableInGame.empty());
    EXPECT_EQ(phase(), TablePhase::Betting);
  }
}

TEST_F(TableRoundPlay, TwoTapsOnExitOrRewardInOneFrameCloseTheTableOnce) {
  for (const char* control : {"ExitBtn", "RewardBtn"}) {
    SCOPED_TRACE(control);
    TearDown();
    SetUp();
    open_table();
    table_test::advance_clock_seconds(121);  // the reward is ready
    place("Chip500", "Red");
    run(0.2);
    // Pausing sets the time scale to 0, so leaving from the pause panel has to set it back to 1.
    console("tap PauseGameBtn");
    tap_twice_in_one_frame(control);
    run(0.5);
    EXPECT_EQ(engine::Time::timeScale, 1);  // what comes next is not left frozen
    // 9500 in hand and 500 on Red are stored as 10000; the second tap must add neither money nor a
    // second chip.
    EXPECT_EQ(record().playerMoney, 10000);
    const auto chips = record_chips();
    ASSERT_EQ(chips.size(), 1u);
    EXPECT_EQ(chips[0].idButton, "Red");
    EXPECT_EQ(phase(), std::string(control) == "ExitBtn" ? TablePhase::Closed : TablePhase::Reward);
    // Restarts without a quit notice, so what comes back can only be what closing the table had
    // written.
    restart(false);
    EXPECT_EQ(money(), 9500);
    EXPECT_EQ(bet(), 500);
    EXPECT_EQ(a().table.currentTableCount, 1);
  }
}

TEST_F(TableRoundPlay, TheRewardsCloseAfterItsPaymentOpensTheTableOnce) {
  open_table();
  table_test::advance_clock_seconds(121);
  place("Chip500", "Red");
  run(0.2);
  console("tap RewardBtn");
  // The flag has to be seen on before it is seen off; waiting only for off would succeed before
  // the payment had begun.
  ASSERT_TRUE(engine::world().run_until([this] { return a().reward.isPayment; }, engine::Seconds(10)));
  ASSERT_TRUE(engine::world().run_until([this] { return !a().reward.isPayment; }, engine::Seconds(20)));
  const int won = record().playerMoney - 10000;
  ASSERT_GT(won, 0);
  // Two taps and the payment's own return all lead back to the table. Only one may open it: the
  // stored chip placed twice would give a count of 2 and stakes of 1000.
  console("tap CloseRewardBtn");  // before the payment's own way back
  run(1);
  console("tap CloseRewardBtn");
  run(8);
  ASSERT_TRUE(engine::world().is_loaded("Game"));
  EXPECT_EQ(phase(), TablePhase::Betting);
  EXPECT_EQ(bet(), 500);
  EXPECT_EQ(a().table.currentTableCount, 1);
  EXPECT_EQ(held(), 10000 + won);
  EXPECT_EQ(record().playerMoney, 10000 + won);
  restart(true);
  EXPECT_EQ(held(), 10000 + won);
  EXPECT_EQ(bet(), 500);
}

TEST_F(TableRoundPlay, AChipOfTheBarTappedWhileTheTableIsClosedStaysAndIsSelectedLater) {
  for (const char* chip : {"Chip20", "ChipAll"}) {
    SCOPED_TRACE(chip);
    TearDown();
    SetUp();
    engine::world().load_scene("Game");
    run(1);  // the table is opening
    auto* item = engine::world().find(chip, true);
    const engine::Vec3 home = item->rect().position;
    console(std::string("tap ") + chip);
    run(0.2);
    // A refused chip must not travel to the selector, or the bar would show a choice that the
    // table has not taken.
    EXPECT_EQ(item->rect().position.x, home.x);
    // About 3.7 s since the scene was loaded, which is past the opening, so the same tap is now
    // accepted.
    run(2.5);
    ASSERT_EQ(phase(), TablePhase::Betting);
    console(std::string("tap ") + chip);
    run(0.2);
    ASSERT_NE(a().table.currentChipSelected, nullptr);
    EXPECT_EQ(a().table.currentChipSelected->chipName, chip);
  }
}

TEST_F(TableRoundPlay, ThePanelsStayHiddenFromTheSpinUntilTheBannerCloses) {
  open_table();
  Infrastructure::PlayRoundGateway::forced_results = {3};
  place("Chip100", "Number_3");
  run_until_spinning();
  bool banner_seen = false;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    engine::world().step();
    const bool banner_up = a().money.currentPayment.value() != 0;
    // Leaves the loop before the check below, as the panels come back in the very frame in which
    // the banner closes. The payment is also 0 before the banner opens, hence the need for
    // banner_seen.
    if (banner_seen && !banner_up) break;  // it closed in this frame
    banner_seen = banner_seen || banner_up;
    ASSERT_FALSE(panels_shown()) << "frame " << frame;
  }
  ASSERT_TRUE(banner_seen);
  EXPECT_TRUE(panels_shown());
}

TEST_F(TableRoundPlay, AnEmptyTablesCountdownShowsItsZeroThenStartsAgain) {
  open_table();
  std::string last, seen;
  for (int frame = 0; frame < 60 * 19; ++frame) {
    engine::world().step();
    // Adds a figure only when it changes, so each second of the countdown gives one entry however
    // many frames it lasts.
    if (text("TimerTxt") != last) seen += (last = text("TimerTxt")) + " ";
  }
  // The 0 must be on screen for at least one frame before the 20; a countdown that jumped from 1
  // to 20 would fail here.
  EXPECT_NE(seen.find(" 2 1 0 20 19 "), std::string::npos) << seen;
}

TEST_F(TableRoundPlay, TheMoneyShowsTheStoredRecordFromTheStart) {
  // A file stored by an earlier run, in the record's format.
  stored(R"({"idPlayer":"Kenzo318","playerMoney":7000,"playerTable":"{\"TableChips\":[{\"idButton\":\"Red\",\"idChip\":\"Chip500\"}]}"})");
  // Does not use open_table(), because the frames of the opening are the ones to be checked.
  engine::world().load_scene("Game");
  engine::world().step();  // the scene is built at the end of this frame
  for (int frame = 0; frame < 60 * 3; ++frame) {
    engine::world().step();
    ASSERT_EQ(text("MoneyTxt"), "7000") << "frame " << frame;
  }
  // After the opening the stored chip is back on Red and its 500 have moved from the money to the
  // stakes.
  run(0.5);
  EXPECT_EQ(money(), 6500);
  EXPECT_EQ(bet(), 500);
  EXPECT_EQ(held(), 7000);
}

TEST_F(TableRoundPlay, MoneyNearTheTopOfTheRangeStaysInItThroughAWinningRound) {
  constexpr int kMax = std::numeric_limits<int>::max();
  stored(R"({"idPlayer":"Kenzo318","playerMoney":2147483600,"playerTable":"{\"TableChips\":[]}"})");
  open_table();
  // With the result 2, Black and Even win 190 each, stake included, and Red and Odd lose: 380 back
  // for 40 staked.
  Infrastructure::PlayRoundGateway::forced_results = {2};
  place("Chip10", "Red");
  for (const char* b : {"Black", "Even", "Odd"}) console(std::string("tap ") + b);
  EXPECT_EQ(held(), 2147483600);
  run_until_spinning();
  run(24);
  EXPECT_EQ(money(), kMax);  // 2147483600 - 40 + 380, kept in range
  EXPECT_EQ(text("MoneyTxt"), std::to_string(kMax));
  // The banner keeps the full 380 - 40, although the money, stopped at the top of its range, rose
  // by less.
  EXPECT_EQ(text("Value"), "340");
  run_until_betting();
  engine::world().application_pause(true);
  EXPECT_EQ(record().playerMoney, kMax);
}

}  // namespace
