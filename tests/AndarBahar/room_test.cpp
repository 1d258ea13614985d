// The table against the test server: refused bets, the bots' throws, "OnWinAmount", a win
// reply that comes late, leaving, pause and resume, and the bet memory across visits.
#include "AndarBahar/AndarBahar_Server/AndarBahar_ServerStuff.h"
#include "Shared/savebinary.h"
#include "tests/AndarBahar/table_fixture.h"

namespace andar_test {
namespace {


TEST_F(TableTest, RefusedBetsGiveTheBoardBack) {
  const struct {
    const char* what;
    nlohmann::json reply;
    std::string message;
  } cases[] = {
      {"a failure", {{"status", 500}, {"message", "Server busy"}}, "Server busy"},
      {"refused with the balance", {{"status", 400}, {"message", "Insufficient Balance"}}, "Insufficient Balance"},
      {"no reply at all", {{"silent", true}}, "PLEASE BET TO START GAME, MINIMUM BET = 10"},
  };
  for (const auto& c : cases) {
    if (&c != &cases[0]) fresh();
    open_table(40);
    control("refuse", {{"replies", {c.reply}}});
    bet_and_confirm();
    ASSERT_TRUE(server_got("OnBetsPlaced")) << c.what;
    if (c.reply.contains("silent")) {
      EXPECT_EQ(text("BalanceText"), "4900") << c.what;
    }
    // The silent case waits out the 3-s request time-out.
    ASSERT_TRUE(run_until([&] { return !ui()->isBetConfirmed(); })) << c.what;
    EXPECT_EQ(text("BalanceText"), "5000") << c.what;
    EXPECT_EQ(text("Text_A_bet"), "") << c.what;
    EXPECT_EQ(text("WinText"), c.message) << c.what;
    EXPECT_TRUE(ui()->betOkBtn->usable()) << c.what;
    type("tap Spot_K");  // the board is open again
    frame();
    EXPECT_EQ(text("Text_K_bet"), "100") << c.what;
    EXPECT_FALSE(Andarwithin::confirmed) << c.what;
  }
}

TEST_F(TableTest, BotsThrowTheirRecordedRows) {
  open_table(40);
  const nlohmann::json rows = {{"botsBets", {{{"botIndex", 0}, {"dataIndex", 4}}, {{"botIndex", 1}, {"dataIndex", 0}},
                                             {{"botIndex", 2}, {"dataIndex", 7}}, {{"botIndex", 3}, {"dataIndex", 999}}}}};
  control("bots", rows);  // the joined round is partial: ignored
  run_for(2);
  EXPECT_EQ(chips()->ChipCount(), 0u);
  start_round();
  control("bots", rows);
  ASSERT_TRUE(run_until([&] { return chips()->ChipCount() == 3; }));
  run_for(2);
  EXPECT_EQ(chips()->ChipCount(), 3u);  // the row past the list throws nothing
  EXPECT_EQ(text("BalanceText"), "5000");
}

TEST_F(TableTest, OnWinAmountShowsTheServersBalance) {
  open_table(40);
  ASSERT_EQ(backend_.post("/api/lobbytest/balance", {{"email", kDemo}, {"balance", 4321}}).status, 200);
  control("winamount");
  ASSERT_TRUE(run_until([&] { return text("BalanceText") == "4321"; }));
  EXPECT_EQ(text("WinAmountText"), "0");
  EXPECT_TRUE(results()->spinnow());
}

// The win reply lands after the ring has written an empty win: the win still shows and
// can be taken, and betting is not refused meanwhile without a win on show.
TEST_F(TableTest, LateWinReplyStillShowsAndTakes) {
  // Request times run on the driven clock: long enough here for the deal and the ring.
  Shared::AppSettings::Get().http_timeout = std::chrono::milliseconds(20000);
  open_table(40);
  control("config", {{"holdWin", true}});
  tap("Left_100");
  tap("Spot_Bahar");
  tap("BetOkBtn");
  ASSERT_TRUE(run_until([&] { return text("WinText") == "Bet Placed Successfully"; }));
  control("fix", {{"win_andhar_bahar", 1}, {"Andar_Card_List", {0}}, {"Bahar_Card_List", {13}}, {"winNo", 26}});
  control("timeup");
  control("result");
  ASSERT_TRUE(run_until([&] { return results()->dealt().size() == 1 && !results()->dealing(); }));
  EXPECT_EQ(text("WinAmountText"), "0");
  EXPECT_EQ(text("Text_Bahar_bet"), "");  // the round was cleared as one without a win
  start_round();
  tap("Spot_Andar");  // no win on show: the next round's taps are not refused for one
  EXPECT_EQ(text("Text_Andar_bet"), "100");
  EXPECT_EQ(text("BalanceText"), "4800");
  control("release");
  ASSERT_TRUE(run_until([&] { return text("WinAmountText") == "200"; }));
  tap("TakeBtn");
  ASSERT_TRUE(run_until([&] { return text("WinAmountText") == "0"; }));
  // The win; this round's stake stays on the board for its send.
  EXPECT_EQ(text("BalanceText"), "5000");
  EXPECT_EQ(text("Text_Andar_bet"), "100");
  ASSERT_TRUE(run_until([&] { return state()["deletes"].size() == 1; }));
  EXPECT_EQ(server_balance(), 5100);
}

TEST_F(TableTest, BackLeavesThroughTheEcho) {
  open_table(40);
  bet_accepted();
  tap("BackBtn");
  ASSERT_TRUE(server_got("onleaveRoom"));
  ASSERT_TRUE(run_until([&] { return scene() == "MainScene"; }));
  EXPECT_EQ(prefs().get_string("andarpaused"), "false");
  // The first send of the run already wrote the file under this account.
  auto saved = savebinary::LoadPlayerAndar();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->devicedetails, kDemoId);
  EXPECT_EQ(saved->A_binary, 100);
}

// The side menu's lobby button leaves at once, without "onleaveRoom": the room's handlers
// go with the scene, so a later room event reaches nothing of the old table.
TEST_F(TableTest, SideMenuLobbyLeavesNoHandlerBehind) {
  open_table(40);
  EXPECT_EQ(socket_->handler_count("OnWinNo"), 1u);
  tap("MenuBtn");
  tap("SideLobbyBtn");
  ASSERT_TRUE(run_until([&] { return scene() == "MainScene"; }));
  for (const char* event : {"OnWinNo", "OnCurrentTimer", "OnBetsPlaced", "OnTimerStart", "onleaveRoom", "disconnected"})
    EXPECT_EQ(socket_->handler_count(event), 0u) << event;
  control("result");
  frames(10);
  EXPECT_EQ(scene(), "MainScene");
  EXPECT_EQ(sent_count("onleaveRoom"), 0);
}

// Paused with a confirmed bet: back in the same round the bet is shown as confirmed, in a
// later one the player is thrown out.
TEST_F(TableTest, PauseAndResume) {
  const struct {
    bool later_round;
  } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    if (&c != &cases[0]) fresh();
    open_table(40, 7);
    bet_accepted();
    type("pause");
    frame();
    EXPECT_EQ(prefs().get_string("andarpaused"), "true");
    EXPECT_EQ(prefs().get_int("andarrounds"), 7);
    if (c.later_round) control("config", {{"round", 8}});
    type("resume");
    ASSERT_TRUE(server_got("onleaveRoom"));
    if (c.later_round) {
      ASSERT_TRUE(run_until([&] { return scene() == "Login"; }));
      EXPECT_EQ(prefs().get_string("email"), "");
      EXPECT_EQ(prefs().get_int("athrownout"), 1);
      continue;
    }
    ASSERT_TRUE(server_got("RegisterPlayer", 2));  // the reloaded table joined again
    ASSERT_TRUE(run_until([&] { return room() && room()->on_current; }));
    ASSERT_TRUE(run_until([&] { return ui()->isBetConfirmed(); }));
    EXPECT_EQ(text("Text_A_bet"), "100");
    EXPECT_EQ(text("BalanceText"), "4900");
    EXPECT_EQ(prefs().get_string("andarpaused"), "false");
    tap("Spot_K");
    EXPECT_EQ(text("Text_K_bet"), "");  // taps refused until the next round
    EXPECT_EQ(prefs().get_int("areload"), 0);
  }
}

// What the table brings back after a visit to the lobby: only this account's bets of the
// round it rejoins; a new login starts with nothing.
TEST_F(TableTest, BetMemoryAcrossVisits) {
  const struct {
    const char* what;
    bool relogin;
    int round;
    bool restored;
  } cases[] = {
      {"same login, same round", false, 7, true},
      {"same login, a later round", false, 8, false},
      {"a new login, same round", true, 7, false},
  };
  for (const auto& c : cases) {
    if (&c != &cases[0]) fresh();
    open_table(40, 7);
    bet_accepted();
    tap("BackBtn");
    ASSERT_TRUE(run_until([&] { return scene() == "MainScene"; })) << c.what;
    if (c.relogin) login_prefs(4900);
    else prefs().set_float("points", 4900);
    open_table(40, c.round);
    EXPECT_EQ(text("Text_A_bet"), c.restored ? "100" : "") << c.what;
    EXPECT_EQ(ui()->isBetConfirmed(), c.restored) << c.what;
    EXPECT_EQ(text("BalanceText"), "4900") << c.what;
  }
}

}  // namespace
}  // namespace andar_test
