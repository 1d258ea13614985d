/*
 * Checks where the roulette wheel and its ball come to rest for a given number, using simulated
 * time. The fixture builds a small scene in code: a tilted disk with 38 pockets, a ball and its
 * drop point for the controller, plus two other spinners on objects of their own. Tests start a
 * spin, advance the world by some seconds and read the angles, the ball's in the disk's own frame
 * because the disk turns too. Spins carry state over to the next one, so the order of calls within
 * a test matters.
 */
#include "Roulette/RouletteWheelController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Roulette/SpinRouletteWheelWithoutPlugin.h"
#include "engine/random.h"
#include "engine/world.h"

namespace Roulette::Gameplay {
namespace {

class Wheel : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::world().reset();
    engine::seed_random(7);
    engine::world().register_scene("W", [this](engine::Scene& s) {
      engine::GameObject* root = s.create("Wheel");
      root->rect().position = {300, 100, 0};
      wheel_ = root->AddComponent<RouletteWheelController>();
      engine::GameObject* disk = root->create_child("Disk");
      disk->rect().euler = {37, 0, 0};
      wheel_->wheelDisk = disk;
      for (int i = 0; i < 38; ++i) {
        // Slot i sits at i * 360 / 38 degrees: slot 1 at about 9.47, slot 37 at about 350.53. The
        // tests turn a slot index into an expected angle by the same formula.
        const float a = static_cast<float>(i) * 360.f / 38.f * std::numbers::pi_v<float> / 180.f;
        engine::GameObject* p = disk->create_child("P" + std::to_string(i));
        p->rect().position = {180 * std::cos(a), 180 * std::sin(a), 0};
        wheel_->slots.push_back({kPocketOrder[static_cast<std::size_t>(i)], p});
      }
      engine::GameObject* drop = root->create_child("Drop");
      // 0.6458 rad is 37 degrees, the disk's tilt, so this point lies in the disk's plane, 230
      // from its centre. The ball is expected to rest at that same radius.
      drop->rect().position = {0, 230 * std::cos(0.6458f), 230 * std::sin(0.6458f)};
      wheel_->ballDropPoint = drop;
      wheel_->ball = root->create_child("Ball");
      engine::GameObject* dia = root->create_child("Diamonds");
      auto* anim = dia->AddComponent<engine::Animator>();
      anim->add_state("Diamond", engine::Seconds(1), true);
      wheel_->diamondAnimator = anim;
      old_ = root->create_child("Old")->AddComponent<SpinRouletteWheelWithoutPlugin>();
      path_ = root->create_child("Path")->AddComponent<ballrotator>();
    });
    engine::world().load_scene("W");
    engine::world().step();
    engine::world().step();  // the scene's Start
    ASSERT_TRUE(old_->_fortuneWheel);
  }
  void run(double seconds) { engine::world().run_for(engine::Seconds(seconds)); }
  // The ball's angle and distance in the disk's frame.
  std::pair<float, float> ball_in_disk() {
    const engine::Vec3 p = wheel_->WorldToDisk(wheel_->ball->world_position());
    return {std::atan2(p.y, p.x) * 180.f / std::numbers::pi_v<float>, std::sqrt(p.x * p.x + p.y * p.y)};
  }
  // fmod keeps the sign of its input, so -10 needs the extra turn to become 350.
  static float wrap(float deg) {
    deg = std::fmod(deg, 360.f);
    return deg < 0 ? deg + 360.f : deg;
  }
  // The shorter way from one angle to another, in degrees.
  static float apart(float a, float b) { return std::fabs(wrap(a - b + 180.f) - 180.f); }

  RouletteWheelController* wheel_ = nullptr;
  SpinRouletteWheelWithoutPlugin* old_ = nullptr;
  ballrotator* path_ = nullptr;
};

