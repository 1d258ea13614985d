/*
 * Spins the wheel, snaps it to a digit and swaps its face, then reads back the rotation, sprites
 * and on-screen text that result. A small fixture wraps the usual sequence: start a spin, step
 * frames until the wheel reports it has stopped, and keep the distance turned for the test to
 * check. The last two tests leave the wheel and time the looping logo and background, including
 * components with no frames to show.
 */
#include "FunTargetScripts/Gameplay/SpinWheelWithoutPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "FunTargetScripts/Gameplay/FunTargetDecorations.h"
#include "engine/random.h"
#include "tests/FunTargetScripts/funtarget_fixture.h"

namespace funtarget_test {
namespace {

class Wheel : public ScreenTest {
 protected:
  // The angle reduced to [0, 360).
  static float turn(float z) {
    float r = std::fmod(z, 360.f);
    // fmod keeps the sign of its input, so -108 stays -108 and needs one more turn to become 252.
    return r < 0 ? r + 360.f : r;
  }
  void spin_to(int digit, int multiplier = 1) {
    const float before = wheel()->rotation();
    wheel()->Spin(digit, multiplier);
    // An ASSERT can only return from a void function, so the distance goes into travelled_ rather
    // than being returned.
    ASSERT_TRUE(run_until([&] { return !wheel()->isSpinning; }, 10));
    // The wheel turns towards negative angles, so before minus after is positive; whole turns
    // count because the rotation is not reduced here.
    travelled_ = before - wheel()->rotation();
  }
  float travelled_ = 0;
};

TEST_F(Wheel, EveryDigitStopsOnItsSegment) {
  for (int d = 0; d < 10; ++d) {
    SCOPED_TRACE(d);
    spin_to(d);
    // Digit 3 rests at (10 - 3) * 36 = 252 degrees of negative rotation, which is 108 seen the
    // other way.
    EXPECT_NEAR(turn(-wheel()->rotation()), turn(36.f * static_cast<float>(d == 0 ? 0 : 10 - d)), 1e-3);
    // 36 d modulo 360 seen from the front: the art puts segment i under the pointer.
    EXPECT_NEAR(turn(wheel()->rotation()), turn(36.f * static_cast<float>(d)), 1e-3);
    EXPECT_EQ(wheel()->currentNo, d);
    // Six turns are 2160 degrees, and two segments lie at most 9 * 36 = 324 apart, giving 1836 to
    // 2484.
    EXPECT_GE(travelled_, 1836 - 1e-3);
    EXPECT_LE(travelled_, 2484 + 1e-3);
    run_for(0.2);  // the face settles
    EXPECT_EQ(text_of("WheelResult"), "Wheel " + std::to_string(d) + "  x1");
  }
}

TEST_F(Wheel, TheTravelIsSixTurnsPlusTheWayToTheSegment) {
  wheel()->setfirst(0);
  const struct {
    int digit;
    float travel;
  } steps[] = {{3, 2412}, {0, 1908}, {0, 2160}, {42, 2160}};
  // Each spin starts where the last one stopped, so the order matters: 0 to 3 is 2160 + 252, and 3
  // back to 0 is 2160 - 252.
  for (const auto& s : steps) {
    spin_to(s.digit);
    EXPECT_NEAR(travelled_, s.travel, 1e-3) << s.digit;
  }
  EXPECT_FLOAT_EQ(wheel()->lastpos, 0);  // a digit outside 0 to 9 leaves the segment as it was
}

TEST_F(Wheel, SnapAndFaceAtOnce) {
  wheel()->setfirst(7);
  EXPECT_FLOAT_EQ(wheel()->lastpos, 108);
  EXPECT_FLOAT_EQ(wheel()->rotation(), -108);
  wheel()->setfirst(12);
  EXPECT_FLOAT_EQ(wheel()->rotation(), -108);

  auto* face = widget<engine::Image>("Face");
  wheel()->initialimage(3);
  EXPECT_EQ(face->sprite(), "ft_face_x1_b");
  wheel()->initialimage(2);
  EXPECT_EQ(face->sprite(), "ft_face_x2");
  std::set<std::string> singles;
  // A fixed seed makes the 40 random picks repeatable, so the check that all three single faces
  // turn up cannot fail by chance.
  engine::seed_random(7);
  for (int i = 0; i < 40; ++i) {
    wheel()->initialimage(1);
    singles.insert(face->sprite());
  }
  EXPECT_EQ(singles, (std::set<std::string>{"ft_face_x1_a", "ft_face_x1_b", "ft_face_x1_c"}));
}

TEST_F(Wheel, TheFaceSpinsWithTheWheelAndShowsTheMultiplierAfter) {
  auto* anim = find("Face")->GetComponent<engine::Animator>();
  wheel()->Spin(4, 2);
  frame();
  frame();
  EXPECT_TRUE(anim->enabled());
  EXPECT_TRUE(anim->GetBool("isSpinning"));
  EXPECT_EQ(text_of("WheelResult"), "Wheel turning");
  ASSERT_TRUE(run_until([&] { return !wheel()->isSpinning; }, 10));
  EXPECT_FALSE(anim->GetBool("isSpinning"));
  frame();
  EXPECT_EQ(text_of("WheelResult"), "Wheel turning");  // no face shown before the final one is up
  run_for(0.2);
  EXPECT_FALSE(anim->enabled());
  EXPECT_EQ(widget<engine::Image>("Face")->sprite(), "ft_face_x2");
  EXPECT_EQ(text_of("WheelResult"), "Wheel 4  x2");
  EXPECT_TRUE(usable("TakeBtn"));
}

TEST_F(Wheel, TheLogoCyclesAndTheBackgroundLoops) {
  auto* logo = widget<engine::Image>("Logo");
  auto* bg = widget<engine::Image>("Background");
  // Both started with the scene; line them up on a fresh cycle.
  auto* logo_anim = find("Logo")->GetComponent<FunTarget::GamePlay::FunTargetLogoAnimation>();
  // Without this stop, the routine already running and the new one would both change the sprite.
  logo_anim->StopAllCoroutines();
  logo_anim->Start();
  auto* ui = find("Canvas")->GetComponent<FunTarget::GamePlay::FunTarget_UiAnimation>();
  ui->StopAllCoroutines();
  ui->StartCoroutine(ui->Start_BgAnimation());
  std::vector<std::string> logos{logo->sprite()};
  const double start = engine::Time::time;
  double bg_again = -1;
  while (engine::Time::time - start < 1.6) {
    engine::world().step(engine::Seconds(0.01));
    if (logos.back() != logo->sprite()) logos.push_back(logo->sprite());
    // The first half second is skipped because ft_bg_0 is also the frame the loop starts on.
    if (bg_again < 0 && engine::Time::time - start > 0.5 && bg->sprite() == "ft_bg_0") bg_again = engine::Time::time - start;
  }
  EXPECT_EQ(logos, (std::vector<std::string>{"ft_logo_0", "ft_logo_1", "ft_logo_2", "ft_logo_0"}));
  EXPECT_NEAR(bg_again, 0.96, 0.02);  // 12 frames of 0.08 s
}

TEST_F(Wheel, EmptyFrameListsEndAtOnce) {
  auto* holder = find("Canvas")->create_child("Empty");
  auto* ui = holder->AddComponent<FunTarget::GamePlay::FunTarget_UiAnimation>();
  holder->AddComponent<FunTarget::GamePlay::FunTargetLogoAnimation>();
  frame();  // both started: nothing to show, so nothing keeps running
  // Counted after the frame above, so routines begun by the components' own start are not mistaken
  // for the two started next.
  const std::size_t before = engine::world().routine_count();
  ui->StartCoroutine(ui->Start_TimerAnimation());
  ui->StartCoroutine(ui->Start_WinnerAnimation());
  frame();
  EXPECT_EQ(engine::world().routine_count(), before);
}

}  // namespace
}  // namespace funtarget_test
