/*
 * Checks the rules under the table one at a time, without playing a round: accepting bets, paying
 * out, stacking chips, naming chip kinds, writing the record, snapping the reward wheel, the
 * reward's cooldown and one-shot steps. Most tests build the objects by hand and call them
 * directly. The cooldown test alone uses the fixture, because its handler reads the driven clock
 * and a stored preference.
 */
#include "Scripts/ViewModel/ViewModel.h"

#include <gtest/gtest.h>

#include "Scripts/Commands/Commands.h"
#include "Scripts/Components/Reward.h"
#include "Scripts/Components/Table.h"
#include "Scripts/EventTypes.h"
#include "Scripts/Infrastructure/Gateways.h"
#include "engine/prefs.h"
#include "tests/Scripts/table_fixture.h"

namespace {

using table_test::TableFixture;
using ViewModel::CharacterMoney;

TEST(TableMoney, BetAcceptanceForATableOfMoneyAndStakes) {
  const struct {
    int money, stake;
    bool ok;
    int money_after, bet_after;
  } cases[] = {
      {100, 0, false, 100, 0},  // a stake of 0 is refused even with money
      {100, 100, true, 0, 100},  // all the money is accepted
      {100, 101, false, 100, 0},
      {10, 5, true, 5, 5},
  };
  // Each case gets a new money object. A refused stake must change neither figure, while an
  // accepted one moves from the money to the bet.
  for (const auto& c : cases) {
    CharacterMoney m;
    m.characterMoney = c.money;
    EXPECT_EQ(m.CheckBetValue(c.stake), c.ok) << c.money << "/" << c.stake;
    EXPECT_EQ(m.characterMoney.value(), c.money_after);
    EXPECT_EQ(m.characterBet.value(), c.bet_after);
  }
}

TEST(TableMoney, PaymentClearsTheBetAndAddsOnlyAPositiveResult) {
  // The stake of 30 left the money when it was placed, so a loss of 50 takes nothing more and the
  // money stays at 100; 70 makes it 170.
  for (int p : {-50, 0, 70}) {
    CharacterMoney m;
    m.characterMoney = 100;
    m.characterBet = 30;
    m.PaymentSystem(p);
    EXPECT_EQ(m.characterBet.value(), 0);
    EXPECT_EQ(m.characterMoney.value(), p > 0 ? 100 + p : 100) << p;
  }
  CharacterMoney m;
  m.characterMoney = 3;
  m.SubstractCash(-10);  // the absolute value, never below 0
  EXPECT_EQ(m.characterMoney.value(), 0);
}

TEST(TableButtons, OffsetsStackByOneStepAndGoBack) {
  ViewModel::ButtonTable b;
  const engine::Vec2 want[] = {{0, 0}, {0.01f, 0.038f}, {0.02f, 0.076f}};
  for (auto w : want) {
    // Returns the current offset and then moves it one step on. After three calls the offset
    // stands at three steps, 0.03 by 0.114, and going back one returns 0.076 for y.
    const auto got = b.GetOffset();
    EXPECT_NEAR(got.x, w.x, 1e-6);
    EXPECT_NEAR(got.y, w.y, 1e-6);
  }
  EXPECT_NEAR(b.currentOffset.x, 0.03f, 1e-6);
  EXPECT_NEAR(b.currentOffset.y, 0.114f, 1e-6);
  EXPECT_NEAR(b.SubstractCurrentOffset().y, 0.076f, 1e-6);
}

TEST(TableRecords, KeyNamesRoundTripAndThePayoutRule) {
  for (auto k : {ViewModel::KeyFicha::Chip1, ViewModel::KeyFicha::Chip20, ViewModel::KeyFicha::ChipAll}) {
    ViewModel::KeyFicha back{};
    ASSERT_TRUE(ViewModel::key_from_name(ViewModel::key_name(k), back));
    EXPECT_EQ(back, k);
  }
  ViewModel::KeyFicha none{};
  // An unknown name is reported as false, so a caller can tell it from a real chip kind.
  EXPECT_FALSE(ViewModel::key_from_name("Chip7", none));
  EXPECT_EQ(static_cast<int>(ViewModel::KeyFicha::ChipAll), 5001);
  EXPECT_EQ(EquationRoullete::EquationPayment(18, 10), 180);
}

TEST(TableRecords, TheSaveRecordIsCompactWithTheTableAsEscapedText) {
  ViewModel::CharacterMoney money;
  money.characterMoney = 895;
  money.characterBet = 105;
  ViewModel::CharacterTable table;
  table.tableName = "Kenzo318";
  table.characterMoney = &money;
  table.currentTableInGame = {{"Number_17", "Chip100"}, {"Red", "Chip5"}};
  // The money in the record is 895 in hand plus 105 on the table, 1000 in all.
  const auto round = Commands::SaveRoundCmd::make_round(table);
  EXPECT_EQ(engine::dump_ordered(round),
            R"({"idPlayer":"Kenzo318","playerMoney":1000,"playerTable":"{\"TableChips\":[{\"idButton\":\"Number_17\",\"idChip\":\"Chip100\"},{\"idButton\":\"Red\",\"idChip\":\"Chip5\"}]}"})");
  table.currentTableInGame.clear();
  EXPECT_EQ(Commands::SaveRoundCmd::make_round(table).playerTable, R"({"TableChips":[]})");
}

TEST(TableReward, TheSnapUsesTheSectionCount) {
  // Eight sections are 45 degrees each: 90 lies on a border and needs nothing, 112.5 lies halfway
  // and gives 22.5. With six sections of 60 degrees the border is at 60, which a fixed 45 would
  // miss.
  EXPECT_FLOAT_EQ(Components::FortuneRewardDisplay::snap_extra(90, 8), 0);
  EXPECT_FLOAT_EQ(Components::FortuneRewardDisplay::snap_extra(112.5f, 8), 22.5f);
  EXPECT_FLOAT_EQ(Components::FortuneRewardDisplay::snap_extra(60, 6), 0);
  EXPECT_FLOAT_EQ(Components::FortuneRewardDisplay::snap_extra(30, 6), 30);
  }

class TableRewardClock : public TableFixture {};

TEST_F(TableRewardClock, CooldownEdgesAndTheTimerText) {
  auto& prefs = engine::Preferences::instance();
  Components::RewardHandler h;
  ViewModel::RewardFortune f;
  f.rewardLabel = "Ready";
  // The reward was last opened at this very moment, so the whole cooldown of 120 s is still to
  // come.
  prefs.set_string("LastRewardOpen", std::to_string(table_test::g_now));
  EXPECT_FALSE(h.IsRewardReady(f, 120));
  EXPECT_EQ(h.CalculateTimer(120), "0h:02m:00s");
  table_test::advance_clock_seconds(1);
  EXPECT_EQ(h.CalculateTimer(120), "0h:01m:59s");
  table_test::advance_clock_seconds(119);  // exactly 120 s
  EXPECT_FALSE(h.IsRewardReady(f, 120));
  EXPECT_EQ(h.CalculateTimer(120), "0h:00m:00s");
  table_test::advance_clock_seconds(1);
  EXPECT_TRUE(h.IsRewardReady(f, 120));
  EXPECT_TRUE(f.isRewardPossible.value());
  EXPECT_EQ(f.rewardTimer.value(), "Ready");
  // 121 s have passed by now, so 3909 s remain: 3600 + 5 x 60 + 9.
  EXPECT_EQ(h.CalculateTimer(3909 + 121), "1h:05m:09s");

  // A clock set back before the stored moment is not a reason to pay.
  prefs.set_string("LastRewardOpen", std::to_string(table_test::g_now + 36000000000ULL));
  // The stored moment is 3600 s ahead, at 10000000 ticks to the second. Unsigned ticks subtracted
  // the wrong way round would wrap to a huge elapsed time and make the reward look ready.
  EXPECT_FALSE(h.IsRewardReady(f, 120));
  EXPECT_FALSE(f.isRewardPossible.value());
  // An unreadable stored moment starts the cooldown again.
  prefs.set_string("LastRewardOpen", "yesterday");
  EXPECT_FALSE(h.IsRewardReady(f, 120));
}

TEST(OneShotSteps, RunInOrderOnceAndNotAtAllWhenTheProducerNeverFires) {
  std::string seen;
  engine::OneShot::Fire later;
  // The producer only keeps the fire function here, so the test decides when the steps run:
  // subscribing alone runs none of them, and firing twice still gives "ab" once.
  engine::OneShot s([&](engine::OneShot::Fire fire) { later = std::move(fire); });
  s.then([&] { seen += "a"; }).then([&] { seen += "b"; });
  EXPECT_EQ(seen, "");
  s.subscribe();
  EXPECT_EQ(seen, "");
  later();
  later();
  EXPECT_EQ(seen, "ab");
  engine::OneShot never([](engine::OneShot::Fire) {});
  never.then([&] { seen += "x"; }).subscribe();
  EXPECT_EQ(seen, "ab");
}

}  // namespace
