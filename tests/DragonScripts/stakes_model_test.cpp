// Seeded random play of the Dragon vs Tiger table against the test server: chip taps on
// the three spots, leaving and coming back (also between a result and its win notice),
// pauses, link drops, and a server that answers, holds its answers, never answers, stops
// taking chips early or books wins at the result, changing from round to round. After
// every round's end the shown balance is the account's, and every chip the table took
// reached the server at most once (exactly once when the link held).
//   DRAGON_MODEL_SEED=n     replays one seed (printed on failure)
//   DRAGON_MODEL_LONG=k     k more seeds of eight rounds each
#include "DragonScripts/Gameplay/Chips.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "tests/DragonScripts/live_table_fixture.h"

namespace {

using namespace std::chrono_literals;

class StakesModel : public LiveTable {
 protected:
  void SetUp() override {
    LiveTable::SetUp();
    config({{"bettingMs", 1200}, {"resultMs", 100}, {"revealMs", 1300}, {"waitMs", 300}, {"botsMs", 100},
            {"othersMs", 150}});
  }

  int roll(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(int percent) { return roll(1, 100) <= percent; }
  std::string phase() const { return state()["phase"].get<std::string>(); }

  int chips_received() const {
    int n = 0;
    const json all = backend_.clients();
    for (const auto& c : all["clients"])
      n += static_cast<int>(backend_.sent(c["id"].get<std::string>(), "OnChipMove")["events"].size());
    return n;
  }
  int chips_taken(const engine::LogCapture& log) const {
    int n = 0;
    for (const auto& l : log.lines()) n += l.find("create chip") != std::string::npos;
    return n;
  }

  void come_back() {
    leave();
    ASSERT_TRUE(enter()) << "no join after coming back";
  }
  void drop_link() {
    const std::string old = sid();
    backend_.drop(old);
    ASSERT_TRUE(frames_until([&] { return client_->is_link_up() && !sid().empty() && sid() != old; }));
    dropped_ = true;
  }
  void pause_app() {
    engine::world().application_pause(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(roll(100, 500)));
    engine::world().application_pause(false);
  }
  void tap_chip() {
    static constexpr int kChips[] = {10, 25, 50, 100, 500, 1000, 5000, 10000};
    const int i = chance(85) ? roll(0, 5) : roll(6, 7);
    pick(kChips[i]);
    static const char* kSpots[] = {"Dragon", "Tie", "Tiger"};
    tap(kSpots[roll(0, 2)]);
    frames(roll(1, 12));
  }

  // One round: the server's ways for it, the player's doings while betting is open, and
  // perhaps a leave between the result and its win notice.
  void play_round(int round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const bool late_notice = chance(40);
    config({{"replies", !chance(15)},
            {"holdReplyMs", chance(20) ? 700 : 0},
            {"closeEarlyMs", chance(25) ? 500 : 0},
            {"bookAtResult", chance(50)},
            {"playerWinMs", late_notice ? 700 : 200}});
    backend_.post("/api/dragontest/next", {{"winningSpot", roll(0, 2)}});
    ASSERT_TRUE(frames_until([&] { return betting_open(); }, 10s)) << "betting never opened";
    const int doings = roll(2, 9);
    for (int i = 0; i < doings && betting_open(); ++i) {
      const int what = roll(1, 100);
      if (what <= 65) tap_chip();
      else if (what <= 75) pause_app();
      else if (what <= 83) drop_link();
      else if (what <= 90) come_back();
      else frames(roll(5, 30));
      if (HasFatalFailure()) return;
    }
    if (late_notice) {
      ASSERT_TRUE(frames_until([&] { return phase() == "result"; }, 8s));
      come_back();
      if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(frames_until([&] { return phase() == "wait"; }, 8s)) << "the round never ended";
    // Held answers, balance requests and win notices may still be on their way.
    const bool settled = frames_until(
        [&] { return ui() && !ui()->stakes.Sending() && !ui()->isLoading && shown() == account(); }, 3s);
    EXPECT_TRUE(settled) << "shown " << shown() << ", account " << account() << "; " << state().dump();
    EXPECT_FALSE(ui() && ui()->stakes.HasPlaced());
  }

  void play(std::uint32_t seed, int rounds) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " (replay with DRAGON_MODEL_SEED=" + std::to_string(seed) + ")");
    rng_.seed(seed);
    engine::seed_random(seed);
    engine::LogCapture log;
    const int before = chips_received();
    ASSERT_TRUE(enter());
    backend_.post("/api/dragontest/start", json::object());
    for (int r = 1; r <= rounds && !HasFailure(); ++r) {
      play_round(r);
      const int taken = chips_taken(log), received = chips_received() - before;
      EXPECT_LE(received, taken) << "a chip reached the server twice";
      if (!dropped_) {
        EXPECT_EQ(received, taken) << "a chip the table took never went out; " << state().dump();
      }
    }
  }

  std::mt19937 rng_;
  bool dropped_ = false;
};

std::vector<std::uint32_t> seeds_from_env(const char* name) {
  std::vector<std::uint32_t> out;
  if (const char* v = std::getenv(name)) out.push_back(static_cast<std::uint32_t>(std::strtoul(v, nullptr, 10)));
  return out;
}

TEST_F(StakesModel, FixedSeeds) {
  if (const auto one = seeds_from_env("DRAGON_MODEL_SEED"); !one.empty()) return play(one.front(), 8);
  for (std::uint32_t seed : {11u, 29u}) {
    play(seed, 3);
    if (HasFailure()) return;
    // A fresh table and account for the next seed.
    leave();
    backend_.post("/api/dragontest/reset", json::object());
    backend_.post("/api/lobbytest/balance", {{"email", kPlayer}, {"balance", 5000}});
    config({{"bettingMs", 1200}, {"resultMs", 100}, {"revealMs", 1300}, {"waitMs", 300}});
    dropped_ = false;
  }
}

TEST_F(StakesModel, LongRun) {
  const char* env = std::getenv("DRAGON_MODEL_LONG");
  if (!env) GTEST_SKIP() << "set DRAGON_MODEL_LONG=k for k seeds of eight rounds";
  const int k = std::atoi(env);
  std::random_device device;
  for (int i = 0; i < k && !HasFailure(); ++i) {
    const std::uint32_t seed = device();
    play(seed, 8);
    leave();
    backend_.post("/api/dragontest/reset", json::object());
    backend_.post("/api/lobbytest/balance", {{"email", kPlayer}, {"balance", 5000}});
    config({{"bettingMs", 1200}, {"resultMs", 100}, {"revealMs", 1300}, {"waitMs", 300}});
    dropped_ = false;
  }
}

}  // namespace
