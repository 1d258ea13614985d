/*
 * Checks animations that move a value or an object's transform over time. A tween:: call starts
 * one and returns a handle for setting easing, delay, loops and completion, and each step of the
 * world then advances it. The tests step in frames of 0.1 s, so a 0.5 s tween takes about five
 * frames, and they compare with a small tolerance because those steps add up rounding. Later tests
 * cover what ends a tween early: a kill, the loss of its target or a reset of the world.
 */
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world.h"

namespace {

using namespace std::chrono_literals;
using engine::Ease;
using engine::Vec3;
namespace tween = engine::tween;

void expect_near(Vec3 a, Vec3 b, const std::string& what, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

// All tests share the global world, so SetUp resets it before creating the object that most of
// them animate.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.reset();
    w.step();  // the first frame has no length
    obj = w.create_object("Chip");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.step(0.1s);
  }
  engine::World& w = engine::world();
  engine::GameObject* obj = nullptr;
};

TEST_F(TweenTest, EasingCurvesHitTheirKnownPoints) {
  // Values follow from the formulas: InQuad at 0.5 is 0.5 squared, 0.25, and OutCubic is 1 - 0.5
  // cubed, 0.875. The Back curves leave the 0 to 1 range on purpose, by about 0.088 at this point.
  const struct {
    Ease e;
    float at, expect;
  } cases[] = {
      {Ease::Linear, 0.5f, 0.5f},     {Ease::InQuad, 0.5f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
  };
  for (const auto& c : cases) EXPECT_NEAR(engine::ease_value(c.e, c.at), c.expect, 1e-4) << static_cast<int>(c.e);
  // Walks the enumerators by number up to InOutBounce, so a curve added after that one is not
  // covered until the bound moves.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_NEAR(engine::ease_value(static_cast<Ease>(e), 0), 0, 1e-6) << e;
    EXPECT_NEAR(engine::ease_value(static_cast<Ease>(e), 1), 1, 1e-6) << e;
  }
}

