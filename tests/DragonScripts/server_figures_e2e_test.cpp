// The server's figures as the table takes them from the room's real replies (the join, a
// chip's answer, the win notice, the balance asked): refused when they are no points
// figure, shown exactly when they are, and never added to on the table's own when another
// client of the same account plays too.
#include "DragonScripts/UI/UiHandler.h"

#include <gtest/gtest.h>

#include "Shared/Points.h"
#include "engine/log.h"
#include "tests/DragonScripts/live_table_fixture.h"

namespace {

using namespace std::chrono_literals;

class ServerFigures : public LiveTable {
 protected:
  void SetUp() override {
    LiveTable::SetUp();
    config({{"bettingMs", 700}, {"resultMs", 50}, {"playerWinMs", 150}, {"revealMs", 300}, {"waitMs", 150},
            {"bots", false}, {"others", false}});
  }

  int own_chips() const {
    int n = 0;
    const json s = state();
    for (const auto& c : s["chips"]) n += c["playerId"] == "1";
    return n;
  }
  std::size_t wins() const { return state()["wins"].size(); }
  void set_text(const std::string& name, const std::string& to) {
    engine::world().for_each_object([&](engine::GameObject* o) {
      if (o->name() == name)
        if (auto* t = o->GetComponent<engine::Text>()) t->set_text(to);
    });
  }
  static int count(const engine::LogCapture& log, std::string_view fragment) {
    int n = 0;
    for (const auto& l : log.lines()) n += l.find(fragment) != std::string::npos;
    return n;
  }
  static std::string all(const engine::LogCapture& log) {
    std::string out;
    for (const auto& l : log.lines()) out += l + "\n";
    return out;
  }

  // A new link: the table joins again and watches until the next round opens.
  void new_link() {
    const std::string old = sid();
    backend_.drop(old);
    ASSERT_TRUE(frames_until([&] { return client_->is_link_up() && !sid().empty() && sid() != old; }));
    ASSERT_TRUE(server_got("RegisterPlayer"));
  }
  // 100 on Tiger in the next round, which Tiger wins; back once its win is told and asked.
  void bet_and_win() {
    backend_.post("/api/dragontest/next", {{"winningSpot", 2}});
    ASSERT_TRUE(frames_until([&] { return betting_open(); }, 8s));
    const int before = own_chips();
    const std::size_t told = wins();
    pick(100);
    tap("Tiger");
    ASSERT_TRUE(frames_until([&] { return own_chips() == before + 1 && !ui()->stakes.Sending(); }, 8s)) << state().dump();
    EXPECT_EQ(shown(), account());
    ASSERT_TRUE(frames_until([&] { return wins() == told + 1; }, 8s));
    settle();
  }
};

// Each value in place of the figure in the join, the chip's answer and the win notice at
// once: each is refused with a line, the labels stay, and the table shows the account's
// balance all along (the last good figure, less the chip, then the server's when asked).
TEST_F(ServerFigures, AFigureThatIsNoPointsIsRefusedAndTheLastGoodOneStays) {
  const struct {
    const char* what;
    json value;  // null: the field left out
  } cases[] = {{"-1", -1},
               {"\"-1\"", "-1"},
               {"-2147483648", -2147483648LL},
               {"\"9.223372e+18\"", "9.223372e+18"},
               {"2^63", 9223372036854775808ULL},
               {"\"2^64.00\"", "18446744073709551616.00"},
               {"1e308", 1e308},
               {"\"abc\"", "abc"},
               {"missing", nullptr}};
  ASSERT_TRUE(enter());
  backend_.post("/api/dragontest/start", json::object());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json forge = {{"in", {"join", "answer", "win"}}};
    if (!c.value.is_null()) forge["value"] = c.value;
    config({{"forge", forge}});
    engine::LogCapture log;
    new_link();
    ASSERT_TRUE(frames_until([&] { return log.contains("currunt data"); })) << all(log);
    settle();
    EXPECT_EQ(text("Balance"), Shared::PointsText(account()));
    set_text("PlayerWinText", "kept");
    bet_and_win();
    EXPECT_EQ(text("PlayerWinText"), "kept");
    EXPECT_EQ(shown(), account());
    EXPECT_EQ(text("Balance"), Shared::PointsText(account()));
    if (!c.value.is_null()) {
      EXPECT_GE(count(log, "refused"), 3) << all(log);
    }
  }
}

// Figures at the edges of what a 32-bit float or int holds, as the account's balance at a
// join and as its win: shown to the last digit.
TEST_F(ServerFigures, BalancesAndWinsAtTheEdgesShowExactly) {
  const struct {
    double figure;
    const char* balance;
    const char* win;
  } cases[] = {{100000, "100000.00", "+100000"},
               {5000000, "5000000.00", "+5000000"},
               {123456789, "123456789.00", "+123456789"},
               {2147483647, "2147483647.00", "+2147483647"}};
  ASSERT_TRUE(enter());
  backend_.post("/api/dragontest/start", json::object());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.balance);
    backend_.post("/api/lobbytest/balance", {{"email", kPlayer}, {"balance", c.figure}});
    config({{"forge", {{"in", {"win"}}, {"value", c.figure}}}});
    new_link();
    ASSERT_TRUE(frames_until([&] { return text("Balance") == c.balance; })) << text("Balance");
    bet_and_win();
    EXPECT_EQ(text("PlayerWinText"), c.win);
    EXPECT_EQ(text("Balance"), Shared::PointsText(account()));
  }
}

// Two clients of one account at the table, both staking: the win notice goes to both and
// is the account's whole win. The table shows the account's figure, not its own last
// figure plus that win.
TEST_F(ServerFigures, TwoClientsOfOneAccountEachShowTheAccountsBalance) {
  net::SocketSettings s;
  s.host = backend_.host();
  s.access_token = backend_.token();
  net::SocketClient twin(s);
  twin.connect();
  ASSERT_TRUE(frames_until([&] { return twin.is_link_up() && !twin.connection_id().empty(); }));
  twin.emit("RegisterPlayer", {{"playerId", kPlayer}, {"profilePic", ""}, {"balance", ""}, {"gameId", "2"}});
  ASSERT_TRUE(backend_.wait_sent(twin.connection_id(), "RegisterPlayer"));

  backend_.post("/api/dragontest/next", {{"winningSpot", 2}});
  ASSERT_TRUE(enter());
  backend_.post("/api/dragontest/start", json::object());
  ASSERT_TRUE(frames_until([&] { return betting_open(); }, 8s));
  pick(100);
  tap("Tiger");
  ASSERT_TRUE(frames_until([&] { return own_chips() == 1 && !ui()->stakes.Sending(); }));
  EXPECT_EQ(text("Balance"), "4900.00");
  // The other client's chip, after this table's last figure.
  twin.emit("OnChipMove", {{"playerId", "1"}, {"chip", 100}, {"spot", 2}, {"position", {{"x", 0}, {"y", 0}, {"z", 0}}}});
  ASSERT_TRUE(frames_until([&] { return own_chips() == 2; })) << state().dump();
  ASSERT_TRUE(frames_until([&] { return !state()["wins"].empty(); }, 8s));
  settle();
  EXPECT_EQ(state()["wins"][0]["winAmount"], 400);
  EXPECT_EQ(account(), 5200);
  EXPECT_EQ(shown(), 5200);
  EXPECT_EQ(text("Balance"), "5200.00");
  twin.close();
}

}  // namespace
