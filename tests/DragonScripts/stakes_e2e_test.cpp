// The player's stakes and the shown balance against servers that book a win at the result
// and tell it later, stop taking chips before they say so, hold or never send their
// answers: whatever the server does, the table ends up showing the account's balance.
#include "DragonScripts/Gameplay/Chips.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "tests/DragonScripts/live_table_fixture.h"

namespace {

using namespace std::chrono_literals;
using Stakes = LiveTable;

int balance_requests(const test_support::Backend& b) {
  return static_cast<int>(b.get("/api/lobbytest/state").json()["balances"].size());
}

// The server books the win when it deals the result; the player leaves and comes back
// before "OnPlayerWin": the join's balance holds the win already, so the notice must not
// add it again, and the next chips must be ones the account can pay.
TEST_F(Stakes, AJoinBetweenTheResultAndItsWinNoticeCountsTheWinOnce) {
  config({{"bookAtResult", true}, {"playerWinMs", 1500}});
  backend_.post("/api/dragontest/next", {{"winningSpot", 2}});
  ASSERT_TRUE(enter());
  backend_.post("/api/dragontest/start", json::object());
  ASSERT_TRUE(frames_until([&] { return betting_open(); }));
  pick(1000);
  tap("Tiger");
  tap("Tiger");
  // 3000 left, 4000 back on Tiger, booked with the result.
  ASSERT_TRUE(frames_until([&] { return account() == 7000; })) << state().dump();
  leave();
  ASSERT_TRUE(enter());
  EXPECT_EQ(text("Balance"), "7000.00");
  ASSERT_TRUE(frames_until([&] { return !state()["wins"].empty(); }));
  // The notice is heard: the balance is asked of the server, or (the fault) it moves.
  EXPECT_TRUE(frames_until([&] { return balance_requests(backend_) >= 1 || text("Balance") != "7000.00"; }));
  settle();
  EXPECT_EQ(text("Balance"), "7000.00");

  // The next round: a second 5000 is more than the account holds and is not taken.
  ASSERT_TRUE(frames_until([&] { return betting_open(); }, 8s));
  pick(5000);
  tap("Dragon");
  tap("Dragon");
  ASSERT_TRUE(frames_until([&] { return account() == 2000; })) << state().dump();
  settle();
  EXPECT_EQ(text("Balance"), "2000.00");
  EXPECT_EQ(text("DragonBet"), "5000");
  EXPECT_TRUE(state()["rejected"].empty()) << state()["rejected"].dump();
}

// Staying at the table, a win is counted once whether the server books it at the result
// or when it tells it: each notice asks the server once for the figure that holds it.
TEST_F(Stakes, AWinIsCountedOnceWhicheverWayTheServerBooksIt) {
  ASSERT_TRUE(enter());
  backend_.post("/api/dragontest/start", json::object());
  std::size_t wins = 0;
  for (bool at_result : {false, true}) {
    SCOPED_TRACE(at_result ? "booked at the result" : "booked with the notice");
    config({{"bookAtResult", at_result}, {"playerWinMs", 400}, {"bettingMs", 800}, {"revealMs", 900}, {"waitMs", 200}});
    backend_.post("/api/dragontest/next", {{"winningSpot", 2}});
    ASSERT_TRUE(frames_until([&] { return betting_open(); }, 8s));
    pick(100);
    tap("Tiger");
    ASSERT_TRUE(frames_until([&] { return state()["wins"].size() == wins + 1; }, 8s));
    ++wins;
    settle();
    EXPECT_EQ(shown(), account());
    EXPECT_EQ(balance_requests(backend_), static_cast<int>(wins));
  }
  EXPECT_EQ(account(), 5200);
}

// The server stops taking chips before it announces the time-up: its refusal gives the
// chip back, off the table and off the own stake.
TEST_F(Stakes, AChipTheServerRefusesBetweenRoundsIsGivenBack) {
  config({{"closeEarlyMs", 1200}});
  ASSERT_TRUE(enter());
  backend_.post("/api/dragontest/start", json::object());
  ASSERT_TRUE(frames_until([&] { return state()["phase"] == "closing"; }));
  ASSERT_TRUE(betting_open());
  pick(500);
  tap("Dragon");
  ASSERT_TRUE(frames_until([&] { return state()["rejected"].size() == 1; }));
  ASSERT_TRUE(frames_until([&] { return text("Balance") == "5000.00"; })) << text("Balance");
  EXPECT_EQ(text("DragonBet"), "0");
  EXPECT_EQ(account(), 5000);
  EXPECT_EQ(ui()->stakes.Stakes().size(), 0u);
}

// An answer held past the table's wait but within betting: the chip the server booked is
// on the table again, and the balance is the account's.
TEST_F(Stakes, AChipTakenAfterItsWaitIsOnTheTableAgain) {
  config({{"holdReplyMs", 1200}, {"bettingMs", 4000}});
  ASSERT_TRUE(enter());
  backend_.post("/api/dragontest/start", json::object());
  ASSERT_TRUE(frames_until([&] { return betting_open(); }));
  pick(100);
  tap("Tiger");
  ASSERT_TRUE(frames_until([&] { return state()["replies"].size() == 1; }));
  settle();
  ASSERT_TRUE(betting_open());
  EXPECT_EQ(text("TigerBet"), "100");
  EXPECT_EQ(account(), 4900);
  EXPECT_EQ(text("Balance"), "4900.00");
  EXPECT_FALSE(ui()->stakes.Sending());
}

// No answer within the table's wait: the chip is given back and the balance asked of the
// server, which took the chip; an answer that comes after all is not trusted either.
class Unanswered : public LiveTable {
 protected:
  void play(const json& server, int asks) {
    config(server);
    backend_.post("/api/dragontest/next", {{"winningSpot", 0}});
    engine::LogCapture log;
    ASSERT_TRUE(enter());
    backend_.post("/api/dragontest/start", json::object());
    ASSERT_TRUE(frames_until([&] { return betting_open(); }));
    pick(100);
    tap("Tiger");
    ASSERT_TRUE(frames_until([&] { return log.contains("no answer in time"); }));
    EXPECT_EQ(text("TigerBet"), "0");
    ASSERT_TRUE(frames_until([&] { return balance_requests(backend_) >= asks; }, 8s));
    settle();
    EXPECT_EQ(balance_requests(backend_), asks);
    EXPECT_EQ(account(), 4900);
    EXPECT_EQ(text("Balance"), "4900.00");
    EXPECT_FALSE(ui()->stakes.Sending());
  }
};

// Held well past the wait even when frames run slowly (the wait is on the driven clock).
TEST_F(Unanswered, AnAnswerHeldPastTheWait) { play({{"holdReplyMs", 4000}}, 2); }
TEST_F(Unanswered, NoAnswerAtAll) { play({{"replies", false}}, 1); }

}  // namespace

