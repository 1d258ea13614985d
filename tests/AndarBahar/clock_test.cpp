// The round clock on the driven clock: the join with more or less than 10 s left, the
// stripe, the send at 10, the shuffle at 5, the idle count and the pause check at the join.
#include "AndarBahar/Gameplay/AndarBahar_Timer.h"
#include "tests/AndarBahar/offline_fixture.h"

namespace andar_test {
namespace {

TEST_F(OfflineTable, JoinWithMoreOrLessThanTenSecondsLeft) {
  const struct {
    int left;
    std::string first;
    bool waiting;
  } cases[] = {{11, "0:11", false}, {10, "10", true}, {0, "0", true}};
  for (const auto& c : cases) {
    if (&c != &cases[0]) fresh();
    join(c.left);
    EXPECT_EQ(text("CountdownText"), c.first) << c.left;
    EXPECT_EQ(visible("MessagePanel"), c.waiting) << c.left;
    if (c.waiting) {
      EXPECT_EQ(text("MessageText"), "Please Wait for next round");
    }
    EXPECT_TRUE(timer()->is_a_FirstRound);
  }
}

TEST_F(OfflineTable, StripeFollowsTheSecondsLeft) {
  join(30);
  EXPECT_NEAR(stripe(), 0.58f, 1e-4);  // 30 s is 0.6, and the first tick takes 0.02
  run_for(31);                          // the joined round runs out before the next opens
  timer()->OnTimerStart();
  EXPECT_EQ(text("CountdownText"), "0:50");
  EXPECT_FLOAT_EQ(stripe(), 1.f);
  run_for(1.0);
  EXPECT_EQ(text("CountdownText"), "0:49");
  EXPECT_NEAR(stripe(), 0.98f, 1e-4);
  auto* img = find("YellowStripe")->GetComponent<engine::Image>();
  while (text("CountdownText") != "0:9") frame(0.25);
  EXPECT_EQ(img->color(), engine::Color::red());
  while (text("CountdownText") != "0:0") frame(0.25);
  EXPECT_NEAR(stripe(), 0.f, 1e-4);
  EXPECT_FALSE(visible("RoundsLabel"));  // gone at 0:2
}

TEST_F(OfflineTable, TenConfirmsAndFiveShuffles) {
  join(3);
  timer()->OnTimerStart();
  while (text("CountdownText") != "0:11") frame(0.25);
  EXPECT_TRUE(ui()->BetOkOpen());
  while (text("CountdownText") != "0:10") frame(0.25);
  EXPECT_FALSE(ui()->BetOkOpen());  // confirmed with nothing staked: the zero message
  EXPECT_TRUE(log_.contains("\"Card_Bahar_amount\":0"));
  EXPECT_FALSE(visible("ShuffleImg"));
  while (text("CountdownText") != "0:5") frame(0.25);
  EXPECT_TRUE(visible("ShuffleImg"));
  EXPECT_TRUE(AndarBahar::Gameplay::AndarBahar_CardHandler::Instance->_runbool);
}

TEST_F(OfflineTable, NoShuffleWhileAWinWaits) {
  join(3);
  find("WinAmountText")->GetComponent<engine::Text>()->set_text("40");
  timer()->OnTimerStart();
  while (text("CountdownText") != "0:4") frame(0.25);
  EXPECT_FALSE(visible("ShuffleImg"));
  EXPECT_FALSE(log_.contains("\"Card_Bahar_amount\""));  // the automatic confirm sent nothing
}

// Three rounds in a row with nothing on the table at 0:5 throw the player out at the third;
// a round with a bet starts the count again.
TEST_F(OfflineTable, IdleRoundsThrowOut) {
  join(3);
  const auto round = [&](bool bet) {
    timer()->OnTimerStart();
    if (bet) {  // a bet the server took, as a same-round return shows it
      tap_spot(AndarBahar::Utility::Spots::Andar);
      ui()->roundStakes().Restore("Andar", 100);
    }
    while (text("CountdownText") != "0:4") frame(0.25);
    run_for(6, 0.25);
    if (bet) {  // what the round's result does with the stakes
      ui()->SettleRound();
      ui()->ResetUI();
    }
  };
  round(false);
  round(false);
  round(true);
  EXPECT_EQ(timer()->countrounds, 0);
  round(false);
  round(false);
  EXPECT_EQ(prefs().get_int("athrownout"), 0);
  round(false);
  EXPECT_EQ(prefs().get_int("athrownout"), 1);
  EXPECT_EQ(prefs().get_string("email"), "");
}

TEST_F(OfflineTable, PauseCheckAtTheJoin) {
  const struct {
    int stored;
    bool thrown;
  } cases[] = {{7, false}, {6, true}};
  for (const auto& c : cases) {
    if (&c != &cases[0]) fresh();
    prefs().set_string("andarpaused", "true");
    prefs().set_int("andarrounds", c.stored);
    join(30, 7);
    EXPECT_EQ(prefs().get_int("athrownout"), c.thrown ? 1 : 0) << c.stored;
    // Cleared either way, so a later visit of the same login is not judged by this pause.
    EXPECT_NE(prefs().get_string("andarpaused"), "true") << c.stored;
  }
}

}  // namespace
}  // namespace andar_test