TEST_F(Wheel, TheBallEndsInThePocketOfTheNumber) {
  // -1 and 40 have no pocket and are expected to end in pocket 0, the one of number 5.
  const struct {
    int number;
    int pocket;  // index in the wheel's list
  } cases[] = {{17, 37}, {5, 0}, {37, 9}, {0, 28}, {-1, 0}, {40, 0}};
  float last_disk = -1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    wheel_->Spin(c.number);
    EXPECT_TRUE(wheel_->IsSpinning());
    run(1.5);
    EXPECT_FALSE(wheel_->ball->activeSelf());  // dropped in after 2 s
    // At 7.1 s the ball lies still but the spin is not over; at 8.1 s it is. The next case needs
    // that, since a Spin during a spin is ignored.
    run(5.6);
    const auto [angle, radius] = ball_in_disk();
    EXPECT_LT(apart(angle, static_cast<float>(c.pocket) * 360.f / 38.f), 0.5f);
    EXPECT_NEAR(radius, 230.f, 0.5f);
    EXPECT_TRUE(wheel_->IsSpinning());  // the wait after the stop
    run(1.0);
    EXPECT_FALSE(wheel_->IsSpinning());
    EXPECT_NE(wheel_->wheelDisk->rect().euler.z, last_disk);
    last_disk = wheel_->wheelDisk->rect().euler.z;
  }
}

TEST_F(Wheel, ASpinWhileSpinningChangesNothing) {
  wheel_->Spin(17);
  run(3);
  wheel_->Spin(5);
  EXPECT_EQ(wheel_->targetNumber, 17);
  run(5.2);
  EXPECT_FALSE(wheel_->IsSpinning());
  wheel_->Spin(5);
  EXPECT_EQ(wheel_->targetNumber, 5);
}

TEST_F(Wheel, RestingBallSitsInThePocket) {
  wheel_->SetInitialAngle(17);
  EXPECT_TRUE(wheel_->ball->activeSelf());
  EXPECT_LT(apart(ball_in_disk().first, 37 * 360.f / 38.f), 0.5f);
}

TEST_F(Wheel, PocketPathSpinnerTurnsFromTheLastPocket) {
  // Each call turns from the pocket of the call before: one pocket on adds 9.47 to the four full
  // turns, and going back takes it off again.
  EXPECT_FLOAT_EQ(old_->TargetAngle(5), 1440.f);
  EXPECT_FLOAT_EQ(old_->TargetAngle(22), 1449.47f);
  EXPECT_FLOAT_EQ(old_->TargetAngle(5), 1430.53f);
  EXPECT_FLOAT_EQ(old_->TargetAngle(99), 1440.f);  // no pocket: the base turn, the last pocket kept
  EXPECT_FLOAT_EQ(old_->lastpose, 0.f);
  old_->setintialangle(17);
  EXPECT_FLOAT_EQ(old_->_fortuneWheel->rect().euler.x, 37.f);
  EXPECT_NEAR(old_->_fortuneWheel->rect().euler.z, 350.39f, 0.01f);
  old_->Spin(22);
  run(7.2);
  EXPECT_FALSE(old_->isSpinning);
  EXPECT_EQ(old_->currentNo, 22);
  // The turn is 1440 + 9.47 - 350.39 = 1099.08, added to the 350.39 start. The angle is not
  // wrapped to 360, so 1449.47 is expected.
  EXPECT_NEAR(old_->_fortuneWheel->rect().euler.z, 350.39f + 1440.f + 9.47f - 350.39f, 0.05f);
}

TEST_F(Wheel, PathBallRunsOverThreeLapsOfItsPoints) {
  for (int i = 0; i < 38; ++i) path_->ballpos.push_back({static_cast<float>(i), 0, 0});
  path_->StartCoroutine(path_->rotatrnow(17));
  // No time has passed since the start, so the coroutine must fill the list before its first wait.
  EXPECT_EQ(path_->copyoforiginal.size(), 114u);
  EXPECT_EQ(path_->previousval, 37);
  path_->StartCoroutine(path_->rotatrnow(5));  // from pocket 37: 37 dropped, 38 added
  EXPECT_EQ(path_->copyoforiginal.size(), 114u - 37 + 38);
  path_->ballpos.clear();
  path_->StartCoroutine(path_->rotatrnow(5));  // no points: nothing to run along
  EXPECT_TRUE(path_->copyoforiginal.empty());
}

}  // namespace
}  // namespace Roulette::Gameplay
