#include "tests/Roulette/roulette_fixture.h"

#include <cstdlib>
#include <random>
#include <vector>

#include "Shared/Points.h"

// Seeded random play against the test server: chips, undo, clear, repeat, OK, takes early
// and late, leaving and returning, pause and resume, link drops, and every kind of bet
// reply, over several rounds. After each round's end the table's balance is the server's
// and no stake is left between the tap and its answer.
//   ROULETTE_MODEL_SEED=n     replays one seed (the failure message names it)
//   ROULETTE_MODEL_SEEDS=n    plays seeds 1..n (a longer run)
//   ROULETTE_MODEL_ROUNDS=n   rounds per seed
namespace roulette_test {
namespace {

int env_int(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

class Model : public RouletteTest {
 protected:
  std::mt19937 rng_;
  std::string trail_;  // what was done, for the failure message

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  void note(const std::string& what) { trail_ += what + "; "; }
  bool in_table() { return engine::world().active_scene_name() == "New_RouletteGame" && screen(); }
  int joins() { return static_cast<int>(backend_.sent(client_->connection_id(), "RegisterPlayer")["events"].size()); }

  bool synced() {
    auto* r = Roulette::ServerStuff::Roulette_ServerResponse::instance.get();
    return in_table() && r && r->on_current;
  }
  // Back at the table after a leave, a resume or a new link, with the join's requests in.
  bool back_at_table() {
    if (!until_network([&] { return synced(); }, std::chrono::seconds(8))) return false;
    until_replied([&] { return !screen()->started; }, std::chrono::seconds(2));
    settle();
    return true;
  }

  void act() {
    static const char* const kSpots[] = {"17", "0", "8", "17_20", "1_2", "1st12", "Red", "Black", "Even", "Odd"};
    static const int kChips[] = {1, 5, 10, 50, 100, 500};
    switch (pick(12)) {
      case 0:
      case 1: {
        const int chip = kChips[pick(6)];
        note("chip " + std::to_string(chip));
        cmd("tap chipNo" + std::to_string(chip) + "Btn");
        [[fallthrough]];
      }
      case 2: {
        const std::string spot = kSpots[pick(10)];
        note("tap " + spot);
        cmd("tap \"" + spot + "\"");
        break;
      }
      case 3: note("undo"), cmd("tap UndoBtn"); break;
      case 4: note("clear"), cmd("tap CancelBtn"); break;
      case 5: note("repeat"), cmd("tap RepeatBtn"), run_for(0.55); break;
      case 6: note("ok"), cmd("tap BetOkBtn"); break;
      case 7: note("take"), cmd("tap TakeBtn"); break;
      case 8: {
        note("leave and return");
        cmd("tap ExitBtn");
        ASSERT_TRUE(until_network([&] { return engine::world().active_scene_name() == "MainScene"; },
                                  std::chrono::seconds(8)));
        engine::world().load_scene("New_RouletteGame", engine::LoadMode::Additive);
        ASSERT_TRUE(back_at_table());
        break;
      }
      case 9: {
        note("pause and resume");
        const int before = joins();
        cmd("pause");
        cmd("resume");
        ASSERT_TRUE(until_network([&] { return joins() > before && synced(); }, std::chrono::seconds(8)));
        ASSERT_TRUE(back_at_table());
        break;
      }
      case 10: {
        note("link drop");
        const std::string old = client_->connection_id();
        backend_.drop(old);
        ASSERT_TRUE(until_network([&] {
          auto* q = Roulette::ServerStuff::Roulette_ServerRequest::intance.get();
          return client_->is_link_up() && client_->connection_id() != old && q &&
                 q->joinedOn() == client_->connection_id();
        }));
        break;
      }
      default: {
        const double s = 0.1 * (1 + pick(20));
        note("wait " + Shared::PointsText(s));
        run_for(s);
        break;
      }
    }
  }

  // Every reply in, held ones too, and the requests they start.
  void quiesce() {
    until_replied([&] { return !screen()->awaitingBetReply(); }, std::chrono::seconds(3));
    until_replied([] { return false; }, std::chrono::milliseconds(700));
    run_for(5);  // a take's count-up
    settle();
  }

  void check(const std::string& when) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(in_table());
    const auto account = backend_.post("/api/roulettetest/account", {{"email", kPlayer}}).json();
    const double server = account.value("balance", -1.0);
    const double booked = account.value("booked", 0.0);
    const double shown = screen()->balance();
    EXPECT_EQ(text("Balance"), Shared::PointsText(shown));
    EXPECT_DOUBLE_EQ(screen()->stakes().OpenTotal(), 0) << "a stake neither answered nor given back";
    if (booked > 0) {
      // A win the server booked and the table has not taken (or never heard of, its result
      // lost with the link): whether a figure reported since holds it only the take settles.
      EXPECT_TRUE(shown == server || shown == server - booked) << shown << " against " << server;
    } else {
      EXPECT_DOUBLE_EQ(shown, server);
    }
    EXPECT_FLOAT_EQ(prefs().get_float("points"), static_cast<float>(shown));
  }

  void play(unsigned seed, int rounds) {
    rng_.seed(seed);
    trail_.clear();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (replay with ROULETTE_MODEL_SEED=" + std::to_string(seed) + ")");
    Shared::SocketReplyLines::set_reply_timeout(std::chrono::milliseconds(500));
    const bool book = pick(2) == 1;
    control("config", {{"bookWin", book}, {"holdMs", 200 + pick(300)}});
    note(book ? "wins booked at the result" : "wins booked at the take");
    enter(5, 0);
    static const char* const kReplies[] = {"normal", "normal", "refuse", "already", "silent", "hold"};
    for (int r = 0; r < rounds && !HasFatalFailure(); ++r) {
      const std::string reply = kReplies[pick(6)];
      control("config", {{"betReply", reply}});
      const int seconds = pick(2) ? 25 : 14;
      note("round " + std::to_string(r) + " of " + std::to_string(seconds) + " s, replies " + reply);
      open_round(seconds);
      // A chip at once keeps the idle rule away.
      cmd("tap chipNo5Btn");
      cmd("tap 17");
      for (int steps = 4 + pick(6); steps > 0 && !HasFatalFailure(); --steps) act();
      if (HasFatalFailure()) break;
      ASSERT_TRUE(until([&] { return screen()->currentTime == 0; }, 80)) << trail_;
      const int win_no = pick(2) ? 17 : pick(38);
      note("result " + std::to_string(win_no));
      control("result", {{"winNo", win_no}});
      run_for(10, 0.1);  // the spin and the win request
      settle();
      quiesce();
      check("round " + std::to_string(r) + ": " + trail_);
      if (pick(3) == 0) {
        // Checked before as well: the balance asked for after a take would hide a drift.
        note("take at the result");
        cmd("tap TakeBtn");
        quiesce();
        check("round " + std::to_string(r) + ", taken: " + trail_);
      }
    }
    if (HasFatalFailure()) {
      ADD_FAILURE() << trail_;
      return;
    }
    // The last win taken: the balance is the server's to the cent.
    cmd("tap TakeBtn");
    run_for(5);
    quiesce();
    check("the end: " + trail_);
  }
};

TEST_F(Model, RandomPlayKeepsTheServersBalance) {
  const int rounds = env_int("ROULETTE_MODEL_ROUNDS", 3);
  if (const int seed = env_int("ROULETTE_MODEL_SEED", 0)) return play(static_cast<unsigned>(seed), rounds);
  const int seeds = env_int("ROULETTE_MODEL_SEEDS", 0);
  std::vector<unsigned> list = {11, 23, 37};
  if (seeds > 0) {
    list.clear();
    for (int s = 1; s <= seeds; ++s) list.push_back(static_cast<unsigned>(s));
  }
  bool first = true;
  for (unsigned seed : list) {
    if (!std::exchange(first, false)) {
      TearDown();
      backend_.post("/api/lobbytest/reset", nlohmann::json::object());
      backend_.post("/api/roulettetest/reset", nlohmann::json::object());
      SetUp();
    }
    play(seed, rounds);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace roulette_test
