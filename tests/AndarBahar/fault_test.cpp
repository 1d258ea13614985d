// The table after the server dropped the link, stalled or restarted at each phase of a
// round: back in its room, no chip left unsent, and the server's balance on screen by the
// end of the next round.
#include "Shared/Points.h"
#include "tests/AndarBahar/table_fixture.h"

namespace andar_test {
namespace {

enum class Fault { Drop, Stall, Restart };
enum class Phase { Betting, AfterBet, Result, Take };

const char* name_of(Fault f) { return f == Fault::Drop ? "drop" : f == Fault::Stall ? "stall" : "restart"; }
const char* name_of(Phase p) {
  return p == Phase::Betting ? "betting" : p == Phase::AfterBet ? "after the bet" : p == Phase::Result ? "at the result"
                                                                                                       : "at the take";
}

class FaultTest : public TableTest {
 protected:
  // A stall outlasts the request time-out, as a 5-s one outlasts the app's.
  static constexpr auto kTimeout = std::chrono::milliseconds(1500);
  static constexpr auto kStall = std::chrono::milliseconds(2000);
  static constexpr auto kDown = std::chrono::milliseconds(1000);
  static constexpr double kRestartBalance = 3000;

  void SetUp() override {
    TableTest::SetUp();
    Shared::AppSettings::Get().http_timeout = kTimeout;
  }

  // Frames at the wall clock's pace, for a fault that lasts in real time: the table's clock
  // must not run a round past while the server holds still.
  void ride_out(std::chrono::milliseconds real) {
    const auto end = std::chrono::steady_clock::now() + real;
    while (std::chrono::steady_clock::now() < end) {
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(33));
    }
  }

  // Frames at the wall clock's pace until cond holds or 10 s pass: a slow reconnect on a
  // busy machine must not run the table's round out meanwhile.
  bool paced_until(const std::function<bool()>& cond) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!cond()) {
      if (std::chrono::steady_clock::now() >= end) return cond();
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(33));
    }
    return true;
  }

  // The fault, then `during` (what the server does while it lasts), then the table back.
  void inject(Fault f, const std::function<void()>& during = {}) {
    const std::string before = sid();
    switch (f) {
      case Fault::Drop:
        backend_.drop(before);
        break;
      case Fault::Stall:
        backend_.stall(kStall);
        break;
      case Fault::Restart:
        backend_.restart(kDown, kRestartBalance);
        break;
    }
    if (during) during();
    if (f == Fault::Stall) {
      ride_out(kStall + std::chrono::milliseconds(300));
      return;
    }
    ride_out(std::chrono::milliseconds(f == Fault::Restart ? kDown + std::chrono::milliseconds(200) : kDown / 5));
    ASSERT_TRUE(paced_until([&] { return !sid().empty() && sid() != before && socket_->is_link_up(); }))
        << "no new link";
    ASSERT_TRUE(paced_until([&] { return backend_.wait_sent(sid(), "RegisterPlayer", 1, std::chrono::milliseconds(1)); }))
        << "the table did not join again";
  }

  // The round's betting time, run on the driven clock in quarter seconds, to `shown`.
  void count_to(int shown) {
    ASSERT_TRUE(run_until(
        [&] {
          frame(0.25);
          return text("CountdownText") == "0:" + std::to_string(shown);
        },
        std::chrono::seconds(20)))
        << text("CountdownText");
  }

  // A result that pays the bet on Andar; waits for the deal and the win line.
  void result_now() {
    control("fix", {{"win_andhar_bahar", 0}, {"Andar_Card_List", {1, 14}}, {"Bahar_Card_List", {2}}, {"winNo", 27}});
    control("timeup");
    control("result");
  }
  // The deal and its ring, when the result reached the table, and the take of its win.
  void settle_result() {
    for (int i = 0; i < 40 && !results()->dealing(); ++i) frame(0.25);
    while (results()->dealing()) frame(0.25);
    frames(30);
    if (!results()->spinnow()) {
      tap("TakeBtn");
      ASSERT_TRUE(run_until([&] { return results()->spinnow() && state()["deletes"].size() >= 1; }));
      frames(30);
    }
  }
};

