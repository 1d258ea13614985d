/*
 * Checks the screen's round logic step by step without waiting for a server: bet replies are
 * handed to SendBets_Response as JSON, results are started as the OnRoundEnd coroutine, and frames
 * or run_for() move the game clock. Each test starts from a synced round 40, and round_start()
 * moves on from there. Sends are counted by omegaCounter, which a round start sets back to 0, so
 * counts compare only within one round. A pending win is staged by writing an amount into WinText,
 * which the screen reads back as its state.
 */
#include "FunTargetScripts/Gameplay/FunTargetGamePlay.h"

#include <gtest/gtest.h>

#include <map>

#include "Shared/savebinary.h"

#include "Common/ButtonBlinker.h"
#include "tests/FunTargetScripts/funtarget_fixture.h"

namespace funtarget_test {
namespace {

class Round : public ScreenTest {
 protected:
  // Round 40 is joined with no seconds left, so a test sets its own countdown with round_start(),
  // the first of which makes it round 41.
  void SetUp() override {
    ScreenTest::SetUp();
    sync(0, 40);
    frame();
  }
  void stake(int digit, int chip_value, int times = 1) {
    chip(chip_value);
    for (int i = 0; i < times; ++i) tap_digit(digit);
  }
  void reply(const std::string& json) { screen()->SendBets_Response(json); }
};

TEST_F(Round, TheCountdownClosesAtElevenAndSendsOnceAtTen) {
  round_start(30);
  stake(4, 50, 3);
  std::vector<std::string> shown_times;
  std::map<int, bool> open_at, time_up_at, blink_at;
  std::map<int, std::string> message_at;
  int sends_at_10 = -1;
  std::string last = text_of("Timer");
  // Values are sampled only in the frame where the shown time changes, keyed by the second then
  // showing, so the checks below can ask what held at 11 or at 10.
  while (screen()->activeTimerRoutine) {
    frame();
    const std::string t = text_of("Timer");
    if (t != last) {
      last = t;
      shown_times.push_back(t);
      const int n = screen()->currentTime;
      open_at[n] = screen()->canPlaceBet;
      time_up_at[n] = screen()->isTimeUp;
      blink_at[n] = screen()->isTimerBlinking;
      message_at[n] = text_of("Message");
      if (n == 10) sends_at_10 = screen()->omegaCounter;
    }
  }
  // 30 down to 0 makes 31 texts, so index 21 is 30 - 21 = 9, shown without a leading zero.
  ASSERT_EQ(shown_times.size(), 31u);
  EXPECT_EQ(shown_times.front(), "0:30");
  EXPECT_EQ(shown_times[21], "0:9");
  EXPECT_EQ(shown_times.back(), "0:0");
  EXPECT_EQ(plays("ft_tick"), 29);  // one per new second: 29 to 1
  EXPECT_FALSE(blink_at[16]);
  EXPECT_TRUE(blink_at[15]);
  EXPECT_FALSE(blink_at[10]);
  EXPECT_TRUE(open_at[12]);
  EXPECT_FALSE(time_up_at[12]);
  // Closing takes two steps: isTimeUp is set at 11, while the message comes at 10, by when the
  // board is closed too.
  EXPECT_TRUE(time_up_at[11]);
  EXPECT_FALSE(open_at[10]);
  EXPECT_NE(message_at[11], "Bet Time Over");
  EXPECT_EQ(message_at[10], "Bet Time Over");
  EXPECT_EQ(message_at[1], "Bet Time Over");
  EXPECT_EQ(sends_at_10, 1);
  EXPECT_EQ(screen()->omegaCounter, 1);  // the ticks from 10 to 1 repeat, the send does not
  EXPECT_FALSE(widget<engine::Button>("4")->usable() && screen()->canPlaceBet);
}

TEST_F(Round, TheCountdownSendsNothingConfirmedPendingOrEmpty) {
  const struct {
    const char* name;
    std::function<void()> arrange;
  } cases[] = {
      {"nothing staked", [] {}},
      {"confirmed with BET OK", [this] {
         // No reply is handed in, so this bet is still on its way when the countdown reaches 10,
         // and it must not be sent again.
         stake(1, 100);
         click("BetOkBtn");
       }},
      {"a win pending", [this] {
         stake(1, 100);
         widget<engine::Text>("WinText")->set_text("40");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    screen()->clearb();
    widget<engine::Text>("WinText")->set_text("0");
    round_start(12);
    c.arrange();
    // Read after arrange(), because BET OK itself counts as a send. The 3 seconds below then take
    // the countdown from 12 past 10.
    const int before = screen()->omegaCounter;
    run_for(3);
    EXPECT_EQ(screen()->omegaCounter, before);
  }
}

TEST_F(Round, TheRepliesSettleTheBoard) {
  const struct {
    const char* name;
    std::string reply;
    float balance;
    bool stakes_kept;
    bool confirmed;
    const char* message;
    bool reopens;  // BET OK usable again
  } cases[] = {
      {"accepted", R"({"status":200,"message":"ok","data":{"balance":4850}})", 4850, true, true,
       "Bets have been accepted", false},
      // The server holds an earlier bet of the round (its figure has it) and took none of these.
      {"already held: these go back", R"({"status":222,"message":"","data":{"balance":4700}})", 4700, false,
       false, "Bets already accepted", false},
      {"refused with the balance", R"({"status":400,"message":"Insufficient","data":{"balance":5000}})", 5000,
       false, false, "Insufficient", true},
      {"refused without data", R"({"status":500,"message":""})", 5000, false, false,
       "Bet rejected. Please try again.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    screen()->stakes.Reset();
    screen()->stakes.Report(5000);
    screen()->clearb();
    round_start(40);
    // 150 on digit 2 brings 5000 to 4850. An accepted reply confirms that figure; a refusal
    // without data leaves the screen to give the 150 back by itself.
    stake(2, 50, 3);
    click("BetOkBtn");
    EXPECT_FALSE(screen()->isBetConfirmed());  // until the server answers
    EXPECT_TRUE(screen()->stakes.Sending());
    reply(c.reply);
    EXPECT_FLOAT_EQ(screen()->balance(), c.balance);
    EXPECT_EQ(text_of("Balance"), FunTargetGamePlay::FormatBalance(c.balance));
    EXPECT_EQ(screen()->betHolder()[2] == 150, c.stakes_kept);
    EXPECT_EQ(screen()->isBetConfirmed(), c.confirmed);
    EXPECT_EQ(text_of("Message"), c.message);
    if (!c.confirmed) {
      run_for(0.5);  // the countdown's ticks leave a refused board open
      // The board is open in all three unconfirmed rows, but BET OK is usable only after a
      // refusal, not after status 222.
      EXPECT_TRUE(screen()->canPlaceBet);
      EXPECT_EQ(usable("BetOkBtn"), c.reopens);
    }
  }
  // A second answer to one send leaves the accepted stakes; its figure is the server's latest.
  screen()->stakes.Reset();
  screen()->stakes.Report(5000);
  screen()->clearb();
  round_start(40);
  stake(2, 50);
  click("BetOkBtn");
  reply(R"({"status":200,"message":"ok","data":{"balance":4950}})");
  reply(R"({"status":400,"message":"late","data":{"balance":4940}})");
  EXPECT_FLOAT_EQ(screen()->balance(), 4940);
  EXPECT_EQ(screen()->betHolder()[2], 50);
  EXPECT_TRUE(screen()->isBetConfirmed());
}

TEST_F(Round, NoReplyWithinTheTimeOutGivesTheStakesBack) {
  round_start(40);
  stake(0, 100, 2);
  click("BetOkBtn");
  // The time-out is 3 seconds: at 2.5 the send is still open, at 3.5 the 200 is back on the
  // balance.
  run_for(2.5);
  EXPECT_TRUE(screen()->stakes.Sending());
  run_for(1);
  EXPECT_FALSE(screen()->stakes.Sending());
  EXPECT_FLOAT_EQ(screen()->balance(), 5000);
  EXPECT_EQ(screen()->betHolder()[0], 0);
  EXPECT_EQ(text_of("Message"), "Bet rejected. Please try again.");
}

TEST_F(Round, ABetConfirmedBetweenRoundsIsSentOnce) {
  // A result without a win opens the board before the next round starts.
  screen()->StartCoroutine(screen()->OnRoundEnd(R"({"winNo":1,"previousWin_single":[1]})"));
  frame();
  frame();
  screen()->ResetAllBets();
  stake(9, 100);
  click("BetOkBtn");
  ASSERT_EQ(screen()->omegaCounter, 1);
  reply(R"({"status":200,"message":"ok","data":{"balance":4900}})");
  round_start(12);
  EXPECT_TRUE(screen()->isBetConfirmed());
  // The confirmation carries over into the new round, so the board stays closed and the countdown
  // passes 10 without a send.
  EXPECT_FALSE(screen()->canPlaceBet);
  run_for(4);
  EXPECT_EQ(screen()->omegaCounter, 0);  // reset at the round start: no send since
  EXPECT_EQ(screen()->betHolder()[9], 100);
}

TEST_F(Round, TheResultKeepsTheLastTenDigitsWithThisRoundsLast) {
  // The history takes the last ten digits and puts winNo in the newest place: twelve digits ending
  // in 0, 1 become 2 to 9, 0, 5, and 4, 8 becomes 4, 3. An empty list gives winNo alone. 2X
  // doubles, while 2x in lower case and an empty winX give 1.
  const struct {
    const char* json;
    std::vector<int> history;
    int multiplier;
  } cases[] = {
      {R"({"winNo":5,"winX":"2X","previousWin_single":[0,1,2,3,4,5,6,7,8,9,0,1]})", {2, 3, 4, 5, 6, 7, 8, 9, 0, 5}, 2},
      {R"({"winNo":3,"winX":"2x","previousWin_single":[4,8]})", {4, 3}, 1},
      {R"({"winNo":7,"winX":"","previousWin_single":[]})", {7}, 1},
  };
  for (const auto& c : cases) {
    screen()->StartCoroutine(screen()->OnRoundEnd(c.json));
    frame();
    frame();
    frame();
    EXPECT_EQ(text_of("Message"), "FOR AMUSEMENT ONLY NO CASH VALUE");
    EXPECT_EQ(screen()->previousWinsdata, c.history) << c.json;
    EXPECT_EQ(wheel()->xfactor, c.multiplier) << c.json;
    ASSERT_TRUE(run_until([&] { return !wheel()->isSpinning; }, 10));
    run_for(0.5);
  }
}

TEST_F(Round, AResultWhileAWinIsPendingLeavesTheWheelStill) {
  widget<engine::Text>("WinText")->set_text("40");
  const float before = wheel()->rotation();
  screen()->StartCoroutine(screen()->OnRoundEnd(R"({"winNo":6,"winX":"1X","previousWin_single":[1,6]})"));
  run_for(1);
  EXPECT_FALSE(wheel()->isSpinning);
  EXPECT_FLOAT_EQ(wheel()->rotation(), before);
  EXPECT_EQ(text_of("Message"), "FOR AMUSEMENT ONLY NO CASH VALUE");
  EXPECT_EQ(text_of("WinText"), "40");
}

TEST_F(Round, TheSpinBlinksTheWinningDigitAndTheArrow) {
  screen()->StartCoroutine(
      screen()->OnRoundEnd(R"({"winNo":8,"winX":"1X","previousWin_single":[0,1,2,3,4,5,6,7,8,9]})"));
  // The wheel also stands still before the spin, so its start is awaited first; waiting for the
  // end alone would succeed at once.
  ASSERT_TRUE(run_until([&] { return wheel()->isSpinning; }, 1));
  ASSERT_TRUE(run_until([&] { return !wheel()->isSpinning; }, 10));
  EXPECT_TRUE(find("8")->GetComponent<ButtonBlinker>()->IsBlinking());
  EXPECT_FALSE(find("7")->GetComponent<ButtonBlinker>()->IsBlinking());
  EXPECT_TRUE(find("Arrow")->GetComponent<ButtonBlinker>()->IsBlinking());
  EXPECT_EQ(text_of("History9"), "8");
  EXPECT_TRUE(usable("TakeBtn"));
}

TEST_F(Round, TheCountUpRunsFixedStepsToTheTarget) {
  const struct {
    int win;
    std::vector<int> first_steps;  // balance rises
    double seconds;                // until the target shows
  } cases[] = {
      {1000, {20, 20, 19}, 4.0},
      {20, {}, 4.0},
      {8, {}, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.win);
    // The take credits the win, then counts up to the shown balance.
    screen()->stakes.Report(500);
    screen()->stakes.Credit(c.win);
    screen()->winnerAmount = c.win;
    const double start = engine::Time::time;
    screen()->StartCoroutine(screen()->coinanimation(c.win));
    // Starts with 500 so that the first difference is the first rise; for a win of 1000 the
    // figures begin 500, 520, 540, 559.
    std::vector<float> shown{500};
    double done_at = -1;
    while (engine::Time::time - start < 5) {
      const float b = std::stof(text_of("Balance"));
      if (shown.empty() || shown.back() != b) shown.push_back(b);
      if (done_at < 0 && screen()->winnerAmount == 0) done_at = engine::Time::time - start;
      frame();
    }
    for (std::size_t i = 0; i < c.first_steps.size(); ++i)
      EXPECT_FLOAT_EQ(shown[i + 1] - shown[i], static_cast<float>(c.first_steps[i]));
    EXPECT_EQ(text_of("Balance"), FunTargetGamePlay::FormatBalance(500.f + static_cast<float>(c.win)));
    EXPECT_EQ(text_of("WinText"), "0");
    // A win of 8 is shown without any count-up time, while 20 and 1000 both take the full 4
    // seconds.
    EXPECT_NEAR(done_at, c.seconds, 0.05);
  }
}

TEST_F(Round, AnIdlePlayerIsLoggedOutAtTheThirdRoundStart) {
  // Joined in round 40; nothing placed.
  round_start(30);  // 40 -> 41: the joined round does not count
  round_start(30);  // 41 -> 42: one
  EXPECT_EQ(active(), "Fun Target");
  EXPECT_EQ(screen()->consecutiveInactiveRounds, 1);
  stake(3, 10);  // activity in 42 resets the count
  EXPECT_EQ(screen()->consecutiveInactiveRounds, 0);
  screen()->ResetAllBets();
  // A round start judges the round that ends, which the notes here name: the stake made in 42
  // spares that one, then 43 and 44 count up to two.
  round_start(30);  // 42: active
  round_start(30);  // 43: one
  EXPECT_EQ(prefs().get_string("email"), "1234567890");
  round_start(30);  // 44: two, logged out
  frame();
  EXPECT_EQ(active(), "Login");
  EXPECT_FALSE(prefs().has_key("email"));
}

TEST_F(Round, AnIdleLogoutKeepsAPendingWinInTheHolderAndFile) {
  widget<engine::Text>("WinText")->set_text("300");
  // As the joined round, 40 would not count. With 38 as the last active round it does, and
  // together with the one already counted it reaches the two idle rounds of a logout.
  screen()->lastActiveRound = 38;
  screen()->consecutiveInactiveRounds = 1;
  round_start(30);
  frame();
  EXPECT_EQ(active(), "Login");
  EXPECT_EQ(withingame::funtargetwinning, 300);
  // Wiped first, so that 300 can only come from the file.
  Funtargetlast::winningAmount = 0;
  ASSERT_TRUE(savebinary::LoadPlayerfuntarget());
  EXPECT_EQ(Funtargetlast::winningAmount, 300);
}

}  // namespace
}  // namespace funtarget_test