namespace {

// Every record the table sends goes out with its fields in their declared order, as the
// raw frames the server read show them.
TEST_F(Stakes, EveryRecordTheTableSendsKeepsItsFieldOrder) {
  ASSERT_TRUE(enter());
  backend_.post("/api/dragontest/start", json::object());
  ASSERT_TRUE(frames_until([&] { return betting_open(); }));
  pick(100);
  tap("Tiger");
  console_->run("tap HistoryBtn");
  ASSERT_TRUE(server_got("OnChipMove"));
  ASSERT_TRUE(server_got("OnHistoryRecord"));
  leave();
  ASSERT_TRUE(server_got("onleaveRoom"));
  const struct {
    const char* event;
    std::vector<std::string> keys;  // in the order they must appear
  } records[] = {
      {"RegisterPlayer", {"\"playerId\"", "\"profilePic\"", "\"balance\"", "\"gameId\""}},
      {"OnChipMove", {"\"playerId\"", "\"chip\"", "\"spot\"", "\"position\"", "\"x\"", "\"y\"", "\"z\""}},
      {"OnHistoryRecord", {}},
      {"onleaveRoom", {}},
  };
  const json frames = backend_.sent(sid())["frames"];
  for (const auto& r : records) {
    SCOPED_TRACE(r.event);
    const std::string head = std::string("42[\"") + r.event + "\"";
    std::string frame;
    for (const auto& f : frames)
      if (f.is_string() && f.get<std::string>().starts_with(head)) frame = f.get<std::string>();
    ASSERT_FALSE(frame.empty()) << frames.dump();
    if (r.keys.empty()) {
      EXPECT_EQ(frame, head + "]");
      continue;
    }
    std::size_t at = 0;
    for (const auto& k : r.keys) {
      const std::size_t found = frame.find(k, at);
      ASSERT_NE(found, std::string::npos) << k << " in order in " << frame;
      at = found + k.size();
    }
  }
}

}  // namespace