TEST_F(TweenTest, EachKindEndsOnItsTargetValue) {
  auto* parent = w.create_object("Parent");
  // The parent is shifted by 100 so that world and local positions differ; a move using the wrong
  // space would then end 100 units off.
  parent->rect().position = {100, 0, 0};
  const struct {
    const char* what;
    std::function<engine::Tween(engine::GameObject*)> start;
    std::function<Vec3(engine::GameObject*)> read;
    Vec3 expect;
  } cases[] = {
      {"move (world)", [](auto* o) { return tween::move(o, {10, 20, 0}, 0.5s); },
       [](auto* o) { return o->world_position(); }, {10, 20, 0}},
      {"move_local", [](auto* o) { return tween::move_local(o, {10, 20, 0}, 0.5s); },
       [](auto* o) { return o->rect().position; }, {10, 20, 0}},
      {"rotate the short way", [](auto* o) { o->rect().euler = {0, 0, 350}; return tween::rotate(o, {0, 0, 10}, 0.5s); },
       [](auto* o) { return o->rect().euler; }, {0, 0, 10}},
      {"rotate beyond 360",
       [](auto* o) { return tween::rotate(o, {37, 0, 800}, 0.5s, engine::RotateMode::FastBeyond360); },
       [](auto* o) { return o->rect().euler; }, {37, 0, 800}},
      {"relative rotation", [](auto* o) { o->rect().euler = {0, 0, 90}; return tween::rotate(o, {0, 0, -720}, 0.5s).relative(); },
       [](auto* o) { return o->rect().euler; }, {0, 0, -630}},
      {"scale", [](auto* o) { return tween::scale(o, 1.2f, 0.5s); }, [](auto* o) { return o->rect().scale; },
       {1.2f, 1.2f, 1.2f}},
      {"path", [](auto* o) { return tween::path(o, {{0, 100, 0}, {50, 100, 0}, {50, 0, 0}}, 0.5s); },
       [](auto* o) { return o->world_position(); }, {50, 0, 0}},
      {"punch returns to the start", [](auto* o) { return tween::punch_scale(o, {0.3f, 0.3f, 0}, 0.5s); },
       [](auto* o) { return o->rect().scale; }, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    auto* o = w.create_object("T", parent);
    int done = 0;
    // The returned handle is a temporary and is gone after this line, yet the tween goes on:
    // dropping a handle does not stop it.
    c.start(o).on_complete([&] { ++done; });
    // Four frames reach 0.4 s of 0.5 s, so nothing may have completed. The next two pass the end
    // with a frame to spare for rounding, and done must still be 1.
    frames(4);
    EXPECT_EQ(done, 0) << c.what;
    frames(2);
    expect_near(c.read(o), c.expect, c.what);
    EXPECT_EQ(done, 1) << c.what;
  }
}

TEST_F(TweenTest, ProgressFollowsTheEasing) {
  obj->rect().position = {0, 0, 0};
  auto t = tween::move(obj, {100, 0, 0}, 1s).ease(Ease::OutQuad);
  frames(5);
  // OutQuad half way is 0.75, so x is 75 rather than 50.
  EXPECT_NEAR(obj->rect().position.x, 75, 1e-3);
  frames(5);
  EXPECT_FALSE(t.active());

  // A path moves at an even speed along its length: 200 units, 100 of them in the first leg.
  tween::path(obj, {{100, 100, 0}, {0, 100, 0}}, 1s);
  frames(5);
  expect_near(obj->world_position(), {100, 100, 0}, "half way along the path");
  // At 0.8 s the object has covered 160 of 200 units, which is 60 into the second leg, so x has
  // gone from 100 down to 40.
  frames(3);
  expect_near(obj->world_position(), {40, 100, 0}, "on the second leg");
}

// The whole timeline is 0.5 s of delay and two passes of 1 s, 25 frames in all. Frame 10 is half
// way up at 5, frame 15 is the top at 10, frame 18 is on the way back at 7 and frame 25 is back at
// 0. Completion fires once, after the last pass.
TEST_F(TweenTest, DelayAndLoopsShapeTheTimeline) {
  std::vector<float> seen;
  int done = 0;
  tween::value(0, 10, 1s, [&](float v) { seen.push_back(v); })
      .ease(Ease::Linear)
      .delay(0.5s)
      .loops(2, engine::LoopType::Yoyo)
      .on_complete([&] { ++done; });
  frames(5);
  EXPECT_TRUE(seen.empty()) << "nothing during the delay";
  frames(5);
  ASSERT_FALSE(seen.empty());
  EXPECT_NEAR(seen.back(), 5, 1e-3);
  frames(5);
  EXPECT_NEAR(seen.back(), 10, 1e-3);
  frames(3);
  EXPECT_NEAR(seen.back(), 7, 1e-3) << "yoyo goes back";
  EXPECT_EQ(done, 0);
  frames(7);
  EXPECT_NEAR(seen.back(), 0, 1e-3) << "an even yoyo ends at the start";
  EXPECT_EQ(done, 1);

  seen.clear();
  // A loop count of -1 repeats until killed; 30 frames are 3 s, or 15 passes of 0.2 s.
  auto endless = tween::value(0, 1, 0.2s, [&](float v) { seen.push_back(v); }).loops(-1);
  frames(30);
  EXPECT_TRUE(endless.active());
  endless.kill();
  EXPECT_FALSE(endless.active());
  EXPECT_EQ(tween::active_count(), 0u);
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletes) {
  obj->rect().position = {0, 0, 0};
  int done = 0;
  auto t = tween::move_local(obj, {100, 0, 0}, 1s).ease(Ease::Linear).on_complete([&] { ++done; });
  frames(3);
  // A plain kill leaves the object where three linear frames brought it, at 30, and does not run
  // on_complete.
  t.kill();
  frames(3);
  EXPECT_NEAR(obj->rect().position.x, 30, 1e-3);
  EXPECT_EQ(done, 0);

  tween::scale(obj, 2.0f, 1s).on_complete([&] { ++done; });
  tween::rotate(obj, {0, 0, 90}, 1s).on_complete([&] { ++done; });
  auto other = tween::scale(w.create_object("Other"), 3.0f, 1s);
  frames(1);
  // Passing true jumps each tween to its end value and runs its on_complete. The result counts the
  // tweens ended, two here, and the one on the other object is left running.
  EXPECT_EQ(tween::kill(obj, true), 2);
  EXPECT_EQ(done, 2);
  expect_near(obj->rect().scale, {2, 2, 2}, "completed scale");
  expect_near(obj->rect().euler, {0, 0, 90}, "completed rotation");
  EXPECT_FALSE(tween::is_tweening(obj));
  EXPECT_TRUE(other.active());
}

TEST_F(TweenTest, ATweenDiesQuietlyWithItsTarget) {
  int done = 0;
  auto t = tween::move(obj, {100, 0, 0}, 1s).on_complete([&] { ++done; });
  float last = -1;
  // The last argument ties this value tween to obj. It has no object of its own to animate, so
  // this is what makes it stop when obj is destroyed.
  tween::value(0, 1, 1s, [&](float v) { last = v; }, obj).ease(Ease::Linear);
  frames(2);
  w.destroy(obj);
  frames(20);
  EXPECT_FALSE(t.active());
  EXPECT_EQ(done, 0);
  EXPECT_LT(last, 0.5f) << "an owned value tween stops with its owner";
  EXPECT_EQ(tween::active_count(), 0u);
}

TEST_F(TweenTest, SequenceRunsStepsInOrderAndCompletesOnce) {
  // Pop-up: grow in 0.3 s, hold 1.5 s, shrink in 0.2 s, then hide.
  obj->rect().scale = {0, 0, 0};
  std::vector<std::string> log;
  tween::sequence(obj)
      .append(tween::scale(obj, 1.0f, 0.3s).ease(Ease::OutBack))
      .append_interval(1.5s)
      .append_callback([&] { log.push_back("held"); })
      .append(tween::scale(obj, 0.0f, 0.2s).ease(Ease::InBack))
      .join(tween::rotate(obj, {0, 0, 45}, 0.2s))
      .on_complete([&] {
        log.push_back("hide");
        obj->SetActive(false);
      });
  // On the sequence's clock, growing ends at 0.3 s, the hold ends at 1.8 s, where the callback
  // runs, and the joined shrink and rotation end at 2.0 s. The checks fall at frames 3, 17, 19 and
  // 21, clear of the 1.8 s and 2.0 s boundaries where rounding could tip the result.
  frames(3);
  expect_near(obj->rect().scale, {1, 1, 1}, "grown");
  frames(14);
  EXPECT_TRUE(log.empty());
  expect_near(obj->rect().scale, {1, 1, 1}, "holding");
  frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"held"}));
  frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"held", "hide"}));
  expect_near(obj->rect().scale, {0, 0, 0}, "shrunk");
  expect_near(obj->rect().euler, {0, 0, 45}, "joined step ran alongside");
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_EQ(tween::active_count(), 0u);
}

