// A model of a player against the test server: seeded random rounds of chip taps on the three
// boards, clear, clear-specific, repeat, OK, early and late takes, leaving and returning,
// pausing and resuming, link drops, and every reply the server may give (200, 400, 222, none,
// held). After every round's end the shown balance is the server's (less a win it booked and
// the player has not taken), and no stake is left placed or in flight: each one taken was sent
// or given back.
//
// A failure prints its seed; TRIPLE_MODEL_SEED=<seed> replays that one alone, and
// TRIPLE_MODEL_RUNS=<n> runs n seeds from a random start (the soak run); TRIPLE_MODEL_TRACE=1
// prints every round's moves.
#include "TripleFun/TripleFunScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "TripleFun/TripleFunGameManager.h"
#include "tests/TripleChanceScripts/triple_fixture.h"

namespace triple_test {
namespace {

std::vector<unsigned> model_seeds() {
  if (const char* one = std::getenv("TRIPLE_MODEL_SEED")) return {static_cast<unsigned>(std::strtoul(one, nullptr, 10))};
  if (const char* runs = std::getenv("TRIPLE_MODEL_RUNS")) {
    const unsigned n = static_cast<unsigned>(std::strtoul(runs, nullptr, 10));
    const unsigned base = std::random_device{}();
    std::vector<unsigned> out;
    for (unsigned i = 0; i < n; ++i) out.push_back(base + i);
    return out;
  }
  return {2, 4, 23};
}

class StakesModel : public TripleLive, public ::testing::WithParamInterface<unsigned> {
 protected:
  void SetUp() override {
    TripleLive::SetUp();
    frame_ = 1.0 / 15;  // coarser frames: the same flows, half the wall time
  }

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool chance(int percent) { return pick(100) < percent; }
  void note(const std::string& what) { trace_ += what + "; "; }

  // Every new screen waits for its replies only a second of game time.
  void joined() {
    // Not waiting for the first win reply: a player may tap before it.
    ASSERT_TRUE(until([&] { return link() && link()->on_current && screen(); }, 10));
    screen()->betReplyTimeout = 1;
  }
  void chip_tap() {
    const int chips[] = {1, 5, 10, 50, 100, 500};
    const int k = pick(6);
    screen()->SelectChip(k);
    const int kind = 1 + pick(3);
    const int i = kind == 1 ? pick(10) : pick(100);
    if (kind == 3) screen()->BetsBtn(100 * pick(10));
    note("chip " + std::to_string(chips[k]) + " on " + std::to_string(kind) + "/" + std::to_string(i));
    if (kind == 1) screen()->TapSingle(i);
    else if (kind == 2) screen()->TapDouble(i);
    else screen()->TapTriple(i);
  }
  void pause_resume() {
    note("pause");
    engine::Weak<Link> old = link();
    engine::world().application_pause(true);
    run_for(0.3);
    engine::world().application_pause(false);
    ASSERT_TRUE(until([&] { return !old.get(); }, 10));
    joined();
  }
  void leave_return() {
    note("leave");
    TripleChance::GamePlay::TripleFunGameManager::instance->close();
    ASSERT_TRUE(until([&] { return engine::world().active_scene_name() == "MainScene"; }, 5));
    engine::world().load_scene("TripleFun2");
    joined();
  }
  void drop_link() {
    note("drop");
    const std::string old = sid();
    backend_.drop(old);
    ASSERT_TRUE(until([&] { return client_->is_link_up() && !sid().empty() && sid() != old; }, 20));
    ASSERT_TRUE(server_got("RegisterPlayer"));
    settle();
  }
  // One player's move at a random moment of the round.
  void act() {
    switch (pick(12)) {
      case 0: case 1: case 2: case 3: chip_tap(); break;
      case 4: note("clear"); screen()->clearbets(); break;
      case 5: note("undo"); screen()->CancelSpecificBets(); break;
      case 6: note("repeat"); cmd("tap Repeat"); break;
      case 7: case 8: note("ok"); cmd("tap BetOk"); break;
      case 9:
        if (chance(50)) return chip_tap();
        note(screen()->WinTextValue() > 0 ? "take of a win" : "take"); cmd("tap Take"); break;
      case 10: if (chance(50)) pause_resume(); else leave_return(); break;
      case 11: if (chance(40)) drop_link(); else chip_tap(); break;
    }
  }
  // The server's answer to the bets of this round.
  void choose_replies() {
    const int r = pick(10);
    nlohmann::json mode = nlohmann::json::object();
    if (r == 0) mode = {{"status", 400}, {"message", "refused"}};
    else if (r == 1) mode = {{"status", 222}, {"message", "already"}};
    else if (r == 2) mode = {{"silent", true}};
    control("reply", mode);
    const bool hold = r >= 3 && chance(25);
    control("config", {{"holdReply", hold}, {"closedBetween", chance(30)}});
    note("replies " + mode.dump() + (hold ? " held" : ""));
  }
  // A result that pays one of the stakes on the board more often than not.
  int result() {
    std::vector<int> hits;
    for (int t = 0; t < 1000; ++t)
      if (screen()->TripleBets[t] > 0) hits.push_back(t);
    for (int d = 0; d < 100; ++d)
      if (screen()->Double_Bets_Container[d] > 0) hits.push_back(100 * pick(10) + d);
    for (int d = 0; d < 10; ++d)
      if (screen()->Single_Bets_Container[d] > 0) hits.push_back(100 * pick(10) + 10 * pick(10) + d);
    if (!hits.empty() && chance(60)) return hits[static_cast<std::size_t>(pick(static_cast<int>(hits.size())))];
    return pick(1000);
  }

