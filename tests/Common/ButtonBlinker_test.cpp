/*
 * Checks the sprite and colour blinkers by stepping the engine clock and watching the image.
 * TriggerBlinking is a coroutine that a caller starts, on the screen's object in the sprite tests
 * and on the blinker itself in the colour test, while StopBlinking is called on the blinker. The
 * tests therefore centre on what happens when the two get out of step: double triggers, a quick
 * restart, and a button destroyed while its loop lives elsewhere.
 */
#include "Common/ButtonBlinker.h"

#include <gtest/gtest.h>

#include "Common/ColorBlinker.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

using engine::Seconds;

// The screen that starts the blink on its own object, as the game screens do.
struct CallerScreen : engine::Component {};

class BlinkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::world().reset();
    auto* button = engine::world().create_object("TakeButton");
    image_ = button->AddComponent<engine::Image>("take_off");
    blinker_ = button->AddComponent<ButtonBlinker>();
    blinker_->sprite1 = "take_off";
    blinker_->sprite2 = "take_on";
    screen_ = engine::world().create_object("screen")->AddComponent<CallerScreen>();
    engine::world().step();
  }
  void TearDown() override { engine::world().reset(); }
  // Counts the sprite changes over a span, frame by frame.
  int swaps_over(Seconds span) {
    int swaps = 0;
    // Read before the first step, so the swap made at once by the trigger is not counted.
    std::string last = image_->sprite();
    for (double t = 0; t < span.count(); t += 1.0 / 60) {
      engine::world().step();
      if (image_->sprite() != last) ++swaps;
      last = image_->sprite();
    }
    return swaps;
  }
  engine::Image* image_ = nullptr;
  ButtonBlinker* blinker_ = nullptr;
  CallerScreen* screen_ = nullptr;
};

TEST_F(BlinkerTest, SwapsEveryHalfSecondAndLogsOnce) {
  engine::LogCapture log;
  EXPECT_FALSE(blinker_->IsBlinking());
  screen_->StartCoroutine(blinker_->TriggerBlinking());
  EXPECT_TRUE(blinker_->IsBlinking());
  EXPECT_EQ(image_->sprite(), "take_on");  // the first swap is at once
  // Swaps fall at 0.5, 1.0, 1.5 and 2.0 s; the extra 0.02 s keeps the fourth inside the span
  // despite frame rounding.
  EXPECT_EQ(swaps_over(Seconds(2.02)), 4);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Blinking at: TakeButton"});
}

TEST_F(BlinkerTest, SecondTriggerGivesOneLoop) {
  screen_->StartCoroutine(blinker_->TriggerBlinking());
  screen_->StartCoroutine(blinker_->TriggerBlinking());
  // Two loops swapping in the same frame would cancel out and two out of step would add swaps, so
  // exactly four means one loop.
  EXPECT_EQ(swaps_over(Seconds(2.02)), 4);
}

TEST_F(BlinkerTest, StopShowsSprite1AndARestartSoonAfterStillGivesOneLoop) {
  screen_->StartCoroutine(blinker_->TriggerBlinking());
  engine::world().run_for(Seconds(0.1));
  blinker_->StopBlinking();
  EXPECT_FALSE(blinker_->IsBlinking());
  EXPECT_EQ(image_->sprite(), "take_off");
  // Restarted before the old loop's wake-up: the old one must not blink along.
  screen_->StartCoroutine(blinker_->TriggerBlinking());
  // The old loop was due 0.4 s after the restart and the new one at 0.5 s, so a surviving old loop
  // would disturb the count.
  EXPECT_EQ(swaps_over(Seconds(2.02)), 4);

  blinker_->StopBlinking();
  EXPECT_EQ(swaps_over(Seconds(1)), 0);
  EXPECT_EQ(image_->sprite(), "take_off");
}

TEST_F(BlinkerTest, ButtonGoingFirstEndsTheLoopOnTheScreen) {
  screen_->StartCoroutine(blinker_->TriggerBlinking());
  engine::world().destroy(blinker_->gameObject());
  // The coroutine belongs to the screen, which stays alive, so the loop has to end by itself; 1.1
  // s covers two of its half-second waits.
  engine::world().run_for(Seconds(1.1));
  EXPECT_EQ(engine::world().routine_count(), 0u);
}

TEST(ColorBlinker, SwapsColoursAndStopShowsColor1) {
  engine::world().reset();
  auto* obj = engine::world().create_object("btn");
  auto* image = obj->AddComponent<engine::Image>();
  obj->AddComponent<engine::Button>();
  auto* blinker = obj->AddComponent<ColorBlinker>();
  blinker->color1 = engine::Color::white();
  blinker->color2 = engine::Color::red();
  engine::world().step();  // Start finds the button
  blinker->StartCoroutine(blinker->TriggerBlinking());
  blinker->StartCoroutine(blinker->TriggerBlinking());
  // Red after two triggers shows that the second did not swap again, which would have brought
  // white back.
  EXPECT_EQ(image->color(), engine::Color::red());
  // The checks sit 0.02 s past each swap: one swap by 0.52 s gives white, a second by 1.02 s gives
  // red.
  engine::world().run_for(Seconds(0.52));
  EXPECT_EQ(image->color(), engine::Color::white());
  engine::world().run_for(Seconds(0.5));
  EXPECT_EQ(image->color(), engine::Color::red());
  blinker->StopBlinking();
  EXPECT_EQ(image->color(), engine::Color::white());
  engine::world().run_for(Seconds(1));
  EXPECT_EQ(image->color(), engine::Color::white());
  engine::world().reset();
}

}  // namespace