TEST_F(TweenTest, TimeScaleStopsGameTimeTweensButNotUnscaledOnes) {
  float scaled = 0, unscaled = 0;
  tween::value(0, 1, 1s, [&](float v) { scaled = v; }).ease(Ease::Linear);
  tween::value(0, 1, 1s, [&](float v) { unscaled = v; }).ease(Ease::Linear).unscaled();
  engine::Time::timeScale = 0;
  frames(5);
  EXPECT_EQ(scaled, 0);
  EXPECT_NEAR(unscaled, 0.5f, 1e-3);
  // timeScale is static and so outlives this test. The checks above do not return early on
  // failure, so this line is still reached.
  engine::Time::timeScale = 1;
}

struct Awaiter : engine::Component {
  std::vector<std::string> log;
  engine::Routine Run(engine::GameObject* target) {
    log.push_back("start");
    co_await tween::move(target, {5, 0, 0}, 0.3s).wait();
    log.push_back("moved");
  }
};

// The tween lasts three frames, and after those the routine is still waiting; it has moved on once
// the fourth has run.
TEST_F(TweenTest, ARoutineCanAwaitATween) {
  auto* a = obj->AddComponent<Awaiter>();
  a->StartCoroutine(a->Run(obj));
  frames(3);
  EXPECT_EQ(a->log, (std::vector<std::string>{"start"}));
  frames(1);
  EXPECT_EQ(a->log, (std::vector<std::string>{"start", "moved"}));
}

// The callback never runs, not even for the steps after the reset, so no tween can touch objects
// of a world that is gone.
TEST_F(TweenTest, AResetDropsTweensOfTheEarlierWorld) {
  int calls = 0;
  tween::value(0, 1, 1s, [&](float) { ++calls; });
  w.reset();
  w.step();
  frames(3);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(tween::active_count(), 0u);
}

}  // namespace
