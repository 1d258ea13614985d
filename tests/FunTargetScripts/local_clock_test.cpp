/*
 * Checks a betting screen that runs its own countdown, on a board built in code, and a watchdog
 * that closes the socket link. The LocalClock tests inherit a link that is down, so the stakes,
 * the closing of the bets and the drawn number come from the screen alone: chips are picked by
 * toggle, digits pressed by button, and time moves only with driven frames. The Watchdog test
 * needs the test server, which pushes a forced exit down a live link.
 */
#include "FunTargetScripts/Gameplay/FunTargetTimerGameScreen.h"

#include <gtest/gtest.h>

#include "Shared/SocketRequest.h"
#include "scenes/scene_kit.h"
#include "tests/FunTargetScripts/funtarget_fixture.h"

namespace funtarget_test {
namespace {

using FunTarget::GamePlay::FunTargetTimerGameScreen;

// The variant on a small board of its own: ten digits, BET OK, clear, double, repeat and
// the eight chip toggles.
void build_local_clock_scene(engine::Scene& scene) {
  engine::GameObject* root = scenes::canvas(scene);
  auto* s = root->AddComponent<FunTargetTimerGameScreen>();
  // Slot d holds digit d, and the names D0 to D9 are what press() looks up.
  for (int d = 0; d < 10; ++d)
    s->digitBtns[static_cast<std::size_t>(d)] =
        scenes::button(root, "D" + std::to_string(d), " ", {-600.f + 120.f * static_cast<float>(d), 0, 100, 100});
  s->betOkBtn = scenes::button(root, "BetOk", "BET OK", {0, -200, 200, 80});
  s->clearBtn = scenes::button(root, "Clear", "Clear", {250, -200, 200, 80});
  s->doubleBtn = scenes::button(root, "Double", "Double", {500, -200, 200, 80});
  s->repeatBtn = scenes::button(root, "Repeat", "Repeat", {750, -200, 200, 80});
  s->timerText = scenes::text(root, "Clock", "", {0, 300, 200, 80});
  s->balanceText = scenes::text(root, "LocalBalance", "", {0, 200, 200, 80});
  for (int v : {1, 5, 10, 50, 100, 500, 1000, 5000}) {
    auto* t = root->create_child("Chip" + std::to_string(v))->AddComponent<engine::Toggle>();
    s->chipToggles.emplace_back(t, v);
  }
}

class LocalClock : public ScreenTest {
 protected:
  void SetUp() override {
    // The base set-up resets the world and registers the app's scenes, so the small board is
    // registered and loaded after it.
    ScreenTest::SetUp();
    engine::world().register_scene("LocalClock", build_local_clock_scene);
    engine::world().load_scene("LocalClock");
    frame();
    frame();
    screen_ = engine::world().find_object_of_type<FunTargetTimerGameScreen>();
    ASSERT_NE(screen_, nullptr);
  }
  // The chips here carry a Toggle, while the fixture's chip() looks for a Button.
  void pick(int chip) { widget<engine::Toggle>("Chip" + std::to_string(chip))->set_is_on(true); }
  void press(int digit, int times = 1) {
    for (int i = 0; i < times; ++i) click("D" + std::to_string(digit));
  }
  // The clock runs: betting open.
  void open() {
    screen_->OnTimerStart();
    run_for(0.1);
  }
  FunTargetTimerGameScreen* screen_ = nullptr;
};

TEST_F(LocalClock, StakesStopAtTheCapAndTheBalanceNeverMoves) {
  open();
  EXPECT_FLOAT_EQ(screen_->balance, 10000);
  pick(500);
  // Ten chips of 500 fill the digit to its cap of 5000, so the eleventh press adds nothing and
  // only logs.
  press(3, 10);
  EXPECT_EQ(screen_->betHolder[3], 5000);
  press(3);
  EXPECT_EQ(screen_->betHolder[3], 5000);
  EXPECT_TRUE(log_.contains("reached the limit"));
  pick(1000);
  // Spread over two digits to stay under the cap of each, so that the next refusal can only come
  // from the balance.
  press(5, 4);
  pick(50);
  press(6, 19);  // 5000 + 4000 + 950: 9950 on the board
  ASSERT_FLOAT_EQ(screen_->totalBet, 9950);
  // 9950 + 100 would be 10050, more than the balance of 10000, so digit 7 stays empty.
  pick(100);
  press(7);
  EXPECT_EQ(screen_->betHolder[7], 0);
  EXPECT_TRUE(log_.contains("not enough balanc"));
  EXPECT_FLOAT_EQ(screen_->balance, 10000);
  EXPECT_EQ(text_of("LocalBalance"), "10000");
}

TEST_F(LocalClock, TheClockClosesAtFiveAndOnlyAClearOpensTheDigits) {
  open();
  pick(10);
  press(1);
  // With the 0.1 s from open() the clock is 54.6 s in and shows 6; one more second passes the 55 s
  // mark and shows 5.
  run_for(54.5);  // 60 .. 6 shown
  EXPECT_TRUE(usable("D1"));
  run_for(1);
  EXPECT_EQ(text_of("Clock"), "5");
  EXPECT_TRUE(screen_->isTimeUp);
  EXPECT_FALSE(usable("D1"));
  EXPECT_FALSE(usable("BetOk"));
  run_for(6);
  EXPECT_EQ(text_of("Clock"), "0");
  // The next clock leaves the digits off; a clear turns them on.
  open();
  EXPECT_TRUE(screen_->canPlaceBet);
  EXPECT_FALSE(usable("D1"));
  screen_->ResetAllBets();
  EXPECT_TRUE(usable("D1"));
}

TEST_F(LocalClock, RepeatWithoutAConfirmationLeavesNothing) {
  open();
  pick(50);
  press(2, 3);
  click("Clear");
  // The clear keeps the 3 x 50 as the previous bet, so the empty board after Repeat is not for
  // want of a stake to repeat.
  ASSERT_EQ(screen_->PreviousbetHolder[2], 150);
  click("Repeat");
  EXPECT_EQ(screen_->betHolder[2], 0);
  EXPECT_FLOAT_EQ(screen_->totalBet, 0);
}

TEST_F(LocalClock, TheResultIsDrawnHereAndAResumeStartsFromNothing) {
  open();
  // The message names 4, yet any digit from 0 to 9 passes below, because the screen draws its own
  // number.
  screen_->StartCoroutine(screen_->OnRoundEnd(R"({"status":true,"data":{"win_no":4}})"));
  run_for(1);
  EXPECT_EQ(screen_->lastwinNo, -1);  // waits for the clock to reach 0
  // 62.1 s after the start in all, past the end of the 60 s clock.
  run_for(61);
  EXPECT_GE(screen_->lastwinNo, 0);
  EXPECT_LE(screen_->lastwinNo, 9);
  engine::world().application_pause(true);
  engine::world().application_pause(false);
  EXPECT_FLOAT_EQ(screen_->balance, 0);
  EXPECT_FALSE(screen_->isdataLoaded);
  EXPECT_TRUE(log_.contains("something went wrong called"));
}

// The watchdog against the test server: another login of the account closes the link.
class Watchdog : public RoomTest {};

TEST_F(Watchdog, AForceExitClosesTheRequestWrappersLink) {
  engine::GameObject* holder = engine::world().kept_scene().create("Watch");
  holder->SetActive(false);  // both wake once their link is set, as in a built scene
  auto* wrapper = holder->AddComponent<Shared::SocketRequest>();
  wrapper->socket = socket_.get();
  auto* watch = holder->AddComponent<Server::FuntargetTimer::TF_ServerResponse>();
  watch->socket = socket_.get();
  holder->SetActive(true);
  int exits = 0;
  watch->OnForceExit = [&exits] { ++exits; };
  backend_.push(socket_->connection_id(), "OnForceExit", {{"email", "VQ1234567890"}});
  // The callback can come before the link is down, so the closing gets a wait of its own.
  ASSERT_TRUE(run_until_network([&] { return exits >= 1; }));
  EXPECT_TRUE(log_.contains("someone connected from different location"));
  ASSERT_TRUE(run_until_network([&] { return !socket_->is_link_up(); }));
}

}  // namespace
}  // namespace funtarget_test
