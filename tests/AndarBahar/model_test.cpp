// Seeded random play at the table against the test server, over several rounds: chips,
// cancel, repeat, BET OK, early and late takes, leave and return, pause and resume, link
// drops, and bet replies of 200, 400, 222, none or late. After every round's end nothing
// is left placed or in flight and the shown balance is the server's. A failure prints its
// seed and steps; ANDAR_MODEL_SEED=<n> replays one seed, ANDAR_MODEL_RUNS=<k> runs k more
// seeds from the clock, ANDAR_MODEL_ROUNDS=<r> sets the rounds per seed.
#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>

#include "tests/AndarBahar/table_fixture.h"

namespace andar_test {
namespace {

constexpr const char* kChipButtons[] = {"Left_10",   "Left_25",    "Left_50",    "Left_100",
                                        "Right_500", "Right_1000", "Right_5000", "Right_10000"};

int env_int(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

class ModelTest : public TableTest {
 protected:
  std::mt19937 rng_;
  std::ostringstream steps_;
  bool book_ = false;  // this seed's server books wins at the result

  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  void step(const std::string& what) { steps_ << "  " << what << "\n"; }

  // Driven time in frames of 0.1 s, with the network served between them.
  void advance(double seconds) {
    for (double t = 0; t < seconds; t += 0.1) frame(0.1);
  }
  // The seconds the table's betting countdown shows; -1 outside one.
  int shown_seconds() {
    const std::string t = text("CountdownText");
    return t.rfind("0:", 0) == 0 ? std::atoi(t.c_str() + 2) : -1;
  }
  bool win_waits() { return results() && !results()->spinnow(); }
  // The clock threw the player out (idle rounds): the leave runs its course to the login.
  bool thrown_out() {
    if (room() && room()->leaving()) run_until([&] { return scene() != "AndarBahar 1"; });
    return scene() == "Login";
  }

  // The table (again) in the room's current round, as a visit from the lobby opens it.
  void reopen() {
    engine::world().load_scene("AndarBahar 1");
    frame();
    ASSERT_TRUE(run_until([&] { return room() && room()->on_current && results() && !results()->started; }))
        << "no join";
  }
  // A new login after a logout. It stores the balance less a booked win still to be taken:
  // a figure that holds the win would show it twice until the take asks the server again.
  void relogin() {
    step("relogin");
    login_prefs(static_cast<float>(expected_balance()));
    reopen();
  }
  // The server's balance less a win it booked at the result that is still to be taken.
  double expected_balance() {
    const auto s = state();
    double booked = 0;
    if (book_ && s["wins"].contains(kDemo)) booked = s["wins"][kDemo].get<double>();
    return server_balance() - booked;
  }
  void after_reload(std::size_t joins) {
    ASSERT_TRUE(run_until([&] { return state()["joins"].size() > joins || scene() == "Login"; })) << "no rejoin";
    if (scene() == "Login") return relogin();
    ASSERT_TRUE(run_until([&] { return room() && room()->on_current && results() && !results()->started; }));
  }

  // The next result, from the seed: a joker, then cards in turn until one of its rank.
  void fix_result() {
    std::vector<int> deck(52);
    for (int i = 0; i < 52; ++i) deck[static_cast<std::size_t>(i)] = i;
    std::shuffle(deck.begin(), deck.end(), rng_);
    const int joker = deck.back();
    deck.pop_back();
    std::vector<int> lists[2];
    int side = pick(0, 1);
    for (;;) {
      const int c = deck.back();
      deck.pop_back();
      lists[side].push_back(c);
      if (c % 13 == joker % 13) break;
      side = 1 - side;
    }
    control("fix", {{"win_andhar_bahar", side}, {"Andar_Card_List", lists[0]}, {"Bahar_Card_List", lists[1]},
                    {"winNo", joker}});
    step("result: side " + std::to_string(side) + ", card " + std::to_string(lists[side].back()));
  }

  // How the server answers the next bet message.
  void choose_reply() {
    const int r = pick(0, 9);
    if (r < 5) return step("reply 200");
    if (r == 5) return step("reply 400"), control("refuse", {{"replies", {{{"status", 400}, {"message", "Refused"}}}}});
    if (r == 6) return step("reply 222"), control("refuse", {{"replies", {{{"status", 222}, {"message", "Already"}}}}});
    if (r == 7) return step("no reply"), control("refuse", {{"replies", {{{"silent", true}}}}});
    step("replies held");
    control("config", {{"holdBets", true}});
  }

  // One thing a player does while the round takes bets.
  void act() {
    const int a = pick(0, 99);
    if (a < 15) {
      const char* chip = kChipButtons[pick(0, a < 5 ? 7 : 4)];
      step(std::string("chip ") + chip);
      tap(chip);
    } else if (a < 60) {
      const std::string spot(AndarBahar::Utility::kSpotNames[static_cast<std::size_t>(pick(0, 23))]);
      step("tap " + spot);
      tap("Spot_" + spot);
    } else if (a < 66) {
      step("cancel");
      if (visible("CancelBetBtn")) tap("CancelBetBtn");
    } else if (a < 71) {
      step("repeat");
      tap("RepeatBtn");
    } else if (a < 79) {
      step("BET OK");
      tap("BetOkBtn");
    } else if (a < 84) {
      step("take");
      tap("TakeBtn");
    } else if (a < 88) {
      step("pause, resume");
      const std::size_t joins = state()["joins"].size();
      type("pause");
      frame();
      advance(pick(0, 20) / 10.0);
      type("resume");
      after_reload(joins);
    } else if (a < 91) {
      step("leave, return");
      tap("BackBtn");
      ASSERT_TRUE(run_until([&] { return scene() == "MainScene" || scene() == "Login"; }));
      if (scene() == "Login") return relogin();
      reopen();
    } else if (a < 94) {
      step("link drop");
      const std::string before = sid();
      backend_.drop(before);
      ASSERT_TRUE(run_until([&] { return socket_->is_link_up() && sid() != before && !sid().empty(); }));
      frames(3);
    } else {
      const double s = pick(1, 40) / 10.0;
      step("wait " + std::to_string(s));
      advance(s);
    }
    frames(2);
  }

  // The round is over: replies answered or timed out, then the shown balance is the server's
  // (less a booked win still to be taken), and no stake is left placed or in flight.
  void check_round_end(int round) {
    control("releasebets");
    control("config", {{"holdBets", false}});
    frames(3);
    if (thrown_out()) relogin();
    ASSERT_TRUE(run_until([&] { return ui() && !ui()->roundStakes().Sending(); })) << "a bet still in flight";
    const auto expected = [&] { return expected_balance(); };
    const bool same = run_until([&] { return ui() && std::abs(ui()->balance() - expected()) < 0.01; });
    ASSERT_TRUE(same && ui()) << "round " << round << ": shown " << (ui() ? ui()->balance() : -1) << ", server "
                              << expected();
    EXPECT_FALSE(ui()->roundStakes().HasPlaced()) << "round " << round << ": a stake never sent nor given back";
  }

  void play_round(int round) {
    choose_reply();
    // The round opens, unless the idle logout takes the player to the login first.
    const int before = timer() ? timer()->andarround : 0;
    control("start");
    ASSERT_TRUE(run_until([&] { return scene() == "Login" || (timer() && timer()->andarround == before + 1); }));
    if (scene() == "Login") return relogin();
    // Betting, until the countdown nears its 10-s mark.
    const int actions = pick(2, 9);
    for (int i = 0; i < actions && !HasFatalFailure(); ++i) {
      if (scene() == "Login") return relogin();
      const int n = shown_seconds();
      if (n >= 0 && n <= 12) break;
      act();
    }
    if (HasFatalFailure() || scene() == "Login") return;
    // Past the 10-s mark: the automatic send, then maybe a late take and taps.
    const int until = pick(5, 9);
    ASSERT_TRUE(run_until([&] {
      frame(0.1);
      const int n = shown_seconds();
      return (n >= 0 && n <= until) || scene() == "Login";
    }, std::chrono::seconds(20)));
    if (scene() == "Login") return relogin();
    if (chance(0.5)) {
      step("late take");
      tap("TakeBtn");
    }
    if (chance(0.5)) {
      step("late tap A");
      tap("Spot_A");
    }
    if (thrown_out()) return relogin();
    fix_result();
    control("timeup");
    control("result");
    // The result arrives (a waiting win keeps it off the table), then the deal and its ring end.
    ASSERT_TRUE(run_until([&] { return win_waits() || (results() && results()->dealing()) || thrown_out(); }))
        << "no result";
    if (thrown_out()) return relogin();
    const bool dealt = run_until([&] { return win_waits() || (results() && !results()->dealing()) || thrown_out(); },
                                 std::chrono::seconds(15));
    if (thrown_out()) return relogin();
    ASSERT_TRUE(dealt) << "the deal never ended: " << (results() ? results()->dealt().size() : 0) << " cards, win line "
                       << text("WinAmountText") << ", scene " << scene();
    advance(0.5);
    if (thrown_out()) return relogin();
    if (win_waits() && chance(0.6)) {
      step("take");
      tap("TakeBtn");
      ASSERT_TRUE(run_until([&] { return !win_waits(); }));
    }
    if (chance(0.2)) {
      step("OnWinAmount");
      control("winamount");
    }
    check_round_end(round);
  }

  void run_seed(unsigned seed, int rounds) {
    rng_.seed(seed);
    steps_.str("");
    engine::log_info("model seed " + std::to_string(seed));
    book_ = chance(0.4);
    const bool between = chance(0.5);
    control("config", {{"bookAtResult", book_}, {"refuseBetween", between}});
    step(std::string("server: ") + (book_ ? "books wins at the result" : "books wins at the take") +
         (between ? ", refuses between rounds" : ""));
    open_table(40);
    for (int r = 0; r < rounds && !HasFatalFailure(); ++r) {
      step("round " + std::to_string(r + 1));
      play_round(r + 1);
    }
  }
};

TEST_F(ModelTest, SeededPlayKeepsTheServersBalance) {
  const int rounds = env_int("ANDAR_MODEL_ROUNDS", 4);
  std::vector<unsigned> seeds = {11, 23, 47};
  if (const int one = env_int("ANDAR_MODEL_SEED", -1); one >= 0) seeds = {static_cast<unsigned>(one)};
  const int more = env_int("ANDAR_MODEL_RUNS", 0);
  const auto base = static_cast<unsigned>(std::random_device{}());
  for (int i = 0; i < more; ++i) seeds.push_back(base + static_cast<unsigned>(i));
  for (const unsigned seed : seeds) {
    if (&seed != &seeds.front()) fresh();
    run_seed(seed, rounds);
    if (HasFailure()) {
      ADD_FAILURE() << "seed " << seed << " (replay with ANDAR_MODEL_SEED=" << seed << "):\n" << steps_.str();
      return;
    }
  }
}

}  // namespace
}  // namespace andar_test
