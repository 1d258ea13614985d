// The table after the link broke at each phase of a round (dropped, the server stalled,
// the server restarted): by the end of its first round back it shows the account's
// balance, and no chip of its own is left on the board unsent.
#include "DragonScripts/Gameplay/Chips.h"

#include <gtest/gtest.h>

#include "Shared/Points.h"
#include "tests/DragonScripts/live_table_fixture.h"

namespace {

using namespace std::chrono_literals;

enum class Fault { Drop, Stall, Restart };
enum class Phase { Betting, AfterTheBet, Result, Take };

const char* name(Fault f) { return f == Fault::Drop ? "drop" : f == Fault::Stall ? "stall" : "restart"; }
const char* name(Phase p) {
  switch (p) {
    case Phase::Betting: return "betting";
    case Phase::AfterTheBet: return "after the bet";
    case Phase::Result: return "at the result";
    case Phase::Take: return "at the take";
  }
  return "";
}

class Faults : public LiveTable {
 protected:
  const json kRounds = {{"bettingMs", 700}, {"resultMs", 100}, {"playerWinMs", 200}, {"revealMs", 350},
                        {"waitMs", 100}, {"botsMs", 100}, {"othersMs", 150}};

  std::string phase() const { return state()["phase"].get<std::string>(); }

  void fault(Fault f) {
    switch (f) {
      case Fault::Drop: backend_.drop(sid()); break;
      // Long against the table's own waits: the driven clock runs far ahead of real time.
      case Fault::Stall: backend_.stall(1200ms); break;
      case Fault::Restart: backend_.restart(300ms, 3000); break;
    }
  }

  // 100 on Tiger, Tiger wins (200 back), the fault strikes at the phase; then the table
  // plays its first round back and must show the account's balance at its end.
  void play(Fault f, Phase p) {
    backend_.post("/api/dragontest/reset", json::object());
    config(kRounds);
    for (int i = 0; i < 3; ++i) backend_.post("/api/dragontest/next", {{"winningSpot", 2}});
    ASSERT_TRUE(enter());
    backend_.post("/api/dragontest/start", json::object());
    ASSERT_TRUE(frames_until([&] { return betting_open(); }));
    pick(100);
    const std::string before = sid();
    const int round = state()["round"].get<int>();
    engine::LogCapture log;
    if (p == Phase::Betting) {
      fault(f);
      tap("Tiger");
    } else {
      tap("Tiger");
      ASSERT_TRUE(frames_until([&] { return !ui()->stakes.Sending(); })) << state().dump();
      if (p == Phase::Result) {
        ASSERT_TRUE(frames_until([&] { return phase() == "result"; }, 8s));
      }
      if (p == Phase::Take) {
        ASSERT_TRUE(frames_until([&] { return !state()["wins"].empty(); }, 8s));
      }
      fault(f);
    }
    // The first round back, to its end. A stall keeps the link; the others bring a new one
    // and a join on it, after which the table watches until the next round opens.
    if (f == Fault::Stall) {
      ASSERT_TRUE(frames_until([&] {
        const json s = state();
        return s["round"].get<int>() > round && s["phase"] == "wait";
      }, 10s)) << state().dump();
    } else {
      ASSERT_TRUE(frames_until([&] { return client_->is_link_up() && sid() != before; }, 8s));
      ASSERT_TRUE(frames_until([&] { return log.contains("currunt data"); }));
      ASSERT_TRUE(frames_until([&] { return betting_open(); }, 10s)) << state().dump();
      ASSERT_TRUE(frames_until([&] { return phase() == "wait"; }, 10s)) << state().dump();
    }
    settle();
    EXPECT_EQ(shown(), account()) << state().dump();
    EXPECT_EQ(text("Balance"), Shared::PointsText(account()));
    EXPECT_FALSE(ui()->stakes.Sending());
    EXPECT_FALSE(ui()->stakes.HasPlaced());
    leave();
  }
};

TEST_F(Faults, AfterANewLinkTheTableShowsTheAccountsBalanceByTheEndOfItsFirstRoundBack) {
  for (Fault f : {Fault::Drop, Fault::Stall, Fault::Restart}) {
    for (Phase p : {Phase::Betting, Phase::AfterTheBet, Phase::Result, Phase::Take}) {
      SCOPED_TRACE(std::string(name(f)) + " " + name(p));
      play(f, p);
    }
  }
}

// While the link is down a chip's announcement would be lost: the tap puts nothing on the
// board and takes nothing off the balance. Back on a new link, chips go out again.
TEST_F(Faults, AChipTappedWhileTheLinkIsDownIsNotPlaced) {
  config(kRounds);
  ASSERT_TRUE(enter());
  backend_.post("/api/dragontest/start", json::object());
  ASSERT_TRUE(frames_until([&] { return betting_open(); }));
  engine::LogCapture log;
  backend_.restart(1500ms);
  ASSERT_TRUE(frames_until([&] { return !client_->is_link_up(); }));
  pick(100);
  tap("Tiger");
  frames(12);  // the chip comes 0.1 s after the tap
  EXPECT_TRUE(log.contains("the link is down; the chip is not placed"));
  EXPECT_EQ(text("TigerBet"), "0");
  EXPECT_EQ(text("Balance"), "5000.00");
  EXPECT_TRUE(ui()->stakes.Stakes().empty());
  ASSERT_TRUE(frames_until([&] { return client_->is_link_up(); }, 8s));
  // Betting opens again only after the join on the new link.
  ASSERT_TRUE(frames_until([&] { return log.contains("currunt data"); }));
  ASSERT_TRUE(frames_until([&] { return betting_open(); }, 10s)) << state().dump();
  tap("Tiger");
  ASSERT_TRUE(frames_until([&] { return !state()["chips"].empty() && !ui()->stakes.Sending(); })) << state().dump();
  EXPECT_EQ(text("TigerBet"), "100");
  EXPECT_EQ(shown(), account());
}

}  // namespace