  void check_round(int round) {
    ASSERT_TRUE(until([&] { return !screen()->stakes().Sending(); }, 30));
    settle();
    settle();
    const auto st = state();
    const std::string id = std::string("VQ") + kLogin;
    const double booked = st["booked"].contains(id) ? st["booked"][id].get<double>() : 0;
    const double want = server_balance() - booked;
    EXPECT_EQ(text_of("Balance"), points(want)) << "round " << round << " (booked " << booked << ")";
    EXPECT_DOUBLE_EQ(screen()->stakes().Shown(), want) << "round " << round;
    EXPECT_FALSE(screen()->stakes().HasPlaced()) << "round " << round << ": a stake neither sent nor given back";
  }

  std::mt19937 rng_;
  std::string trace_;
};

TEST_P(StakesModel, ShownBalanceFollowsTheServer) {
  const unsigned seed = GetParam();
  rng_.seed(seed);
  SCOPED_TRACE("seed " + std::to_string(seed) + " (replay: TRIPLE_MODEL_SEED=" + std::to_string(seed) + ")");
  control("config", {{"winAt", chance(50) ? "result" : "take"}, {"winDelay", chance(50) ? 0.05 : 0}});
  enter();
  screen()->betReplyTimeout = 1;
  const int rounds = 4;
  for (int round = 0; round < rounds && !HasFatalFailure(); ++round) {
    screen()->countrounds = 0;  // the idle throw-out is another test's
    // Between rounds: chips for the next one, perhaps sent already.
    for (int n = pick(3); n > 0; --n) chip_tap();
    if (chance(30)) {
      note("ok between");
      cmd("tap BetOk");
    }
    choose_replies();
    const int seconds = 12 + pick(5);
    note("round " + std::to_string(seconds) + " s");
    start(seconds);
    if (HasFatalFailure()) break;
    for (int n = 2 + pick(6); n > 0 && !HasFatalFailure(); --n) {
      run_for(0.2 + 0.3 * pick(6));
      act();
      if (HasFatalFailure()) break;
      if (text_of("Timer") == "0") break;
    }
    // After the cut-off: a late take, and chips that must not be taken.
    ASSERT_TRUE(until([&] { return screen() && screen()->currentTime < 10; }, 40));
    if (screen()->WinTextValue() > 0 && chance(60)) {
      note("late take");
      cmd("tap Take");
      until([&] { return screen()->WinTextValue() == 0; }, 6);
      chip_tap();
    }
    ASSERT_TRUE(until([&] { return text_of("Timer") == "0"; }, 70));
    // The client's time-outs have passed; the held replies land all the same, before the
    // result or after it (with a figure that may hold a win booked at the result).
    const bool release_late = chance(50);
    if (!release_late) control("release");
    settle();
    const bool pending = screen()->WinTextValue() > 0;
    const int triple = result();
    note("result " + std::to_string(triple));
    control("end", {{"triple", triple}});
    if (pending) run_for(10);  // a win waits: the result is not shown
    else ASSERT_TRUE(until([&] { return text_of("WinNo_txt") == std::to_string(triple); }, 30)) << trace_;
    run_for(6);
    if (release_late) control("release");
    check_round(round);
    if (HasFailure()) ADD_FAILURE() << "moves: " << trace_;
    if (std::getenv("TRIPLE_MODEL_TRACE")) std::cerr << "round " << round << ": " << trace_ << "\n";
    trace_.clear();
  }
  // The last win, taken, is in the server's balance and the shown one alike.
  if (!HasFailure() && screen()->WinTextValue() > 0) {
    start(15);
    cmd("tap Take");
    ASSERT_TRUE(until([&] { return screen()->WinTextValue() == 0; }, 10));
    check_round(rounds);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, StakesModel, ::testing::ValuesIn(model_seeds()));

}  // namespace
}  // namespace triple_test
