/*
 * Drives the flip-book animations of the offline table and checks their frame times, looping,
 * gates and stopping. Books are looked up through the screen's UiAnimation component, and a gated
 * one holds a pointer to a flag of that component. The tests flip these flags, start or stop
 * effects and step engine time by hand, then look at the sprite shown or at whether the image is
 * active.
 */
#include "TripleFun/UiAnimation.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/TripleChanceScripts/triple_fixture.h"

namespace triple_test {
namespace {

using TripleChance::GamePlay::FlipBook;
using TripleChance::GamePlay::UiAnimation;

class FlipBooks : public TripleOffline {
 protected:
  UiAnimation* ui() { return screen()->UiAnimation_Obj->GetComponent<UiAnimation>(); }
  // Sprites the image showed, one per frame change, over `seconds` of 1 ms frames.
  std::vector<std::string> watch(engine::Image* img, double seconds) {
    // Starting with the current sprite makes back() valid and index 0 the frame shown at the call;
    // index n is then the nth change after it.
    std::vector<std::string> seen{img->sprite()};
    const double end = engine::Time::time + seconds;
    while (engine::Time::time < end) {
      engine::world().step(engine::Seconds(0.001));
      if (img->sprite() != seen.back()) seen.push_back(img->sprite());
    }
    return seen;
  }
};

TEST_F(FlipBooks, SettingsOfTheSeventeen) {
  const struct {
    UiAnimation::Book book;
    double interval;
    bool gated;
  } cases[] = {{UiAnimation::Score, 0.08, false},        {UiAnimation::Take, 0.08, false},
               {UiAnimation::WheelRotation, 0.03, true}, {UiAnimation::LeftStroke, 0.05, true},
               {UiAnimation::InnerWheel, 0.05, true}};
  for (const auto& c : cases) {
    const FlipBook& b = ui()->book(c.book);
    EXPECT_DOUBLE_EQ(b.interval.count(), c.interval);
    EXPECT_EQ(b.gate != nullptr, c.gated);
    EXPECT_FALSE(b.frames.empty());
  }
  // Compared by address: the book must watch the live flag, not just some flag with the same
  // value.
  EXPECT_EQ(ui()->book(UiAnimation::WheelRotation).gate, &ui()->_playWheel_rotation);
  EXPECT_EQ(ui()->book(UiAnimation::OuterWheel).gate, &ui()->_wheelAnim);
}

// Ten frames of 0.08 s: 0.8 s a pass, then the first frame again.
TEST_F(FlipBooks, ADecorationLoops) {
  auto* img = ui()->ScoreImg.get();
  const auto seen = watch(img, 1.7);
  // 1.7 s holds 21 changes of 0.08 s, so indexes 10 and 20, one and two passes on, both exist.
  ASSERT_GE(seen.size(), 21u);
  EXPECT_EQ(seen[10], ui()->ScoreFrames[0]);
  EXPECT_EQ(seen[20], ui()->ScoreFrames[0]);
  const auto first = watch(img, 0.0);
  (void)first;
}

TEST_F(FlipBooks, TheGateIsReadOncePerPass) {
  auto* u = ui();
  auto* img = u->LeftStokesImg.get();
  EXPECT_FALSE(img->gameObject()->activeSelf());
  // The flag alone shows nothing.
  u->_wheelAnim = true;
  run_for(0.5);
  EXPECT_FALSE(img->gameObject()->activeSelf());
  u->StartCoroutine(u->Start_LeftStrokeAnimation());
  // No frame has been stepped yet: the coroutine shows the image before its first wait.
  EXPECT_TRUE(img->gameObject()->activeSelf());
  run_for(0.12);  // half of the 8 frames
  u->_wheelAnim = false;
  // After 0.12 s at 0.05 s a frame the third of the 8 frames is up. Five changes are left in the
  // pass, which with the starting sprite make at most 6 entries.
  const auto seen = watch(img, 1.0);
  EXPECT_EQ(seen.back(), u->LeftStokes_Frames.back());  // the pass finished
  EXPECT_LE(seen.size(), 6u);                            // and no other began
}

TEST_F(FlipBooks, StoppingOneEffectHidesOnlyItsImage) {
  auto* u = ui();
  u->_wheelAnim = true;
  for (auto* img : {u->OuterWheelCut_Img.get(), u->InnerWheelCut_Img.get()}) img->gameObject()->SetActive(true);
  u->Stop_OuterWheelAnimation();
  EXPECT_FALSE(u->_wheelAnim);
  EXPECT_FALSE(u->OuterWheelCut_Img->gameObject()->activeSelf());
  EXPECT_TRUE(u->InnerWheelCut_Img->gameObject()->activeSelf());
}

TEST_F(FlipBooks, AnEmptyBookWaitsInsteadOfSpinning) {
  bool gate = true;
  FlipBook empty{{}, screen()->chipimages[0], engine::Seconds(0.05), &gate};
  screen()->StartCoroutine(TripleChance::GamePlay::PlayFlipBook(empty));
  frames(10);  // would hang here if a pass did not wait
  // The book points at the local gate, so the coroutine has to end before the test returns; 0.2 s
  // gives it four intervals to read the closed flag.
  gate = false;
  run_for(0.2);
  SUCCEED();
}

}  // namespace
}  // namespace triple_test
