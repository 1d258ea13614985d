#include "FunTargetScripts/Gameplay/FunTargetGamePlay.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/data_folder.h"
#include "Shared/savebinary.h"
#include "tests/FunTargetScripts/funtarget_fixture.h"

namespace funtarget_test {
namespace {

class Visits : public ScreenTest {
 protected:
  void confirm(int digit, int chip_value, float server_balance) {
    chip(chip_value);
    tap_digit(digit);
    click("BetOkBtn");
    screen()->SendBets_Response(R"({"status":200,"message":"ok","data":{"balance":)" +
                                std::to_string(static_cast<int>(server_balance)) + "}}");
  }
  // What the leave echo does after a return: the scene afresh.
  void reload() {
    engine::world().load_scene("Fun Target");
    frame();
    frame();
    ASSERT_NE(screen(), nullptr);
  }
};

TEST_F(Visits, PauseFlagsFollowEveryPauseAndAreAnsweredOnce) {
  sync(40, 12);
  confirm(3, 100, 4900);
  engine::world().application_pause(true);
  EXPECT_EQ(prefs().get_string("funpaused"), "true");
  EXPECT_EQ(prefs().get_int("funtargetround"), 12);
  EXPECT_EQ(prefs().get_string("lastplayer"), "funtarget");
  engine::world().application_pause(false);
  EXPECT_EQ(prefs().get_int("reload"), 1);

  // Back in the same round: no throw-out, the bet shows confirmed, nothing is taken twice.
  reload();
  EXPECT_FLOAT_EQ(screen()->balance(), 4900);  // the server's balance, not the one from before the bet
  sync(30, 12);
  frame();
  EXPECT_EQ(active(), "Fun Target");
  EXPECT_EQ(prefs().get_string("email"), "1234567890");
  EXPECT_TRUE(screen()->isBetConfirmed());
  EXPECT_FALSE(screen()->canPlaceBet);
  EXPECT_FLOAT_EQ(screen()->balance(), 4900);
  EXPECT_EQ(prefs().get_string("funpaused"), "false");

  // Rounds later, a pause with nothing at stake: the return throws no one out.
  round_start(30);
  round_start(30);
  screen()->ResetAllBets();
  engine::world().application_pause(true);
  EXPECT_EQ(prefs().get_string("funpaused"), "false");
  engine::world().application_pause(false);
  reload();
  sync(30, 16);
  frame();
  EXPECT_EQ(prefs().get_string("email"), "1234567890");
  EXPECT_EQ(prefs().get_int("thrownout"), 0);
}

TEST_F(Visits, ABetRestoredAfterItsResultLeavesWithTheNextRound) {
  // Joined again in round 57 after its result: the bet of 57 comes back as confirmed.
  withingame::confirmed = true;
  withingame::RoundCount = 57;
  reload();
  sync(0, 57);
  screen()->restoredata({0, 0, 0, 0, 0, 0, 300, 0, 0, 0});
  EXPECT_TRUE(screen()->isBetConfirmed());
  EXPECT_EQ(stake_of(6), "300");
  round_start(12);
  EXPECT_EQ(stake_of(6), "");
  EXPECT_TRUE(screen()->canPlaceBet);
  run_for(3);
  EXPECT_EQ(screen()->omegaCounter, 0);  // not sent again for round 58
  EXPECT_FLOAT_EQ(screen()->balance(), 5000);
}

TEST_F(Visits, AReturnInALaterRoundWithABetThrowsOut) {
  sync(40, 12);
  confirm(3, 100, 4900);
  engine::world().application_pause(true);
  engine::world().application_pause(false);
  reload();
  sync(30, 13);
  EXPECT_FALSE(prefs().has_key("email"));
  EXPECT_EQ(prefs().get_int("thrownout"), 1);
  EXPECT_TRUE(log_.contains("thrownout because roundcount did not match"));
  // The rest of the sync did not run: no restoration.
  EXPECT_FALSE(screen()->started);
}

TEST_F(Visits, TheFirstSyncFetchesTheWinOnceMoreUnlessTheStoredRoundHadNone) {
  const struct {
    int stored_round, funwin, joined;
    const char* line;  // the second fetch's console line; null: no second fetch
  } cases[] = {
      {41, 0, 41, nullptr},
      {41, 150, 41, "Get the win responce val is this round count and funwiz is more then 0"},
      {41, 0, 42, "Get the win responce and val is not current round count"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.joined);
    reload();
    log_.clear();
    prefs().set_int("funtargetround", c.stored_round);
    prefs().set_int("funwin", c.funwin);
    sync(30, c.joined);
    EXPECT_EQ(log_.contains("Get the win responce"), c.line != nullptr);
    if (c.line) {
      EXPECT_TRUE(log_.contains(c.line));
    }
    EXPECT_EQ(prefs().get_string("email"), "1234567890");  // no pause: no throw-out
  }
}

TEST_F(Visits, AnAutomaticSendCountsAsConfirmed) {
  sync(40, 20);
  round_start(12);
  chip(50);
  tap_digit(1);
  tap_digit(1);
  run_for(2.5);  // the countdown sent it at 10
  ASSERT_EQ(screen()->omegaCounter, 1);
  ASSERT_FALSE(screen()->isBetConfirmed());
  engine::world().application_pause(true);
  EXPECT_EQ(prefs().get_string("funpaused"), "true");
  EXPECT_TRUE(withingame::confirmed);
  EXPECT_EQ(withingame::funtarget_previous[1], 100);
  engine::world().application_pause(false);
  screen()->SendBets_Response(R"({"status":200,"message":"ok","data":{"balance":4900}})");
  EXPECT_TRUE(screen()->isBetConfirmed());
}

TEST_F(Visits, TheLeaveStoresTheVisit) {
  const struct {
    const char* name;
    int stake;  // 0: nothing placed
    bool confirm;
    int pending;
    int sends;  // OnBetsPlaced attempts
    float points;
  } cases[] = {
      {"nothing at stake", 0, false, 0, 1, 5000},
      // Nothing would ever send them: they go back before the balance is stored.
      {"unconfirmed stakes go back unsent", 100, false, 0, 0, 5000},
      {"a pending win", 0, false, 300, 0, 5000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reload();
    sync(40, 57);
    if (c.stake) {
      chip(c.stake);
      tap_digit(5);
    }
    if (c.pending) widget<engine::Text>("WinText")->set_text(std::to_string(c.pending));
    const int before = screen()->omegaCounter;
    click("ExitBtn");
    EXPECT_EQ(screen()->omegaCounter - before, c.sends);
    EXPECT_EQ(prefs().get_string("funpaused"), "false");
    EXPECT_EQ(prefs().get_int("funtargetround"), 57);
    EXPECT_EQ(prefs().get_int("thrownout"), 0);
    EXPECT_EQ(prefs().get_int("funwin"), c.pending);
    EXPECT_FLOAT_EQ(prefs().get_float("points"), c.points);
    EXPECT_EQ(withingame::funtargetwinning, c.pending);
    Funtargetlast::winningAmount = -1;
    ASSERT_TRUE(savebinary::LoadPlayerfuntarget());
    EXPECT_EQ(Funtargetlast::winningAmount, c.pending);  // the file holds the current win
    prefs().set_float("points", 5000);
  }
}

TEST_F(Visits, ARestoredPendingWinIsTakenUpToTheRightBalance) {
  withingame::funtargetwinning = 300;
  reload();
  sync(40, 60);
  EXPECT_EQ(text_of("WinText"), "300");
  EXPECT_EQ(screen()->winnerAmount, 300);
  EXPECT_FLOAT_EQ(screen()->winround, 5300);
  // The count-up alone (the collection needs the server): it ends on balance + win, not 0.
  screen()->stakes.Credit(screen()->winnerAmount);
  screen()->StartCoroutine(screen()->coinanimation(screen()->winnerAmount));
  run_for(4.5);
  EXPECT_EQ(text_of("Balance"), "5300.00");
}

TEST_F(Visits, ASaveThatFailsStillSendsTheBet) {
  sync(40, 70);
  std::filesystem::remove(savebinary::funtargetpath());
  std::filesystem::create_directories(savebinary::funtargetpath() / "blocked");
  chip(100);
  tap_digit(2);
  click("BetOkBtn");
  EXPECT_EQ(screen()->omegaCounter, 1);
  EXPECT_TRUE(screen()->stakes.Sending());
  EXPECT_EQ(withingame::funtarget_previous[2], 100);
}

TEST_F(Visits, RepeatPlacesTheLastBetsOnlyWithoutAPendingWin) {
  sync(40, 80);
  widget<engine::Text>("WinText")->set_text("40");
  screen()->RepeatBets();
  EXPECT_EQ(text_of("Message"), "Please collect winning amount first");
  EXPECT_FALSE(screen()->repeated);
  widget<engine::Text>("WinText")->set_text("0");
  // A repeat of 600 with 500 to spend: refused, the board empty and open.
  screen()->stakes.Report(500);
  screen()->repeated = true;
  screen()->restoredata({0, 0, 0, 0, 600, 0, 0, 0, 0, 0});
  EXPECT_EQ(text_of("Message"), "Not enough balance");
  EXPECT_EQ(screen()->betHolder()[4], 0);
  EXPECT_TRUE(screen()->canPlaceBet);
  EXPECT_TRUE(shown("BetOkBtn"));
  EXPECT_FLOAT_EQ(screen()->balance(), 500);
}

}  // namespace
}  // namespace funtarget_test
