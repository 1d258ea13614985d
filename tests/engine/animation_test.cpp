/*
 * Steps a simulated world in fixed slices of time and checks what animators, flip books and
 * skeletons show after a known number of frames. The fixture resets the one shared world before a
 * test, the test builds an object in it, and frames() moves the clock, so an expected state
 * follows from frame count times frame length. Callbacks append to local lists or counters, which
 * lets a test compare the order and number of events as well as the state they leave.
 */
#include "engine/animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace {

using namespace std::chrono_literals;
using engine::AnimatorCondition;

class AnimationTest : public ::testing::Test {
 protected:
  // The world outlives a single test, so it is emptied here; otherwise objects left by the
  // previous test would still be stepped.
  void SetUp() override {
    w.reset();
    w.step();
  }
  // Simulated time is n times frame, so frames(19) is 1.9 s at the default. The clip lengths below
  // are chosen to end on or between these 0.1 s marks.
  void frames(int n, engine::Seconds frame = 0.1s) {
    for (int i = 0; i < n; ++i) w.step(frame);
  }
  engine::World& w = engine::world();
};

TEST_F(AnimationTest, AnimatorFollowsTriggersBoolsAndExitTimes) {
  auto* a = w.create_object("Wheel")->AddComponent<engine::Animator>();
  // The empty source name means "from any state". Spin to Stop has no condition, only an exit time
  // of 1, which is one full pass of the 2 s clip.
  a->add_state("Idle", 1s, true)
      .add_state("Spin", 2s)
      .add_state("Stop", 0.5s)
      .add_transition("Idle", "Spin", {AnimatorCondition::when("go")})
      .add_transition({"Spin", "Stop", {}, true, 1})
      .add_transition("", "Idle", {AnimatorCondition::when("reset")})
      .add_transition("Idle", "Stop", {AnimatorCondition::greater("level", 2)});
  EXPECT_EQ(a->current_state(), "Idle") << "the first state is the default";

  a->SetTrigger("go");
  frames(1);
  EXPECT_EQ(a->current_state(), "Spin");
  EXPECT_FALSE(a->GetBool("go")) << "the transition consumed its trigger";
  // The frame that entered Spin adds no time to it: 19 more frames reach 1.9 s and stay, and the
  // 20th reaches 2.0 s and leaves.
  frames(19);
  EXPECT_EQ(a->current_state(), "Spin");
  frames(1);
  EXPECT_EQ(a->current_state(), "Stop") << "left at the end of the clip";

  // Unlike a trigger, a bool is not consumed, so the any-state condition keeps holding until it is
  // cleared below.
  a->SetBool("reset", true);
  frames(1);
  EXPECT_EQ(a->current_state(), "Idle");
  frames(3);
  EXPECT_EQ(a->current_state(), "Idle") << "a bool from any state does not re-enter its own state";
  a->SetBool("reset", false);
  frames(12);
  EXPECT_EQ(a->current_state(), "Idle") << "no trigger, no spin";

  // The comparison is strict: 2 is not greater than 2, so only the step to 3 fires the transition.
  a->SetInteger("level", 2);
  frames(1);
  EXPECT_EQ(a->current_state(), "Idle");
  a->SetInteger("level", 3);
  frames(1);
  EXPECT_EQ(a->current_state(), "Stop");

  // Level must drop first, or Idle would leave for Stop again on the next frame and hide what the
  // trigger does.
  a->SetInteger("level", 0);
  a->SetTrigger("go");
  a->ResetTrigger("go");
  a->Play("Idle");
  frames(1);
  EXPECT_EQ(a->current_state(), "Idle") << "a reset trigger does not fire";

  engine::LogCapture logs;
  a->Play("Nowhere");
  EXPECT_EQ(a->current_state(), "Idle");
  EXPECT_TRUE(logs.contains("Nowhere"));
}

TEST_F(AnimationTest, AnimationEventsFireAtTheirClipTimeEachLoop) {
  auto* a = w.create_object("Camera")->AddComponent<engine::Animator>();
  std::vector<std::string> log;
  // Blink is added first, so it runs without a Play call.
  a->add_state("Blink", 1s, true).add_state("Camera_Shrink", 0.5s).add_state("Done", 1s);
  a->add_event("Blink", 0s, [&] { log.push_back("start"); });
  a->add_event("Blink", 0.45s, [&] { log.push_back("mid"); });
  // Both events sit at 0.5 s and run in the order they were added. The first changes state from
  // inside its callback, so the second must not run.
  a->add_event("Camera_Shrink", 0.5s, [&] {
    log.push_back("showwinamount");
    a->Play("Done");
  });
  a->add_event("Camera_Shrink", 0.5s, [&] { log.push_back("after a state change: skipped"); });
  frames(4);
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "mid"}));
  // Fifteen frames make 1.5 s: the loop passes 1.0 s ("start") and 1.45 s ("mid"). Normalized time
  // keeps counting passes, giving 1.5 and not 0.5.
  frames(10);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "mid", "start", "mid"}));
  EXPECT_NEAR(a->normalized_time(), 1.5f, 1e-3);

  log.clear();
  a->set_speed(2);
  a->Play("Camera_Shrink");
  // At speed 2 a frame covers 0.2 s of clip, so two frames reach 0.4 s and the third crosses 0.5
  // s.
  frames(2);
  EXPECT_TRUE(log.empty());
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"showwinamount"}));
  EXPECT_EQ(a->current_state(), "Done");
}

