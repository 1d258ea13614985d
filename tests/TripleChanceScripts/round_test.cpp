#include "TripleFun/TripleFunScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/TripleChanceScripts/triple_fixture.h"

namespace triple_test {
namespace {

class Round : public TripleOffline {
 protected:
  void bet(int digit, int value = 10) {
    const int values[8] = {1, 5, 10, 50, 100, 500, 1000, 5000};
    for (int k = 0; k < 8; ++k)
      if (values[k] == value) screen()->SelectChip(k);
    screen()->TapSingle(digit);
  }
  // Runs the countdown to the frame after its n-seconds-left mark.
  void to_mark(int started, int left) { run_for(started - left + 0.05); }
  // The round's result as the link hands it in, and the board reset after it.
  void result(int triple = 321) {
    screen()->StartCoroutine(screen()->OnRoundEnd(R"({"winSingleNo":)" + std::to_string(triple % 10) +
                                                  R"(,"winDoubleNo":)" + std::to_string(triple % 100) +
                                                  R"(,"winTripleNo":)" + std::to_string(triple) + "}"));
    frames(1);
    screen()->ResetAllBets();
  }
  int sends() {
    int n = 0;
    for (const auto& l : log_.lines()) n += l.find("THE BETS ARE") != std::string::npos;
    return n;
  }
};

TEST_F(Round, CountdownText) {
  const struct {
    int start;
    double after;
    std::string shown;
  } cases[] = {{75, 0.01, "01 : 15"}, {7, 0.01, "00 : 7"}, {65, 0.01, "01 : 5"}, {45, 0.01, "00 : 45"},
               {3, 3.05, "0"}};
  for (const auto& c : cases) {
    screen()->StartTimer(c.start);
    run_for(c.after);
    EXPECT_EQ(text_of("Timer"), c.shown) << c.start;
  }
}

// At 10 s the board closes and an unconfirmed board goes out once, confirmed: OK cannot send
// it again, and it counts for pausing and leaving.
TEST_F(Round, TenSecondMarkSendsTheBoardOnceAndConfirmsIt) {
  start_round(20);
  bet(3);
  to_mark(20, 11);
  EXPECT_TRUE(screen()->canPlaceBet);
  EXPECT_EQ(sends(), 0);
  run_for(1.0);
  EXPECT_FALSE(screen()->canPlaceBet);
  EXPECT_EQ(sends(), 1);
  EXPECT_TRUE(screen()->isBetConfirmed());
  screen()->OnBetsOk();
  EXPECT_EQ(sends(), 1);
  EXPECT_EQ(screen()->countrounds, 0);
}

TEST_F(Round, ConfirmedBoardIsNeitherResentNorIdle) {
  screen()->betReplyTimeout = 60;  // offline: no reply comes
  start_round(20);
  bet(3);
  screen()->OnBetsOk();
  EXPECT_EQ(text_of("Message"), "Bets have been placed");
  EXPECT_EQ(sends(), 1);
  run_for(11);
  EXPECT_EQ(sends(), 1);
  EXPECT_EQ(screen()->countrounds, 0);
}

// A new round's countdown ends the one still running: one mark, one send, one idle count.
TEST_F(Round, NewCountdownStopsTheRunningOne) {
  start_round(30);
  run_for(5);
  start_round(20);
  bet(4);
  run_for(25);
  EXPECT_EQ(sends(), 1);
  EXPECT_EQ(screen()->currentTime, 0);
  screen()->ResetAllBets();
  start_round(30);
  run_for(2);
  start_round(25);
  run_for(26);
  EXPECT_EQ(screen()->countrounds, 1);
}

// A round that opens with 10 s or less has passed its cut-off: it takes no chip.
TEST_F(Round, ShortRoundStaysClosed) {
  for (int seconds : {10, 9, 3}) {
    start_round(seconds);
    frames(1);
    bet(2);
    EXPECT_FALSE(screen()->canPlaceBet) << seconds;
    EXPECT_EQ(screen()->totalBets, 0) << seconds;
  }
  EXPECT_EQ(sends(), 0);
}

// A board sent between rounds went out for the next one: that round opens confirmed and takes
// no chip that would never be sent.
TEST_F(Round, BoardSentBetweenRoundsCountsForTheNext) {
  screen()->betReplyTimeout = 60;
  start_round(11);
  run_for(12);
  result();  // the ended round's board is cleared: chips may go on
  bet(6);
  screen()->OnBetsOk();
  ASSERT_EQ(sends(), 1);
  start_round(20);
  EXPECT_TRUE(screen()->isBetConfirmed());
  bet(7);
  EXPECT_EQ(screen()->totalBets, 10);
  run_for(11);
  EXPECT_EQ(sends(), 1);
  EXPECT_EQ(screen()->countrounds, 1);  // the first, empty round only
}

// A blink that ends leaves its button alone on screen, whichever half it stood in.
TEST_F(Round, BlinksEndWithTheButtonShown) {
  start_round(30);
  bet(2);
  run_for(0.7);  // the OK blink's second half: the twin is shown
  screen()->OnBetsOk();
  run_for(1.2);
  EXPECT_TRUE(screen()->betOkBtn->gameObject()->activeSelf());
  EXPECT_FALSE(screen()->betokpink->activeSelf());
}

TEST_F(Round, OkAnswersTimeUpAndAPendingWin) {
  start_round(30);
  bet(1);
  screen()->isTimeUp = true;
  screen()->OnBetsOk();
  EXPECT_EQ(text_of("Message"), "Time UP");
  EXPECT_FALSE(screen()->isBetConfirmed());
  screen()->isTimeUp = false;
  set_win_text(40);
  screen()->OnBetsOk();
  EXPECT_EQ(text_of("Message"), "Please Collect the Winning Amount first");
  EXPECT_FALSE(screen()->isBetConfirmed());
  EXPECT_EQ(sends(), 0);
}

// Idle: three rounds with an empty board at the cut-off throw the player out. A round with a
// win waiting to be taken is not idle: no chip can be placed in it.
TEST_F(Round, IdleRule) {
  prefs().set_string("triplepaused", "false");
  const struct {
    bool pendingWin;
    bool chip;
    int counted;
  } rounds[] = {{false, false, 1}, {true, false, 1}, {false, true, 1}, {false, false, 2}, {true, false, 2}};
  for (const auto& r : rounds) {
    set_win_text(r.pendingWin ? 30 : 0);
    start_round(12);
    if (r.chip) bet(5);
    run_for(3);
    EXPECT_EQ(screen()->countrounds, r.counted);
    screen()->ResetAllBets();
  }
  EXPECT_TRUE(prefs().has_key("email"));
  set_win_text(0);
  start_round(12);
  run_for(3);
  EXPECT_EQ(screen()->countrounds, 3);
  EXPECT_FALSE(prefs().has_key("email"));
  EXPECT_EQ(prefs().get_int("tthrownout"), 1);
}

TEST_F(Round, ReplyStatusesAndTheMissingReply) {
  start_round(30);
  bet(1, 100);
  screen()->OnBetsOk();
  // 400 refuses the bets: they come back off the board, and its balance is shown at once.
  screen()->SendBets_Response(R"({"status":400,"message":"low","data":{"balance":1234}})");
  EXPECT_FLOAT_EQ(screen()->balance, 1234);
  EXPECT_EQ(text_of("Balance"), "1234.00");
  EXPECT_EQ(screen()->totalBets, 0);
  EXPECT_FALSE(screen()->isBetConfirmed());
  EXPECT_TRUE(screen()->canPlaceBet);

  const struct {
    std::string reply;  // empty: none comes
  } refused[] = {{R"({"status":500,"message":"down"})"}, {R"({"status":222})"}, {""}};
  for (const auto& c : refused) {
    screen()->ResetAllBets();
    screen()->stakes().Report(1000);
    bet(2, 100);
    screen()->OnBetsOk();
    ASSERT_TRUE(screen()->isBetConfirmed());
    if (!c.reply.empty()) screen()->SendBets_Response(c.reply);
    else run_for(2.1);  // the HTTP time-out of the fixture
    EXPECT_FLOAT_EQ(screen()->balance, 1000) << c.reply;
    EXPECT_EQ(screen()->totalBets, 0);
    EXPECT_FALSE(screen()->isBetConfirmed());
    EXPECT_EQ(text_of("Balance"), "1000.00");
  }
}

}  // namespace
}  // namespace triple_test
