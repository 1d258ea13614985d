// The table after a fault of the server or the link, at each phase of a round: it comes back
// into its room and shows the server's balance by the end of the next round, and no chip is
// left on the board unsent. Against the test server.
#include "TripleChanceScripts/TripleChance_Server/TripleChance_ServerStuff.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#include "tests/TripleChanceScripts/triple_fixture.h"

namespace triple_test {
namespace {

using namespace std::chrono_literals;

enum class Fault { Drop, Stall, Restart };
enum class At { Betting, AfterTheBet, Result, Take };

struct FaultCase {
  Fault fault;
  At at;
};

std::string NameOf(const ::testing::TestParamInfo<FaultCase>& info) {
  const char* fault[] = {"Drop", "Stall", "Restart"};
  const char* at[] = {"Betting", "AfterTheBet", "Result", "Take"};
  return std::string(fault[int(info.param.fault)]) + "At" + at[int(info.param.at)];
}

class Relink : public TripleLive, public ::testing::WithParamInterface<FaultCase> {
 protected:
  static constexpr double kRestartBalance = 3000;

  void SetUp() override {
    TripleLive::SetUp();
    frame_ = 1.0 / 15;
  }

  void begin_fault() {
    old_link_ = sid();
    switch (GetParam().fault) {
      case Fault::Drop: backend_.drop(old_link_); break;
      case Fault::Stall: backend_.stall(1000ms); break;
      case Fault::Restart: backend_.restart(300ms, kRestartBalance); break;
    }
  }
  // Until the room is joined on a new link, or the stall is over. Frames keep close to the
  // server's real time meanwhile, so the round does not run away while it is cut off.
  void wait_back() {
    const double frame = frame_;
    frame_ = 1.0 / 500;
    if (GetParam().fault == Fault::Stall) {
      auto probe = std::async(std::launch::async, [this] { return backend_.get("/api/tripletest/state").status; });
      EXPECT_TRUE(until([&] { return probe.wait_for(0ms) == std::future_status::ready; }));
    } else {
      EXPECT_TRUE(until([&] {
        return client_->is_link_up() && sid() != old_link_ &&
               backend_.wait_sent(sid(), "RegisterPlayer", 1, std::chrono::milliseconds(1));
      }));
    }
    frame_ = frame;
  }
  void bet(const char* spot) {
    cmd("tap Chip100");
    cmd(std::string("tap ") + spot);
    ASSERT_TRUE(until([&] { return screen()->totalBets == 100; }, 2));
    cmd("tap BetOk");
  }
  bool take() {
    screen()->message->set_text("");
    cmd("tap Take");
    return until([&] { return text_of("Win") == "0" || text_of("Message") == "Please try again"; }, 10) &&
           text_of("Win") == "0";
  }
  // The next round, without a bet (whose reply would bring the balance): a win still waiting
  // is taken, and the result ends it.
  void next_round() {
    start(15);
    if (text_of("Win") != "0" && !take()) {
      ASSERT_TRUE(until([&] { return screen()->TakeBtn->interactable(); }, 3));
      ASSERT_TRUE(take());
    }
    finish(0);
  }
  bool shows_server_balance() {
    return until([&] { return text_of("Balance") == points(server_balance()); }, 5);
  }

  std::string old_link_;
};

TEST_P(Relink, ShowsTheServersBalanceByTheEndOfTheNextRound) {
  enter();
  switch (GetParam().at) {
    case At::Betting:
      start(20);
      begin_fault();
      bet("Single4");  // while cut off: sent when the link is back, or given back by the cut-off
      wait_back();
      finish(0);
      break;
    case At::AfterTheBet:
      start(20);
      bet("Single4");
      ASSERT_TRUE(until([&] { return server_balance() == 4900 && text_of("Balance") == "4900.00"; }, 5));
      begin_fault();
      wait_back();
      finish(0);
      break;
    case At::Result:
      start(12);
      bet("Single5");
      ASSERT_TRUE(until([&] { return text_of("Timer") == "0"; }, 20));
      control("end", {{"triple", 345}});
      begin_fault();
      wait_back();
      run_for(10);  // the wheels, if the result came through
      break;
    case At::Take:
      start(12);
      bet("Single5");
      finish(345);
      ASSERT_EQ(text_of("Win"), "900");
      start(15);
      begin_fault();
      cmd("tap Take");
      wait_back();
      run_for(3);
      break;
  }
  ASSERT_EQ(engine::world().active_scene_name(), "TripleFun2");
  next_round();
  EXPECT_TRUE(shows_server_balance()) << "shown " << text_of("Balance") << ", server " << server_balance();
  // Nothing left on the board that was never sent: what is there is the server's.
  EXPECT_FALSE(screen()->stakes().HasPlaced());
  EXPECT_FALSE(screen()->stakes().Sending());
}

INSTANTIATE_TEST_SUITE_P(Faults, Relink,
                         ::testing::Values(FaultCase{Fault::Drop, At::Betting}, FaultCase{Fault::Drop, At::AfterTheBet},
                                           FaultCase{Fault::Drop, At::Result}, FaultCase{Fault::Drop, At::Take},
                                           FaultCase{Fault::Stall, At::Betting},
                                           FaultCase{Fault::Stall, At::AfterTheBet},
                                           FaultCase{Fault::Stall, At::Result}, FaultCase{Fault::Stall, At::Take},
                                           FaultCase{Fault::Restart, At::Betting},
                                           FaultCase{Fault::Restart, At::AfterTheBet},
                                           FaultCase{Fault::Restart, At::Result},
                                           FaultCase{Fault::Restart, At::Take}),
                         NameOf);

// Chips confirmed while the link is down are not lost with a send on a dead link: the board
// keeps them, and the cut-off sends them on the link that is back by then (here into the
// round the restarted server opens).
class LinkDown : public TripleLive {};

TEST_F(LinkDown, ChipsConfirmedWhileDownGoOutAtTheCutOff) {
  enter();
  start(20);
  const std::string old = sid();
  backend_.restart(300ms);
  frame_ = 1.0 / 500;  // close to the server's real time while it is down
  ASSERT_TRUE(until([&] { return !client_->is_link_up(); }));
  cmd("tap Chip100");
  cmd("tap Single4");
  ASSERT_TRUE(until([&] { return screen()->totalBets == 100; }, 2));
  cmd("tap BetOk");
  ASSERT_TRUE(until([&] {
    return client_->is_link_up() && sid() != old && backend_.wait_sent(sid(), "RegisterPlayer", 1, 1ms);
  }));
  frame_ = 1.0 / 15;
  EXPECT_EQ(screen()->totalBets, 100);
  start(15);
  ASSERT_TRUE(until([&] { return text_of("Timer") == "00 : 9"; }, 15));
  ASSERT_TRUE(server_got("OnBetsPlaced"));
  ASSERT_TRUE(until([&] { return !screen()->stakes().Sending(); }, 5));
  EXPECT_TRUE(screen()->isBetConfirmed());
  EXPECT_EQ(screen()->Single_Bets_Container[4], 100);
  EXPECT_DOUBLE_EQ(server_balance(), 4900);
  EXPECT_EQ(text_of("Balance"), "4900.00");
}

}  // namespace
}  // namespace triple_test
