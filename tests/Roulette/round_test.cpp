#include "tests/Roulette/roulette_fixture.h"

namespace roulette_test {
namespace {

class Round : public RouletteTest {};

TEST_F(Round, ABetGoesOutAtTenSecondsAndItsWinIsTakenOnce) {
  enter(5, 0);
  EXPECT_EQ(text("Round"), "5");
  open_round(14);
  EXPECT_EQ(text("Round"), "6");
  cmd("tap chipNo100Btn");
  cmd("tap 17");
  cmd("tap Red");
  cmd("tap 17_20");
  EXPECT_EQ(text("TotalBet"), "300");
  EXPECT_EQ(text("Balance"), "4700.00");
  EXPECT_EQ(bets_sent(), 0);
  // Nothing goes out before the 10-s mark; at it, the board goes as one record.
  run_for(3.5);
  EXPECT_EQ(bets_sent(), 0);
  ASSERT_TRUE(until_network([&] { return bets_sent() == 1; }));
  const auto sent = player()["bets"][0];
  EXPECT_EQ(sent["points"], 300);
  EXPECT_EQ(engine::dump(sent["straightUp"]), "[17]");
  EXPECT_EQ(engine::dump(sent["Split"]), "[[17,20]]");
  EXPECT_EQ(sent["totalredVal"], 100);
  EXPECT_EQ(sent["Bet17"], 100 * 36 + 100 * 18);
  ASSERT_TRUE(until_network([&] { return text("Message") == "Your Bet Has Been Accepted"; }));
  EXPECT_TRUE(screen()->isBetConfirmed());
  EXPECT_EQ(text("Balance"), "4700.00");  // the server's balance after the debit

  finish_round(17);
  EXPECT_EQ(text("History5"), "17");
  EXPECT_EQ(text("Win"), "5400");
  EXPECT_EQ(text("Message"), "Congratulations!!! You Win.");
  EXPECT_TRUE(usable("TakeBtn"));

  const auto before = calls().size();
  cmd("tap TakeBtn");
  ASSERT_TRUE(until([&] { return text("Win") == "0" && calls().size() >= before + 2; }, 10));
  settle();
  run_for(0.5);
  // The delete first; the win is asked again only once the delete was answered.
  auto c = calls();
  ASSERT_EQ(c.size(), before + 2);
  EXPECT_EQ(c[before], "DeletePreviousWinamount");
  EXPECT_EQ(c[before + 1], "Winamount");
  EXPECT_EQ(text("Balance"), "10100.00");
  EXPECT_EQ(text("Win"), "0");
  EXPECT_EQ(stake("17"), 0);
}

// Joined between rounds (the countdown at 0 closes the OK button), the next round's OK sends
// the board at once, and so it does after a round without a win.
TEST_F(Round, BetOkSendsTheBoardInTheRoundsAfterTheJoin) {
  enter(5, 0);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    open_round(25);
    cmd("tap chipNo100Btn");
    cmd("tap 17");
    EXPECT_TRUE(usable("BetOkBtn"));
    cmd("tap BetOkBtn");
    ASSERT_TRUE(until_replied([&] { return screen()->isBetConfirmed(); }));
    EXPECT_GT(screen()->currentTime, 10);
    finish_round(3);
  }
}

TEST_F(Round, RefusedSilentAndAlreadyHeldBetsGiveTheChipsBack) {
  const struct {
    const char* reply;
    const char* message;
    bool confirmed;
  } cases[] = {{"refuse", "Bet Not Accepted, Chips Returned", false},
               {"silent", "Bet Not Accepted, Chips Returned", false},
               {"already", "Your Bet Has Been Accepted", true}};
  enter(5, 0);
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    control("config", {{"betReply", c.reply}});
    open_round(25);
    ++round;
    cmd("tap chipNo50Btn");
    cmd("tap 5");
    cmd("tap Even");
    EXPECT_EQ(text("Balance"), "4900.00");
    screen()->OnBetsOk();
    EXPECT_NE(text("Message"), "Your Bet Has Been Accepted");  // not before the server says so
    EXPECT_TRUE(screen()->awaitingBetReply());
    ASSERT_TRUE(until_network([&] { return bets_sent() == round; }));
    // A silent server is given up on after the reply time-out.
    ASSERT_TRUE(until([&] { return !screen()->awaitingBetReply(); }, 5, 0.05));
    EXPECT_EQ(text("Message"), c.message);
    EXPECT_EQ(text("Balance"), "5000.00");
    EXPECT_EQ(screen()->totalBets, 0);
    EXPECT_EQ(stake("5"), 0);
    EXPECT_EQ(stake("Even"), 0);
    EXPECT_EQ(screen()->isBetConfirmed(), c.confirmed);
    // Refused with time left: the board is open again.
    if (!c.confirmed) {
      cmd("tap 5");
      EXPECT_EQ(stake("5"), 50);
      cmd("tap CancelBtn");
    }
    finish_round(0);
  }
}