TEST_F(AnimationTest, DisabledAnimatorHoldsAndRestartsFromItsDefaultWhenEnabled) {
  auto* a = w.create_object("Zoom")->AddComponent<engine::Animator>();
  a->add_state("Idle", 1s).add_state("Zoom", 1s);
  a->Play("Zoom");
  // No frame runs between Play and disabling, so any state time seen below could only come from
  // the disabled frames.
  a->set_enabled(false);
  frames(5);
  EXPECT_EQ(a->state_time(), engine::Seconds(0));
  a->set_enabled(true);
  EXPECT_EQ(a->current_state(), "Idle");
}

TEST_F(AnimationTest, FlipBookShowsEachFrameInTurn) {
  auto* obj = w.create_object("Shuffle");
  auto* img = obj->AddComponent<engine::Image>();
  auto* book = obj->AddComponent<engine::SpriteAnimation>(std::vector<std::string>{"a", "b", "c"}, 10.0f, false);
  int finished = 0;
  book->on_finished.AddListener([&] { ++finished; });
  book->play();
  // Read before any step, because play() must show the first sprite at once. At 10 fps each 0.1 s
  // frame then advances by one, and the last sprite stays.
  std::vector<std::string> shown{img->sprite()};
  for (int i = 0; i < 5; ++i) {
    frames(1);
    shown.push_back(img->sprite());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c", "c", "c", "c"}));
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(book->is_playing());

  // Twelve frames at 0.08 s loop in 0.96 s and start again at the first.
  std::vector<std::string> bg;
  for (int i = 1; i <= 12; ++i) bg.push_back("bg" + std::to_string(i));
  book->set_frames(bg);
  book->set_fps(12.5f);
  book->set_loop(true);
  book->play();
  frames(12, 0.08s);
  EXPECT_EQ(img->sprite(), "bg1");
  frames(1, 0.08s);
  EXPECT_EQ(img->sprite(), "bg2");
  // The counter still holds the one finish of the first run; a looping book wraps without raising
  // on_finished.
  EXPECT_EQ(finished, 1);

  engine::LogCapture logs;
  book->set_frames({});
  book->play();
  EXPECT_FALSE(book->is_playing()) << "an empty book neither plays nor spins";
  EXPECT_TRUE(logs.contains("no frames"));
}

TEST_F(AnimationTest, SkeletonTracksCompleteAndQueue) {
  auto* s = w.create_object("Jar")->AddComponent<engine::SkeletonAnimation>();
  s->add_animation_data("idle", 1s).add_animation_data("anim2_6", 0.5s).add_animation_data("win", 0.3s);
  std::vector<std::string> log;
  s->Complete.AddListener([&](int track, std::string name) { log.push_back(std::to_string(track) + ":" + name); });

  EXPECT_TRUE(s->SetAnimation(0, "idle", true));
  // 2.5 s of a 1 s loop is two full passes and a half, hence two completions.
  frames(25);
  EXPECT_EQ(log, (std::vector<std::string>{"0:idle", "0:idle"})) << "a loop completes at every pass";

  log.clear();
  // Set replaces the running idle at once, and its half pass logs nothing; the two Add calls queue
  // behind it.
  s->SetAnimation(0, "anim2_6", false);
  s->AddAnimation(0, "win", false);
  s->AddAnimation(0, "idle", true, 0.1s);  // 0.1 s after "win" starts
  frames(5);
  EXPECT_EQ(log, (std::vector<std::string>{"0:anim2_6"}));
  EXPECT_EQ(s->current_animation(), "win");
  // At 0.1 s into "win" the queued idle takes over, before that 0.3 s clip could end.
  frames(1);
  EXPECT_EQ(s->current_animation(), "idle");

  engine::LogCapture logs;
  EXPECT_FALSE(s->SetAnimation(1, "missing", false));
  EXPECT_EQ(s->current_animation(1), "");
  EXPECT_TRUE(logs.contains("missing"));
}

}  // namespace
