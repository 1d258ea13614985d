/*
 * Exercises the local countdown clock and the older server link. The clock tests build a
 * Timer_TripleFun by hand on the offline screen and step time; the link test puts request, timer
 * and response components in a scene of its own and pushes events from the test server. Both meet
 * in the static TimerStart, which sets the clock going and outlives a scene, so the tests have to
 * reset it.
 */
#include "TripleFun/ServerStuff/TripleFun_ServerStuff.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "engine/random.h"
#include "scenes/scene_kit.h"
#include "tests/TripleChanceScripts/triple_fixture.h"

namespace triple_test {
namespace {

using TripleFun::Timer_TripleFun;
using TripleFun::ServerStuff::TripleFun_ServerResponse;

class LocalClock : public TripleOffline {
 protected:
  void SetUp() override {
    TripleOffline::SetUp();
    // The flag and the seconds left are static, so values from an earlier test would carry over;
    // they are set before the clock exists.
    TripleFun_ServerResponse::TimerStart = false;
    Timer_TripleFun::time = 30;
    auto* obj = engine::world().create_object("OlderClock");
    clock_ = obj->AddComponent<Timer_TripleFun>();
    clock_->timerTxt = scenes::text(obj, "ClockText", "", {0, 0, 100, 40});
    clock_->WaitPanel = scenes::panel(obj, "WaitPanel", {0, 0, 100, 100});
    clock_->TFS = screen();
    clock_->TFW = wheel();
    frames(1);
  }
  void TearDown() override {
    TripleFun_ServerResponse::TimerStart = false;
    TripleOffline::TearDown();
  }
  std::string clock_text() { return clock_->timerTxt->text(); }
  Timer_TripleFun* clock_ = nullptr;
};

TEST_F(LocalClock, StandsStillUntilStarted) {
  run_for(5);
  EXPECT_EQ(clock_text(), "");
  EXPECT_TRUE(clock_->WaitPanel->activeSelf());
  EXPECT_DOUBLE_EQ(Timer_TripleFun::time, 30);
}

TEST_F(LocalClock, CountsDownThenStandsTwelveSecondsAndStartsAgain) {
  TripleFun_ServerResponse::TimerStart = true;
  std::set<std::string> shown;
  // Steps of 0.1 s are short enough that no second's text is skipped; the set folds the repeats.
  while (!clock_->isTimeUp) {
    frames(1, 0.1);
    shown.insert(clock_text());
  }
  EXPECT_TRUE(shown.contains("00:29"));
  EXPECT_TRUE(shown.contains("00:01"));
  EXPECT_FALSE(clock_->WaitPanel->activeSelf());
  EXPECT_EQ(clock_text(), " Time Up");
  // 11.8 s and then 0.4 s more bracket the twelve-second stand from both sides.
  run_for(11.8, 0.1);
  EXPECT_EQ(clock_text(), " Time Up");
  run_for(0.4, 0.1);
  EXPECT_FALSE(clock_->isTimeUp);
  run_for(1.0, 0.1);
  // Only the tens digit is checked, as the exact second depends on how the frames fall.
  EXPECT_EQ(clock_text().substr(0, 4), "00:2");
  for (const auto& b : screen()->tripleGridBtns) EXPECT_TRUE(b->interactable());
}

TEST_F(LocalClock, RandomDigitsStopShortOfNine) {
  engine::seed_random(7);
  TripleFun_ServerResponse::TimerStart = true;
  // A round is 30 s of counting plus 12 s of standing, hence 42.
  run_for(60 * 42, 0.5);  // sixty local rounds
  int spins = 0;
  for (const auto& line : log_.lines()) {
    const auto at = line.find("Spintill ");
    if (at == std::string::npos) continue;
    ++spins;
    std::istringstream in(line.substr(at + 9));
    // A line that ends early leaves -1 in the numbers not read, which fails the lower bound below.
    int a = -1, b = -1, c = -1;
    in >> a >> b >> c;
    for (int v : {a, b, c}) {
      EXPECT_GE(v, 0);
      EXPECT_LE(v, 8);
    }
  }
  // Fewer than sixty are accepted because half-second frames can stretch each round a little.
  EXPECT_GE(spins, 55);
}

class OlderLink : public TripleLive {};

TEST_F(OlderLink, TimeUpAsksForTheResultAndMarksTheScreen) {
  engine::world().register_scene("Older", [](engine::Scene& s) {
    auto* obj = s.create("TripleFunServer");
    obj->AddComponent<TripleFun::ServerStuff::TripleFun_ServerRequest>();
    obj->AddComponent<Timer_TripleFun>();
    obj->AddComponent<TripleFun_ServerResponse>();
  });
  engine::world().load_scene("Older");
  ASSERT_TRUE(until([] { return TripleFun_ServerResponse::instance.get() != nullptr; }, 2));
  frame();
  backend_.push(sid(), "OnTimeUp", {{"RoundCount", 1}});
  ASSERT_TRUE(server_got("OnWinNo"));
  EXPECT_EQ(last_sent("OnWinNo"), (nlohmann::json{{"playerId", std::string("VQ") + kLogin}}));
  backend_.push(sid(), "OnTimerStart", {{"result", 30}});
  ASSERT_TRUE(until([] { return TripleFun_ServerResponse::TimerStart; }, 5));
  TripleFun_ServerResponse::instance->onleaveRoom();
  // Leaving the room takes the OnTimeUp handler off but keeps the one for OnWinAmount, which goes
  // only when the scene is replaced.
  EXPECT_EQ(client_->handler_count("OnTimeUp"), 0u);
  EXPECT_EQ(client_->handler_count("OnWinAmount"), 1u);
  engine::world().load_scene("MainScene");
  ASSERT_TRUE(until([&] { return client_->handler_count("OnWinAmount") == 0; }, 2));
  // This fixture has no TearDown of its own to clear the static flag.
  TripleFun_ServerResponse::TimerStart = false;
}

}  // namespace
}  // namespace triple_test
