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
  static constexpr auto kStall = std::chrono::milliseconds(5000);
  static constexpr auto kDown = std::chrono::milliseconds(1000);
  static constexpr double kRestartBalance = 3000;

  // Frames at the wall clock's pace, for a fault that lasts in real time: the table's clock
  // must not run a round past while the server holds still.
  void ride_out(std::chrono::milliseconds real) {
    const auto end = std::chrono::steady_clock::now() + real;
    while (std::chrono::steady_clock::now() < end) {
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(33));
    }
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
    ASSERT_TRUE(run_until([&] { return !sid().empty() && sid() != before && socket_->is_link_up(); }))
        << "no new link";
    ASSERT_TRUE(server_got("RegisterPlayer")) << "the table did not join again";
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
        inject(f);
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

}  // namespace
}  // namespace andar_test