TEST_F(Round, BetOkWithAWinPendingSendsNothingAndKeepsTheTake) {
  control("win", {{"email", kPlayer}, {"amount", 700}});
  enter(5, 20);
  ASSERT_TRUE(until_network([&] { return text("Win") == "700"; }));
  // The pending win refuses chips, so the board can only be empty or restored here.
  cmd("tap chipNo10Btn");
  cmd("tap 8");
  EXPECT_EQ(text("Message"), "Please collect pending win amount");
  screen()->totalBets = 10;  // as if chips lay on the table from before the win
  cmd("tap BetOkBtn");
  EXPECT_EQ(text("Message"), "Please Collect Winning amount First");
  EXPECT_FALSE(screen()->isBetConfirmed());
  EXPECT_FALSE(screen()->awaitingBetReply());
  screen()->totalBets = 0;
  run_for(0.5);
  EXPECT_EQ(bets_sent(), 0);
  cmd("tap TakeBtn");
  ASSERT_TRUE(until([&] { return text("Win") == "0"; }, 10));
  EXPECT_EQ(text("Balance"), "5700.00");
}

TEST_F(Round, TheCountdownClosesBettingByItsOwnClock) {
  // Joined with 9 s left: closed at once, repeat disabled.
  enter(5, 9);
  EXPECT_TRUE(screen()->isTimeUp);
  EXPECT_FALSE(screen()->canPlaceBet);
  EXPECT_FALSE(usable("RepeatBtn"));
  ASSERT_TRUE(until([&] { return screen()->currentTime == 0; }, 12));
  EXPECT_EQ(text("Timer"), "0 : 0");

  // Exactly 10 s: the 10-s step never runs, so nothing is sent by the countdown.
  open_round(10);
  run_for(0.5);
  EXPECT_EQ(text("Timer"), "0 : 0");  // the start count itself is never shown
  run_for(0.6);
  EXPECT_EQ(text("Timer"), "0 : 9");
  cmd("tap chipNo5Btn");
  cmd("tap 3");
  EXPECT_EQ(stake("3"), 5);
  ASSERT_TRUE(until([&] { return screen()->currentTime == 0; }, 12));
  settle();
  EXPECT_EQ(bets_sent(), 0);

  // Chips the countdown never sent go back at the round's end.
  finish_round(1);
  EXPECT_EQ(text("Balance"), "5000.00");
  EXPECT_EQ(stake("3"), 0);

  // 75 s show 74 one second after the start; with no chips the 10-s step asks for a bet.
  open_round(75);
  run_for(1.05);
  EXPECT_EQ(text("Timer"), "0 : 74");
  run_for(64);
  EXPECT_EQ(text("Timer"), "0 : 10");
  EXPECT_EQ(text("Message"), "Please Bet to Start Game. Minimum Bet = 5");
  EXPECT_FALSE(screen()->canPlaceBet);
}

