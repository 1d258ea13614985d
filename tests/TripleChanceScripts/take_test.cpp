#include "TripleFun/TripleFunScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/TripleChanceScripts/triple_fixture.h"

namespace triple_test {
namespace {

class CountUp : public TripleOffline {};

// The count-up moves the shown balance a tenth of what is left each frame and always ends on
// the credited balance, with nothing left pending.
TEST_F(CountUp, SmallAndLargeWins) {
  const struct {
    int win;
    int frames;  // frames until it ends
  } cases[] = {{100, 27}, {1000000, 114}, {6, 1}, {5, 1}, {4, 1}, {3, 1}, {1, 1}, {50, 21}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.win);
    screen()->stakes().Report(1000.f + static_cast<float>(c.win));  // credited before the count-up
    screen()->winnerAmount = c.win;
    set_win_text(c.win);
    screen()->StartCoroutine(screen()->coinparcel(1000.f));
    int frames_run = 1;  // the first step runs at once
    while (screen()->WinTextValue() != 0 && frames_run < 400) {
      frames(1);
      ++frames_run;
    }
    EXPECT_EQ(frames_run, c.frames);
    EXPECT_EQ(screen()->winnerAmount, 0);
    EXPECT_TRUE(screen()->spinnow());
    char want[32];
    std::snprintf(want, sizeof want, "%.2f", 1000.0 + c.win);
    EXPECT_EQ(text_of("Balance"), want);
    EXPECT_FLOAT_EQ(screen()->balance, 1000.f + static_cast<float>(c.win));
  }
}

TEST_F(CountUp, ALongCountEndsOnTheCreditedBalance) {
  screen()->winnerAmount = 1000000;
  set_win_text(1000000);
  screen()->stakes().Report(1001000);
  screen()->StartCoroutine(screen()->coinparcel(1000));
  run_for(5, 1.0 / 10);  // slow frames: the 4 s limit comes first
  EXPECT_EQ(screen()->winnerAmount, 0);
  EXPECT_EQ(text_of("Win"), "0");
  EXPECT_FLOAT_EQ(screen()->balance, 1001000);
  // A second take finds nothing to credit.
  screen()->SendTakeAmountRequest();
  EXPECT_FLOAT_EQ(screen()->balance, 1001000);
}

// Without an answer from the server the win is not credited, and Take can be pressed again.
TEST_F(CountUp, TakeCreditsOnlyAfterTheServerClearedTheWin) {
  screen()->winnerAmount = 300;
  set_win_text(300);
  const float before = screen()->balance;
  screen()->SendTakeAmountRequest();
  EXPECT_FALSE(screen()->TakeBtn->interactable());
  screen()->SendTakeAmountRequest();  // in flight: nothing more
  ASSERT_TRUE(engine::world().run_until([&] { return screen()->TakeBtn->interactable(); }, engine::Seconds(5)));
  EXPECT_FLOAT_EQ(screen()->balance, before);
  EXPECT_EQ(screen()->WinTextValue(), 300);
  EXPECT_EQ(text_of("Message"), "Please try again");
}

}  // namespace
}  // namespace triple_test
