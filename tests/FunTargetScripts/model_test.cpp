#include "FunTargetScripts/Gameplay/FunTargetGamePlay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/FunTargetScripts/funtarget_fixture.h"

// Seeded random play against the test server: taps, holds, double, repeat, clear, cancel,
// BET OK, takes early and late, leaving and coming back, pauses, link drops, and a server
// that answers 200, 400, 222, late or not at all, books wins at the result or at the take.
// After every round's result what the screen shows is what the server owes the player, and
// no stake is left placed or in flight. FT_MODEL_SEED=<n> replays one seed; FT_MODEL_SEEDS=<n>
// plays seeds 1 to n (the long run); FT_MODEL_ROUNDS sets the rounds per seed (4).
namespace funtarget_test {
namespace {

constexpr const char* kPlayer = "VQ1234567890";

class Model : public RoomTest {
 protected:
  void Play(unsigned seed, int rounds) {
    rng_.seed(seed);
    trace_.clear();
    seed_ = seed;
    const bool at_result = chance(0.5);
    const int win_delay = chance(0.5) ? upto(300) : 0;
    const bool refuse_between = chance(0.5);
    control("config", {{"winBooking", at_result ? "result" : "take"},
                       {"winDelayMs", win_delay},
                       {"betweenRounds", refuse_between ? "refuse" : "next"}});
    note(std::string("server: wins booked at the ") + (at_result ? "result" : "take") + ", announced " +
         std::to_string(win_delay) + " ms late, bets between rounds " + (refuse_between ? "refused" : "kept"));
    win_delay_ = win_delay;
    open_room();
    settle();
    for (int r = 0; r < rounds && !HasFatalFailure(); ++r) Round(r);
    if (std::getenv("FT_MODEL_TRACE")) std::cerr << Trace() << "\n";
  }

