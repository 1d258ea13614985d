/*
 * Plays the betting board as a player would, pressing digits, chips and buttons, and checks the
 * stakes, balance, messages, pictures and sounds that follow. The screen's stakes object holds
 * both the balance and the chips: tests prepare it with Report, Place and Reset, then act through
 * the widgets and read the outcome from betHolder(), balance() and the labels. Where a test runs
 * several cases on one screen, it clears the old stakes before it reports the next balance. The
 * last test needs no press: it checks the text of the bet record.
 */
#include "FunTargetScripts/Gameplay/FunTargetGamePlay.h"

#include <gtest/gtest.h>

#include "Common/ButtonBlinker.h"
#include "tests/FunTargetScripts/funtarget_fixture.h"

namespace funtarget_test {
namespace {

// The tests start after a sync and one frame, with 5000 on the balance: three chips of 100 leave
// 4700 in the eraser test.
class Board : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    sync(40, 40);
    frame();
  }
  void set_balance(float b) {
    screen()->stakes.Report(b);
    frame();
  }
};

TEST_F(Board, PlacementsStakeDebitAndRefuseInOrder) {
  const struct {
    const char* name;
    float balance;
    int pending_win;
    int chip;  // 0: none picked
    std::vector<int> presses_on_3;
    std::vector<int> stakes;  // stake on 3 after each press
    float balance_after;
    const char* message;
  } cases[] = {
      {"four chips of 500", 5000, 0, 500, {1, 1, 1, 1}, {500, 1000, 1500, 2000}, 3000,
       "You can either make bet or press Bet Ok button"},
      {"no chip picked stakes 1", 5000, 0, 0, {1}, {1}, 4999, "You can either make bet or press Bet Ok button"},
      {"not enough balance", 50, 0, 100, {1}, {0}, 50, "Not enough balance"},
      {"a pending win blocks", 50, 20, 100, {1}, {0}, 50, "Please collect winning amount"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one screen. Clearing comes before the report, so that a refund from the last
    // case cannot alter this one's balance. The chip goes back to 1, which is what a case with no
    // pick stakes.
    screen()->clearb();
    screen()->currentlySectedChip = 1;
    screen()->stakes.Report(c.balance);
    // The board takes a pending win from this label, so writing 20 here is enough to block a bet.
    widget<engine::Text>("WinText")->set_text(std::to_string(c.pending_win));
    if (c.chip) chip(c.chip);
    for (std::size_t i = 0; i < c.presses_on_3.size(); ++i) {
      tap_digit(3);
      EXPECT_EQ(screen()->betHolder()[3], c.stakes[i]);
    }
    EXPECT_FLOAT_EQ(screen()->balance(), c.balance_after);
    EXPECT_EQ(text_of("Message"), c.message);
    // A digit with nothing on it shows an empty label, not "0".
    EXPECT_EQ(stake_of(3), c.stakes.back() ? std::to_string(c.stakes.back()) : "");
    widget<engine::Text>("WinText")->set_text("0");
  }
}

// A chip that would pass the cap is refused whole, not cut down: 4800 + 500 is over, so the stake
// stays at 4800. The 200 then lands exactly on 5000, which is still allowed.
TEST_F(Board, TheCapIsFiveThousandPerDigit) {
  screen()->stakes.Report(10000);
  ASSERT_TRUE(screen()->stakes.Place("4", 4800));
  chip(500);
  tap_digit(4);
  EXPECT_EQ(screen()->betHolder()[4], 4800);
  EXPECT_EQ(text_of("Message"), "Only 5000 bet amount allowed per number");
  screen()->currentlySectedChip = 200;
  tap_digit(4);
  EXPECT_EQ(screen()->betHolder()[4], 5000);
  EXPECT_FLOAT_EQ(screen()->totalBet(), 5000);
}

TEST_F(Board, TheEraserGivesTheWholeStakeBack) {
  chip(100);
  tap_digit(6);
  tap_digit(6);
  tap_digit(6);
  ASSERT_FLOAT_EQ(screen()->balance(), 4700);
  // The value -1 picks the eraser: one press then takes off all 300, however many chips made it
  // up.
  chip(-1);
  tap_digit(6);
  EXPECT_EQ(screen()->betHolder()[6], 0);
  EXPECT_FLOAT_EQ(screen()->balance(), 5000);
  EXPECT_EQ(stake_of(6), "");
  tap_digit(7);  // nothing on it: nothing happens
  EXPECT_FLOAT_EQ(screen()->balance(), 5000);
}

TEST_F(Board, HoldingPlacesAtZeroThenEveryRepeat) {
  chip(10);
  auto* button = find("5");
  engine::Input::pointer_down(button);
  // Stops short of the next repeat at 1.0 s, so seven chips of 10 are down.
  run_for(0.9);
  engine::Input::pointer_up(button);
  frame();
  EXPECT_EQ(screen()->betHolder()[5], 70);  // 0, 0.1, 0.25, 0.4, 0.55, 0.7, 0.85 s
  EXPECT_EQ(plays("ft_bet"), 7);
  run_for(0.5);
  EXPECT_EQ(screen()->betHolder()[5], 70);
  // Sliding off the button stops it too, and so does the close of betting.
  engine::Input::pointer_down(button);
  // Places at 0, 0.1 and 0.25 s, which takes the stake from 70 to 100.
  run_for(0.3);
  engine::Input::pointer_exit(button);
  run_for(0.5);
  EXPECT_EQ(screen()->betHolder()[5], 100);
  engine::Input::pointer_down(button);
  // One frame is enough for the chip placed at the press, 100 to 110; once time is up the held
  // button adds no more.
  frame();
  screen()->isTimeUp = true;
  run_for(0.5);
  EXPECT_FALSE(screen()->isContinuousBetting);
  EXPECT_EQ(screen()->betHolder()[5], 110);
}

// A balance of 15 pays for one chip of 10, and the 5 left refuses the next two, yet the sound is
// counted for all three steps.
TEST_F(Board, RefusedHoldStepsStillPlayTheBetSound) {
  screen()->stakes.Report(15);
  chip(10);
  auto* button = find("2");
  engine::Input::pointer_down(button);
  run_for(0.3);  // 0, 0.1 and 0.25 s: one placed, two refused
  engine::Input::pointer_up(button);
  frame();
  EXPECT_EQ(screen()->betHolder()[2], 10);
  EXPECT_EQ(plays("ft_bet"), 3);
}

TEST_F(Board, CancelTakesOneChipFromTheDigitRaisedLast) {
  chip(10);
  tap_digit(7);
  tap_digit(7);
  tap_digit(7);
  // The chip now picked is larger than the 30 staked. The stake stops at 0 and only those 30 come
  // back, giving 5000 and not 5070.
  chip(100);
  click("CancelBtn");
  EXPECT_EQ(screen()->betHolder()[7], 0);
  EXPECT_FLOAT_EQ(screen()->balance(), 5000);
  EXPECT_EQ(stake_of(7), "");
  auto* blinker = find("7")->GetComponent<ButtonBlinker>();
  EXPECT_EQ(find("7")->GetComponent<engine::Image>()->sprite(), blinker->sprite1);
}

// The balance in each case is what is left after both stakes. In the first, 2500 doubles to 5000,
// within the limit, and 8000 drops to 5500. In the second, 5200 is over the limit. In the third,
// 5000 would cover the 2500 more but is refused: it is held against the doubled total, and being
// equal is not enough.
TEST_F(Board, DoubleChecksTheDoubledTotal) {
  const struct {
    int a, b;
    float balance;
    int a_after, b_after;
    float balance_after;
    const char* message;
  } cases[] = {
      {1000, 1500, 8000, 2000, 3000, 5500, ""},
      {1000, 1600, 20000, 1000, 1600, 20000, "Reached bet limit"},
      {1000, 1500, 5000, 1000, 1500, 5000, "Not enough balance"},
  };
  for (const auto& c : cases) {
    screen()->stakes.Reset();
    // Placing a and b takes them off again, which leaves exactly the case's balance.
    screen()->stakes.Report(c.balance + static_cast<float>(c.a + c.b));
    ASSERT_TRUE(screen()->stakes.Place("1", c.a));
    ASSERT_TRUE(screen()->stakes.Place("8", c.b));
    // The first case expects no message, so one left from earlier must not remain.
    widget<engine::Text>("Message")->set_text("");
    click("DoubleBtn");
    EXPECT_EQ(screen()->betHolder()[1], c.a_after) << c.balance;
    EXPECT_EQ(screen()->betHolder()[8], c.b_after) << c.balance;
    EXPECT_FLOAT_EQ(screen()->balance(), c.balance_after);
    EXPECT_EQ(text_of("Message"), c.message);
  }
  screen()->stakes.Reset();
  click("DoubleBtn");
  EXPECT_EQ(text_of("Message"), "No bets placed yet");
}

TEST_F(Board, ClearRefundsAndBetOkWithNothingSendsNothing) {
  chip(50);
  for (int d : {0, 1, 2, 3, 4}) tap_digit(d);
  ASSERT_FLOAT_EQ(screen()->balance(), 4750);
  click("ClearBtn");
  EXPECT_FLOAT_EQ(screen()->balance(), 5000);
  for (int d = 0; d < 5; ++d) EXPECT_EQ(stake_of(d), "");
  EXPECT_FALSE(find("BetOkBtn")->GetComponent<ButtonBlinker>()->IsBlinking());
  EXPECT_TRUE(find("RepeatBtn")->GetComponent<ButtonBlinker>()->IsBlinking());
  EXPECT_EQ(text_of("TotalBet"), "0");

  screen()->BetOk();
  EXPECT_EQ(text_of("Message"), "Please Bet to Start Game . Minimum Bet = 5 ");
  // The counter still at 0 shows that no bet went out.
  EXPECT_EQ(screen()->omegaCounter, 0);
}

TEST_F(Board, ChipPicturesAndMarkersFollowThePick) {
  chip(500);
  EXPECT_EQ(screen()->currentlySectedChip, 500);
  EXPECT_TRUE(shown("Chip500Marker"));
  EXPECT_FALSE(shown("Chip10Marker"));
  // The argument is a position, not a chip value: 2 gives Chip100 full opacity and leaves Chip10
  // dimmed.
  screen()->imageselect(2);
  EXPECT_FLOAT_EQ(widget<engine::Image>("Chip100")->color().a, 1.f);
  EXPECT_FLOAT_EQ(widget<engine::Image>("Chip10")->color().a, 0.6666667f);
}

TEST_F(Board, TheBetRecordCarriesEveryDigitInOrder) {
  std::array<int, 10> stakes{};
  // Ten different amounts, 10 for digit 0 up to 100 for digit 9, so that two swapped fields would
  // show.
  for (int d = 0; d < 10; ++d) stakes[static_cast<std::size_t>(d)] = (d + 1) * 10;
  const auto text = engine::dump_general(FunTargetClasses::Bet::Of("VQ1234567890", stakes));
  // Compared as text, because parsed JSON would not reveal a change in field order.
  EXPECT_EQ(text,
            R"({"playerId":"VQ1234567890","BetOnZero":10,"BetOnOne":20,"BetOnTwo":30,"BetOnThree":40,)"
            R"("BetOnFour":50,"BetOnFive":60,"BetOnSix":70,"BetOnSeven":80,"BetOnEight":90,"BetOnNine":100})");
}

}  // namespace
}  // namespace funtarget_test