TEST_F(Round, TheHistoryStripShowsWhatTheServerSends) {
  enter(5, 0, {"1", "2", "37", "0", "12"});
  const char* expected[] = {"1", "2", "00", "0", "12"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(text("History" + std::to_string(i + 1)), expected[i]);
  auto* h = engine::world().find("History1", true)->GetComponent<engine::Text>();
  EXPECT_EQ(h->color(), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(engine::world().find("History3", true)->GetComponent<engine::Text>()->color(),
            (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(engine::world().find("History2", true)->GetComponent<engine::Text>()->color(),
            (engine::Color{1, 1, 1, 1}));

  // Results sent by hand: a short history and a text number.
  open_round(12);
  ASSERT_TRUE(until([&] { return screen()->currentTime == 0; }, 15));
  backend_.push(client_->connection_id(), "OnWinNo", {{"winNo", "12"}, {"previousWin_single", {"7", "8"}}});
  ASSERT_TRUE(until_replied([&] { return screen()->_isSpinning; }));
  EXPECT_EQ(screen()->Winno, -1);
  ASSERT_TRUE(until([&] { return !screen()->_isSpinning; }, 12));
  settle();
  run_for(1);
  const char* after[] = {"7", "8", "00", "0", "12"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(text("History" + std::to_string(i + 1)), after[i]);
}

TEST_F(Round, TwoIdleRoundsAfterTheJoinLogTheUserOut) {
  enter(5, 0);
  open_round(12);  // the join round itself is never counted
  finish_round(3);
  open_round(12);
  cmd("tap chipNo1Btn");
  cmd("tap 4");  // a chip in between starts the count again
  finish_round(3);
  open_round(12);
  finish_round(3);
  open_round(12);
  finish_round(3);
  EXPECT_EQ(engine::world().active_scene_name(), "New_RouletteGame");
  control("round", {{"seconds", 12}});
  ASSERT_TRUE(until_network([&] { return engine::world().active_scene_name() == "Login"; }));
  EXPECT_EQ(prefs().get_string("email"), "");
}

TEST_F(Round, TakePastTheTenSecondMarkKeepsBettingClosed) {
  control("win", {{"email", kPlayer}, {"amount", 40}});
  enter(5, 20);
  ASSERT_TRUE(until_network([&] { return text("Win") == "40"; }));
  ASSERT_TRUE(until([&] { return screen()->currentTime == 9; }, 15));
  cmd("tap TakeBtn");
  ASSERT_TRUE(until([&] { return text("Win") == "0"; }, 5));
  cmd("tap chipNo10Btn");
  cmd("tap 9");
  EXPECT_EQ(stake("9"), 0);
  EXPECT_EQ(text("Balance"), "5040.00");
}

TEST_F(Round, RepeatPlacesThePreviousBetOnceAndPaysForItOnce) {
  enter(5, 0);
  open_round(25);
  cmd("tap chipNo10Btn");
  cmd("tap 1st12");
  cmd("tap 2_3");
  cmd("tap 7");
  cmd("tap BetOkBtn");
  ASSERT_TRUE(until_network([&] { return screen()->isBetConfirmed(); }));
  finish_round(30);
  EXPECT_EQ(text("Balance"), "4970.00");
  open_round(25);
  cmd("tap RepeatBtn");
  run_for(0.55);  // the fetch goes half a second after the press
  ASSERT_TRUE(until_replied([&] { return screen()->totalBets > 0; }));
  EXPECT_EQ(screen()->totalBets, 30);  // the dozen counted once
  EXPECT_EQ(text("Balance"), "4940.00");
  EXPECT_EQ(stake("1st12"), 10);
  EXPECT_EQ(stake("2_3"), 10);
  EXPECT_EQ(stake("7"), 10);
  // The repeat is a fresh, unconfirmed bet: the countdown sends it.
  ASSERT_TRUE(until([&] { return screen()->currentTime == 9; }, 20));
  ASSERT_TRUE(until_network([&] { return bets_sent() == 2 && screen()->isBetConfirmed(); }));
  EXPECT_EQ(player()["bets"][1]["points"], 30);
}

// The server's copy of the last bet with stakes that are no figures, or more than a spot
// holds: those are left out, the good ones are placed.
TEST_F(Round, RepeatLeavesOutStakesThatAreNoFigures) {
  enter(5, 0);
  open_round(25);
  cmd("tap chipNo10Btn");
  cmd("tap 7");
  cmd("tap BetOkBtn");
  ASSERT_TRUE(until_network([&] { return screen()->isBetConfirmed(); }));
  finish_round(30);
  ASSERT_EQ(text("Balance"), "4990.00");
  open_round(25);
  backend_.post("/api/hostiletest/stage",
                {{"path", "/user/roulette"},
                 {"body", R"({"status":200,"message":"Previous bet","data":{"straightUp":[17,5,9,12],)"
                          R"("straightUpVal":[100,"abc",-20,9223372036854775808],"Split":[[2,3]],"SplitVal":[1e308],)"
                          R"("dozen1Val":"9.223372e+18","column1Val":6000,"redVal":"50"}})"}});
  cmd("tap RepeatBtn");
  run_for(0.55);  // the fetch goes half a second after the press
  ASSERT_TRUE(until_replied([&] { return screen()->totalBets > 0; }));
  EXPECT_EQ(screen()->totalBets, 150);
  EXPECT_EQ(stake("17"), 100);
  EXPECT_EQ(stake("Red"), 50);
  for (const char* spot : {"5", "9", "12", "2_3", "1st12", "2:1(Col01)"}) EXPECT_EQ(stake(spot), 0) << spot;
  EXPECT_EQ(text("Balance"), "4840.00");
}

}  // namespace
}  // namespace roulette_test

namespace roulette_test {
namespace {

TEST_F(Round, TheCountUpTakesTheWinOverAHundredthOfItsSize) {
  enter(5, 0);
  ASSERT_TRUE(until_network([&] { return calls().size() == 2; }));
  settle();
  const struct {
    int win;
    double seconds;
  } cases[] = {{30, 0.5}, {250, 2.5}, {1000, 4.0}, {90000, 4.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.win);
    screen()->winningAmount = c.win;
    screen()->WinText->set_text(std::to_string(c.win));
    const double start = engine::Time::time;
    screen()->StartCoroutine(screen()->coinanimation());
    run_for(0.5, 0.01);
    EXPECT_EQ(text("Win"), std::to_string(c.win));  // the count starts after half a second
    ASSERT_TRUE(until([&] { return text("Win") == "0"; }, 6, 0.01));
    EXPECT_NEAR(engine::Time::time - start - 0.5, c.seconds, 0.03);
    // Only the label counted: no take was confirmed, so the balance is as it was.
    run_for(0.05, 0.01);
    EXPECT_EQ(text("Balance"), "5000.00");
  }
}

}  // namespace
}  // namespace roulette_test
