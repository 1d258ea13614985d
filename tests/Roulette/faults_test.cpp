#include "tests/Roulette/roulette_fixture.h"

#include <utility>

#include "Shared/Points.h"

namespace roulette_test {
namespace {

using namespace std::chrono_literals;
using Roulette::ServerStuff::Roulette_ServerRequest;

// A broken link, a stalled server or a restarted one, at each phase of a round: by the end
// of the next round the table shows the server's balance and win again, it is in its room,
// and no chip is left on the board unsent.
class Faults : public RouletteTest {
 protected:
  enum class Fault { Drop, Stall, Restart };
  enum class Phase { Betting, AfterBet, Result, Take };
  static constexpr auto kStall = 700ms;  // past the bet reply's time-out below
  static constexpr auto kDown = 300ms;
  static constexpr double kRestartBalance = 3000;  // what the database holds after a restart

  void SetUp() override {
    RouletteTest::SetUp();
    Shared::SocketReplyLines::set_reply_timeout(500ms);
  }
  void fresh() {
    TearDown();
    backend_.post("/api/lobbytest/reset", nlohmann::json::object());
    backend_.post("/api/roulettetest/reset", nlohmann::json::object());
    SetUp();
  }

  void hit(Fault f) {
    link_ = client_->connection_id();
    switch (f) {
      case Fault::Drop: backend_.drop(link_); break;
      case Fault::Stall: backend_.stall(kStall); break;
      case Fault::Restart: backend_.restart(kDown, kRestartBalance); break;
    }
  }
  // The program runs on meanwhile; the fault is over once the room is joined on a live link.
  void ride_out(Fault f) {
    if (f == Fault::Stall) {
      // A stalled server: the table's clock keeps the wall clock's pace, as in the program.
      test_support::frames_at_real_pace([] { return false; }, [this] { frame(); }, kStall + 100ms);
      return;
    } else {
      ASSERT_TRUE(until_network([&] {
        auto* request = Roulette_ServerRequest::intance.get();
        const std::string now = client_->connection_id();
        return client_->is_link_up() && now != link_ && request && request->joinedOn() == now;
      })) << "the room is not joined on a new link";
    }
    settle();
  }
  // The result heard, then the spin and the win request on the table's clock (none while a
  // win waits to be taken).
  void run_result(int winNo) {
    const bool asks = screen()->spinnoww();
    const auto asked = calls().size();
    control("result", {{"winNo", winNo}});
    ASSERT_TRUE(until_replied([&] { return screen()->PreviousWin_list.back() == std::to_string(winNo); }));
    run_for(10, 0.1);
    if (asks) {
      ASSERT_TRUE(until_replied([&] { return calls().size() > asked; }));
    }
    settle();
  }
  // The server's figures as the table shows them.
  void expect_servers_figures(const char* when) {
    SCOPED_TRACE(when);
    const nlohmann::json server = account();
    EXPECT_EQ(text("Balance"), Shared::PointsText(server["balance"].get<double>()));
    EXPECT_EQ(text("Win"), Shared::WholePointsText(server["win"].get<double>()));
  }
  void play_next_round() {
    open_round(12);
    settle();
    // A win of a result the table missed is there to take in the first round back.
    expect_servers_figures("as the next round opens");
    ASSERT_TRUE(until([&] { return screen()->currentTime == 0; }, 30));
    run_result(3);
  }
  nlohmann::json account() { return backend_.post("/api/roulettetest/account", {{"email", kPlayer}}).json(); }

  std::string link_;
};

TEST_F(Faults, TheTableComesBackToTheServersFiguresAfterAFault) {
  const struct {
    Fault fault;
    Phase phase;
    const char* name;
  } cases[] = {
      {Fault::Drop, Phase::Betting, "drop while betting"},
      {Fault::Drop, Phase::AfterBet, "drop after the bet"},
      {Fault::Drop, Phase::Result, "drop at the result"},
      {Fault::Drop, Phase::Take, "drop at the take"},
      {Fault::Stall, Phase::Betting, "stall while betting"},
      {Fault::Stall, Phase::AfterBet, "stall after the bet"},
      {Fault::Stall, Phase::Result, "stall at the result"},
      {Fault::Stall, Phase::Take, "stall at the take"},
      {Fault::Restart, Phase::Betting, "restart while betting"},
      {Fault::Restart, Phase::AfterBet, "restart after the bet"},
      {Fault::Restart, Phase::Result, "restart at the result"},
      {Fault::Restart, Phase::Take, "restart at the take"},
  };
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!std::exchange(first, false)) fresh();
    enter(5, 0);
    open_round(15);
    cmd("tap chipNo100Btn");
    cmd("tap 17");
    ASSERT_EQ(stake("17"), 100);

    if (c.phase == Phase::Betting) hit(c.fault);
    cmd("tap BetOkBtn");
    if (c.phase == Phase::Betting) ride_out(c.fault);
    // Answered, or given back when no answer comes.
    ASSERT_TRUE(until([&] { return !screen()->awaitingBetReply(); }, 5));
    if (c.phase == Phase::AfterBet) {
      hit(c.fault);
      ride_out(c.fault);
    }
    ASSERT_TRUE(until([&] { return screen()->currentTime == 0; }, 30));

    if (c.phase == Phase::Result) {
      // The link goes as the result is dealt; a restarting server lets no result out, so it
      // goes down just after dealing it.
      if (c.fault == Fault::Restart) control("result", {{"winNo", 17}});
      hit(c.fault);
      if (c.fault != Fault::Restart) control("result", {{"winNo", 17}});
      ride_out(c.fault);
      run_for(12, 0.1);
      settle();
    } else {
      run_result(17);
    }

    if (c.phase == Phase::Take) {
      ASSERT_TRUE(until_replied([&] { return text("Win") == "3600"; })) << text("Win");
      cmd("tap TakeBtn");
      hit(c.fault);
      ride_out(c.fault);
      ASSERT_TRUE(until([&] { return text("Win") == "0"; }, 10));
      settle();
    }

    play_next_round();
    expect_servers_figures("after the next round");
    EXPECT_FALSE(screen()->stakes().HasPlaced()) << "a chip left on the board unsent";
    EXPECT_FALSE(screen()->awaitingBetReply());
    EXPECT_EQ(engine::world().active_scene_name(), "New_RouletteGame");
    EXPECT_EQ(Roulette_ServerRequest::intance.get()->joinedOn(), client_->connection_id());
  }
}

}  // namespace
}  // namespace roulette_test
