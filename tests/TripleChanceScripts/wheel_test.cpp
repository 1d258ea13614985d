/*
 * Spins the table's three wheels offline and reads back their digits, angles, texts, arrows and
 * history rows. The base fixture loads the scene afresh for each test, and a spin advances only
 * while the test steps the driven clock. So a test starts a spin, lets more than its duration
 * pass, then reads where the wheels stopped.
 */
#include "TripleFun/TripleFunWheel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/TripleChanceScripts/triple_fixture.h"

namespace triple_test {
namespace {

class Wheels : public TripleOffline {
 protected:
  // Spins as the round end does and runs until the wheels have stopped.
  void spin(int single, int dbl, int triple) {
    wheel()->Spin(single, dbl, triple);
    // The extra 0.2 s puts the last frame past the stop; without it the digits could be read while
    // a wheel is still turning.
    run_for(wheel()->wheelTime + 0.2);
  }
  int shown(engine::Weak<engine::GameObject>& w) { return Wheel::DigitShown(w.get()); }
};

TEST_F(Wheels, StopDigitsForATableOfResults) {
  const struct {
    int single, dbl, triple;
    int outer, mid, inner;
    std::string number;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, "0"},       {9, 9, 9, 0, 0, 9, "9"},       {0, 90, 90, 0, 9, 0, "90"},
      {0, 0, 900, 9, 0, 0, "900"},   {9, 99, 999, 9, 9, 9, "999"},  {7, 57, 457, 4, 5, 7, "457"},
      {0, 10, 100, 1, 1, 0, "110"},  {2, 2, 2, 0, 0, 2, "2"},
  };
  // The cases share one scene, so each spin starts from where the previous one stopped.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    spin(c.single, c.dbl, c.triple);
    // The outer wheel takes the triple's hundreds, the middle one the double's tens, the inner one
    // the single: 0, 10, 100 stops at 1, 1, 0.
    EXPECT_EQ(shown(wheel()->outterWheel), c.outer);
    EXPECT_EQ(shown(wheel()->midWheel), c.mid);
    EXPECT_EQ(shown(wheel()->innerWheel), c.inner);
    // The win text drops leading zeros while the wheel texts keep one digit each: "9" against
    // "009".
    EXPECT_EQ(text_of("WinNo_txt"), c.number);
    EXPECT_EQ(text_of("OuterWheel_txt") + text_of("MediumWheel_txt") + text_of("InnerWheel_txt"),
              std::to_string(c.outer) + std::to_string(c.mid) + std::to_string(c.inner));
    EXPECT_EQ(wheel()->currentOuterWheelNumber, c.outer);
  }
}

// From rest at 4, 5, 7: the same result is exactly seven turns; 002 turns the outer wheel
// clockwise by 7 turns and 144 degrees and the middle one the other way by 7 turns and 180.
TEST_F(Wheels, TurnsFromRest) {
  wheel()->setinitialrotation(7, 5, 4);
  // A digit is 36 degrees: 4 rests at 144, 7 at 252, 5 at 180.
  EXPECT_FLOAT_EQ(wheel()->outterWheel->rect().euler.z, 144);
  EXPECT_FLOAT_EQ(wheel()->innerWheel->rect().euler.z, 252);
  EXPECT_FLOAT_EQ(wheel()->midWheel->rect().euler.z, 180);
  wheel()->Spin(7, 57, 457);
  EXPECT_FLOAT_EQ(wheel()->outerwheelangle, 7);
  EXPECT_FLOAT_EQ(wheel()->midWheelAngle, 7);
  EXPECT_FLOAT_EQ(wheel()->innerWheelAngle, 7);
  run_for(8.2);
  wheel()->Spin(2, 2, 2);
  EXPECT_FLOAT_EQ(wheel()->outerwheelangle, 7.4f);
  EXPECT_FLOAT_EQ(wheel()->midWheelAngle, 7.5f);
  const float outer_from = wheel()->outterWheel->rect().euler.z;
  run_for(4);
  EXPECT_NE(wheel()->outterWheel->rect().euler.z, outer_from);  // turning, visibly
  run_for(4.2);
  EXPECT_EQ(shown(wheel()->outterWheel), 0);
  EXPECT_EQ(shown(wheel()->midWheel), 0);
  EXPECT_EQ(shown(wheel()->innerWheel), 2);
}

TEST_F(Wheels, AfterTheStopArrowsBlinkAndEffectsEnd) {
  auto* ui = screen()->UiAnimation_Obj->GetComponent<TripleChance::GamePlay::UiAnimation>();
  // Raised by hand so that the check for false at the end proves something lowered it.
  ui->_wheelAnim = true;
  wheel()->Spin(1, 1, 1);
  run_for(8.01);
  auto* left = ui->LeftStokesImg->gameObject();
  int shows = 0;
  bool was = false;
  for (int i = 0; i < 600; ++i) {  // 10 s
    engine::world().step(engine::Seconds(1.0 / 60));
    const bool now = left->activeSelf();
    // Counts only changes from hidden to shown, so an arrow lit for many frames is one show.
    shows += now && !was;
    was = now;
  }
  EXPECT_EQ(shows, 8);
  EXPECT_FALSE(left->activeSelf());
  EXPECT_FALSE(ui->_wheelAnim);
  EXPECT_FALSE(ui->OuterWheelCut_Img->gameObject()->activeSelf());
  EXPECT_FALSE(ui->InnerWheelCut_Img->gameObject()->activeSelf());
}

TEST_F(Wheels, HistoryRowsShowTheLastFive) {
  screen()->setprevious({1, 2, 3, 4, 5, 6, 7}, {10, 20}, {100, 200, 300, 400, 500, 457});
  EXPECT_EQ(text_of("SingleLast1"), "3");
  EXPECT_EQ(text_of("SingleLast5"), "7");
  EXPECT_EQ(text_of("DoubleLast2"), "20");
  EXPECT_EQ(text_of("DoubleLast3"), "");
  EXPECT_EQ(text_of("TripleLast5"), "457");
  EXPECT_EQ(shown(wheel()->outterWheel), 4);
  // The double history ends in 20, whose tens digit is 2; the 5 here shows the wheel is set from
  // the triple 457.
  EXPECT_EQ(shown(wheel()->midWheel), 5);
  EXPECT_EQ(shown(wheel()->innerWheel), 7);
}

}  // namespace
}  // namespace triple_test