TEST_F(FaultTest, BackToTheServersBalanceByTheNextRound) {
  for (Fault f : {Fault::Drop, Fault::Stall, Fault::Restart}) {
    for (Phase p : {Phase::Betting, Phase::AfterBet, Phase::Result, Phase::Take}) {
      SCOPED_TRACE(std::string(name_of(f)) + " " + name_of(p));
      if (!(f == Fault::Drop && p == Phase::Betting)) fresh();
      open_table(40, 7);
      if (p == Phase::Betting) inject(f);
      tap("Left_100");
      tap("Spot_Andar");
      tap("BetOkBtn");
      if (p == Phase::AfterBet) {
        ASSERT_TRUE(run_until([&] { return text("WinText") == "Bet Placed Successfully"; }));
        inject(f);
      }
      if (p == Phase::Result) {
        // A restarting server takes no control either: its result comes once it is up.
        if (f == Fault::Restart) {
          control("timeup");
          inject(f);
          result_now();
        } else {
          inject(f, [&] { result_now(); });
        }
      } else {
        count_to(4);
        result_now();
      }
      if (p == Phase::Take) {
        ASSERT_TRUE(run_until([&] { return text("WinAmountText") == "190"; }, std::chrono::seconds(15)));
        // Taken while the server is away: its delete request fails or waits.
        inject(f, [&] { tap("TakeBtn"); });
      }
      if (HasFatalFailure()) return;
      settle_result();

      // Already by the end of the round the fault hit: this round's bet replies are over.
      frames(30);
      EXPECT_EQ(text("BalanceText"), Shared::WholePointsText(server_balance())) << "at the end of its round";

      // The next round, played to its end: its chip goes out with its round.
      start_round();
      EXPECT_EQ(scene(), "AndarBahar 1");
      const std::size_t sent = state()["bets"].size();
      tap("Left_100");
      tap("Spot_Andar");
      count_to(4);
      ASSERT_GT(state()["bets"].size(), sent);
      EXPECT_EQ(state()["bets"][sent]["total"], 100);
      result_now();
      settle_result();
      if (HasFatalFailure()) return;
      EXPECT_EQ(text("BalanceText"), Shared::WholePointsText(server_balance()));
      EXPECT_EQ(ui()->roundStakes().OpenTotal(), 0);
    }
  }
}

// A chip placed while the server holds still or the link is down goes out once it answers
// again, within the round, or comes back to the balance: by the round's 4-s mark nothing is
// placed or in flight, and what the board holds is what the server holds.
TEST_F(FaultTest, ChipsPlacedDuringAFaultAreSentOrGivenBack) {
  const struct {
    Fault fault;
    bool bet_ok;  // BET OK pressed during the fault; otherwise the 10-s mark sends
  } cases[] = {
      {Fault::Stall, true}, {Fault::Stall, false}, {Fault::Restart, true}, {Fault::Restart, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(name_of(c.fault)) + (c.bet_ok ? " with BET OK" : " sent at 10 s"));
    if (&c != &cases[0]) fresh();
    open_table(40, 7);
    inject(c.fault, [&] {
      ride_out(std::chrono::milliseconds(300));
      tap("Left_100");
      tap("Spot_Andar");
      if (c.bet_ok) tap("BetOkBtn");
    });
    if (HasFatalFailure()) return;
    count_to(4);
    frames(30);
    EXPECT_FALSE(ui()->roundStakes().HasPlaced());
    EXPECT_FALSE(ui()->roundStakes().Sending());
    const auto server = state();
    double held = 0;  // what the server took for this round
    for (const auto& r : server["replies"])
      if (r["status"] == 200) held += r["total"].get<double>();
    EXPECT_EQ(ui()->roundStakes().RoundTotal(), held);
    EXPECT_EQ(text("Text_Andar_bet"), held > 0 ? "100" : "");
    EXPECT_EQ(text("BalanceText"), Shared::WholePointsText(server_balance()));
  }
}

}  // namespace
}  // namespace andar_test