 private:
  // ---- the random source
  int upto(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  template <class T>
  const T& pick(const std::vector<T>& v) { return v[static_cast<std::size_t>(upto(static_cast<int>(v.size())))]; }

  void note(const std::string& what) { trace_.push_back(what); }
  std::string Trace() const {
    std::ostringstream out;
    out << "seed " << seed_ << " (replay with FT_MODEL_SEED=" << seed_ << "):";
    for (const auto& t : trace_) out << "\n  " << t;
    return out.str();
  }

  // What the server owes the player: the balance and a win not booked into it yet.
  double ServerOwes() {
    const auto s = state();
    const double balance = s["balances"].value(kPlayer, 0.0);
    const double pending = s["wins"].value(kPlayer, 0.0);
    const double booked = s["booked"].value(kPlayer, 0.0);
    return balance + pending - booked;
  }
  // What the screen says it is: the shown balance and the win waiting for the take.
  double ScreenShows() { return std::stod(text_of("Balance")) + (screen()->WinPending() ? screen()->WinDisplayValue() : 0); }

  void Check(const std::string& where) {
    ASSERT_NE(screen(), nullptr) << where << "\n" << Trace();
    // A reply the server holds back lands first: until then the screen cannot know of it.
    if (hold_ms_ > 0) run_until_network([] { return false; }, std::chrono::milliseconds(hold_ms_ + 150));
    EXPECT_DOUBLE_EQ(ScreenShows(), ServerOwes()) << where << "\n" << Trace();
    EXPECT_FALSE(screen()->stakes.HasPlaced()) << where << ": a stake neither sent nor given back\n" << Trace();
    EXPECT_FALSE(screen()->stakes.Sending()) << where << ": a stake never answered nor given back\n" << Trace();
  }

  bool Usable(const std::string& name) { return screen() && usable(name); }
  void Press(const std::string& name) {
    if (Usable(name)) widget<engine::Button>(name)->click();
  }

  // ---- the player's moves
  void Tap() {
    const int chip_value = pick(std::vector<int>{10, 50, 100, 500});
    const int digit = upto(10);
    note("tap " + std::to_string(chip_value) + " on " + std::to_string(digit));
    chip(chip_value);
    tap_digit(digit);
  }
  void Hold() {
    const int digit = upto(10);
    const int frames = 3 + upto(30);
    note("hold " + std::to_string(digit) + " for " + std::to_string(frames) + " frames");
    chip(pick(std::vector<int>{10, 50, 100}));
    auto* o = find(std::to_string(digit));
    engine::Input::pointer_down(o);
    for (int i = 0; i < frames; ++i) frame();
    engine::Input::pointer_up(o);
    frame();
  }
  void LeaveAndReturn() {
    note("leave and return");
    Press("ExitBtn");
    ASSERT_TRUE(run_until_network([&] { return active() == "MainScene"; })) << Trace();
    open_room();
    RightAway();
    settle();
  }
  // A move the moment the room is back, before its countdown's first tick locks anything.
  void RightAway() {
    if (!chance(0.7)) return;
    switch (upto(4)) {
      case 0: note("clear at once"); return Press("ClearBtn");
      case 1: note("double at once"); return Press("DoubleBtn");
      case 2: note("cancel at once"); return Press("CancelBtn");
      default: return Tap();
    }
  }
  void PauseAndResume() {
    note("pause and resume");
    const engine::Weak<FunTargetGamePlay> before(screen());
    engine::world().application_pause(true);
    engine::world().application_pause(false);
    ASSERT_TRUE(run_until_network([&] { return !before && screen() && link() && link()->on_current; })) << Trace();
    frame();
    RightAway();
    settle();
  }
  void DropLink() {
    note("link drop");
    const std::size_t joins = seen("joins");
    backend_.drop(socket_->connection_id());
    ASSERT_TRUE(run_until_network([&] { return seen("joins") > joins; })) << "no join on the new link\n" << Trace();
    settle();
  }
  void Take(const std::string& when) {
    if (!Usable("TakeBtn") || !screen()->WinPending()) return;
    note("take " + when + " (" + std::to_string(screen()->WinDisplayValue()) + ")");
    Press("TakeBtn");
    ASSERT_TRUE(run_until_network([&] { return !screen()->isProcessingTake; })) << Trace();
    settle();
  }

  void Move() {
    switch (upto(14)) {
      case 0: case 1: case 2: case 3: return Tap();
      case 4: return Hold();
      case 5: note("double"); return Press("DoubleBtn");
      case 6: note("repeat"); Press("RepeatBtn"); return settle();
      case 7: note("clear"); return Press("ClearBtn");
      case 8: note("cancel"); return Press("CancelBtn");
      case 9: case 10:
        note("BET OK");
        Press("BetOkBtn");
        settle();
        // Away with the bet held: the return finds it the server's.
        if (chance(0.3)) return chance(0.5) ? LeaveAndReturn() : PauseAndResume();
        return;
      case 11: return LeaveAndReturn();
      case 12: return PauseAndResume();
      default: return DropLink();
    }
  }

  void Round(int r) {
    const std::string mode = pick(std::vector<std::string>{"normal", "normal", "normal", "refuse", "accepted", "silent", "hold"});
    const int hold_ms = 100 + upto(700);
    hold_ms_ = mode == "hold" ? hold_ms : 0;
    control("betreply", {{"mode", mode}, {"message", mode == "refuse" ? "Not now" : ""}, {"holdMs", hold_ms}});
    const int seconds = 16 + upto(6);
    note("round " + std::to_string(r) + ": " + std::to_string(seconds) + " s, replies " + mode +
         (mode == "hold" ? " " + std::to_string(hold_ms) + " ms" : ""));
    start_round(seconds);
    ASSERT_EQ(active(), "Fun Target") << Trace();
    ASSERT_TRUE(run_until([&] { return screen() && screen()->currentTime > 12; }, 2)) << Trace();
    // A win left two round starts in a row is taken now.
    if (screen()->WinPending() && (waited_ || chance(0.7))) Take("late");
    waited_ = screen()->WinPending();
    // Betting: a chip first, so the idle rule never logs the player out, then the rest.
    Tap();
    for (int moves = 2 + upto(8); moves > 0 && !HasFatalFailure(); --moves) {
      if (!screen() || screen()->currentTime <= 12) break;
      Move();
    }
    if (HasFatalFailure()) return;
    ASSERT_TRUE(run_until([&] { return screen()->activeTimerRoutine == 0; }, 40)) << Trace();
    // Replies still held or on their way land before the result, as a real round's would.
    settle();
    if (hold_ms_ > 0) run_until_network([] { return false; }, std::chrono::milliseconds(hold_ms_ + 100));

    // The result: often on a staked digit, so wins come.
    const auto board = screen()->betHolder();
    std::vector<int> staked;
    for (int d = 0; d < 10; ++d)
      if (board[static_cast<std::size_t>(d)] > 0) staked.push_back(d);
    const int winNo = !staked.empty() && chance(0.6) ? pick(staked) : upto(10);
    const std::string winX = chance(0.2) ? "2X" : "1X";
    note("result " + std::to_string(winNo) + " " + winX);
    const bool pending = screen()->WinPending();
    const std::size_t asked = seen("winamount");
    control("result", {{"winNo", winNo}, {"winX", winX}});
    if (!pending) {
      ASSERT_TRUE(run_until_network([&] { return wheel()->isSpinning; })) << Trace();
      ASSERT_TRUE(run_until([&] { return !wheel()->isSpinning; }, 20)) << Trace();
      ASSERT_TRUE(run_until_network([&] { return seen("winamount") > asked; })) << Trace();
    }
    run_until_late_reply([] { return false; }, std::chrono::milliseconds(300 + win_delay_));
    Check("after the result of round " + std::to_string(r));
    if (HasFatalFailure()) return;
    if (chance(0.4)) Take("early");
    // Between rounds the board may be open again: a bet then is for the next round.
    if (chance(0.3) && screen()->canPlaceBet) {
      Tap();
      note("BET OK between rounds");
      Press("BetOkBtn");
      settle();
    }
    Check("at the end of round " + std::to_string(r));
  }

  std::mt19937 rng_;
  unsigned seed_ = 0;
  int win_delay_ = 0;
  int hold_ms_ = 0;
  bool waited_ = false;  // a win was left untaken at the last round start  // this round's replies held back so long; 0: answered at once
  std::vector<std::string> trace_;
};

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// One seed per case, each against a fresh server and visit.
class SeededModel : public Model, public ::testing::WithParamInterface<int> {};

TEST_P(SeededModel, KeepsTheScreenWithTheServer) { Play(static_cast<unsigned>(GetParam()), EnvInt("FT_MODEL_ROUNDS", 4)); }

// The fixed seeds of every run (among them leaves and returns that press at once);
// FT_MODEL_SEEDS=<n> plays seeds 1 to n, FT_MODEL_SEED=<n> one.
::testing::internal::ParamGenerator<int> Seeds() {
  if (const int one = EnvInt("FT_MODEL_SEED", 0)) return ::testing::Values(one);
  if (const int many = EnvInt("FT_MODEL_SEEDS", 0)) return ::testing::Range(1, 1 + many);
  return ::testing::Values(1, 2, 3, 8);
}
INSTANTIATE_TEST_SUITE_P(Seeds, SeededModel, Seeds());

}  // namespace
}  // namespace funtarget_test
