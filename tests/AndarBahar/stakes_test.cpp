// A stake's life at the table against the test server: a take after the 10-s mark, a bet
// message that gets no answer, a return whose confirmed bets exceed the balance left, and
// the two logouts of the table. The shown balance must end where the server's is.
#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "tests/AndarBahar/table_fixture.h"

namespace andar_test {
namespace {

class StakesTest : public TableTest {
 protected:
  // 100 on A, accepted, and a result that pays it: a win waits to be taken.
  void win_waits() {
    start_round();
    bet_accepted();
    control("fix", {{"win_andhar_bahar", 0}, {"Andar_Card_List", {5, 0}}, {"Bahar_Card_List", {6}}, {"winNo", 13}});
    control("timeup");
    control("result");
    ASSERT_TRUE(run_until([&] { return text("WinAmountText") != "0" && !results()->spinnow(); },
                          std::chrono::seconds(15)));
  }
  std::string shown() { return text("BalanceText"); }
  std::string server() { return engine::format_number(static_cast<float>(server_balance())); }
};

// A take after the round's 10-s mark must not open the board again: a chip placed then
// would never be sent, and nothing would give it back.
TEST_F(StakesTest, TakeAfterTheTenSecondMarkKeepsTheBoardClosed) {
  open_table(40);
  win_waits();
  start_round();
  run_countdown_to(8);  // the automatic send passed, held back by the win
  tap("TakeBtn");
  ASSERT_TRUE(run_until([&] { return text("WinAmountText") == "0"; }));
  frames(10);
  tap("Left_100");
  tap("Spot_K");
  EXPECT_EQ(text("Text_K_bet"), "");
  ASSERT_TRUE(run_until([&] { return shown() == server(); })) << shown() << " vs " << server();
  // Nothing was sent after the take, and the next round opens the board as usual.
  const int sends = sent_count("OnBetsPlaced");
  control("timeup");
  control("result");
  start_round();
  tap("Spot_Q");
  EXPECT_EQ(text("Text_Q_bet"), "100");
  EXPECT_EQ(sent_count("OnBetsPlaced"), sends);
}

// The automatic send at 0:10 gets no answer: its stakes come back when the time-out ends,
// even after the ring cleared the round, and the next round's chips stay where they are.
TEST_F(StakesTest, UnansweredAutomaticSendGivesBackWithoutWipingTheNextRound) {
  Shared::AppSettings::Get().http_timeout = std::chrono::milliseconds(12000);
  open_table(40);
  start_round();
  tap("Left_100");
  tap("Spot_A");
  control("refuse", {{"replies", {{{"silent", true}}}}});
  run_countdown_to(9);
  ASSERT_TRUE(server_got("OnBetsPlaced"));
  EXPECT_EQ(shown(), "4900");
  control("fix", {{"win_andhar_bahar", 1}, {"Andar_Card_List", {1}}, {"Bahar_Card_List", {14}}, {"winNo", 27}});
  control("timeup");
  control("result");
  ASSERT_TRUE(run_until([&] { return results()->dealt().size() == 1 && !results()->dealing(); }));
  start_round();
  tap("Spot_K");
  EXPECT_EQ(text("Text_K_bet"), "100");
  // The time-out: the unanswered 100 back, the new round's 100 still placed.
  ASSERT_TRUE(run_until([&] { return log_.contains("no reply"); }, std::chrono::seconds(20)));
  frames(5);
  EXPECT_EQ(text("Text_K_bet"), "100");
  EXPECT_EQ(server_balance(), 5000);
  ASSERT_TRUE(run_until([&] { return shown() == "4900"; })) << shown();
}

// Back in the same round with confirmed bets larger than the balance left: they are the
// server's already and come back as confirmed, nothing debited again.
TEST_F(StakesTest, SameRoundReturnRestoresBetsLargerThanTheBalanceLeft) {
  open_table(40, 7);
  tap("Right_1000");
  for (int i = 0; i < 3; ++i) tap("Spot_A");
  tap("BetOkBtn");
  ASSERT_TRUE(run_until([&] { return text("WinText") == "Bet Placed Successfully"; }));
  EXPECT_EQ(shown(), "2000");
  tap("BackBtn");
  ASSERT_TRUE(run_until([&] { return scene() == "MainScene"; }));
  open_table(40, 7);
  EXPECT_EQ(text("Text_A_bet"), "3000");
  EXPECT_NE(text("WinText"), "Insufficent balance");
  EXPECT_EQ(shown(), "2000");
  EXPECT_EQ(server_balance(), 2000);
}

// The throw-out and the idle logout leave through the one logout path: the stored login
// and the user it named go together.
TEST_F(StakesTest, LogoutsForgetTheUser) {
  const struct {
    const char* what;
    std::function<void()> logout;
  } cases[] = {
      {"thrown out", [this] { timer()->throwout(); }},
      {"idle for two rounds",
       [this] {
         ui()->lastActiveRound = 1;
         ui()->CheckRoundInactivity();
         ui()->CheckRoundInactivity();
       }},
  };
  for (const auto& c : cases) {
    if (&c != &cases[0]) fresh();
    open_table(40);
    UserDetail::Name = "Player One";
    UserDetail::UserId = 42;
    c.logout();
    ASSERT_TRUE(run_until([&] { return scene() == "Login"; })) << c.what;
    EXPECT_EQ(prefs().get_string("email"), "") << c.what;
    EXPECT_EQ(UserDetail::Name, "") << c.what;
    EXPECT_EQ(UserDetail::UserId, 0) << c.what;
  }
}

// Leaving with a chip placed and never sent: it goes back before "points" is kept, so the
// next table does not start short of it.
TEST_F(StakesTest, LeavingGivesBackWhatWasNeverSent) {
  const struct {
    const char* what;
    bool pause;
  } cases[] = {{"pause and resume", true}, {"back and return", false}};
  for (const auto& c : cases) {
    if (&c != &cases[0]) fresh();
    open_table(40);
    start_round();
    tap("Right_500");
    tap("Spot_Diamond");
    EXPECT_EQ(shown(), "4500") << c.what;
    if (c.pause) {
      type("pause");
      frame();
      type("resume");
      ASSERT_TRUE(server_got("RegisterPlayer", 2)) << c.what;
      ASSERT_TRUE(run_until([&] { return room() && room()->on_current && !results()->started; })) << c.what;
    } else {
      tap("BackBtn");
      ASSERT_TRUE(run_until([&] { return scene() == "MainScene"; })) << c.what;
      open_table(40);
    }
    EXPECT_EQ(text("Text_Diamond_bet"), "") << c.what;
    EXPECT_EQ(shown(), "5000") << c.what;
    EXPECT_EQ(server_balance(), 5000) << c.what;
  }
}

// Left while the bet message waits for its reply: the next table cannot know whether the
// server took it, so it starts from the server's balance.
TEST_F(StakesTest, LeftWithABetUnanswered) {
  open_table(40);
  start_round();
  control("refuse", {{"replies", {{{"silent", true}}}}});
  tap("Left_100");
  tap("Spot_A");
  tap("BetOkBtn");
  ASSERT_TRUE(server_got("OnBetsPlaced"));
  tap("BackBtn");
  ASSERT_TRUE(run_until([&] { return scene() == "MainScene"; }));
  open_table(40);
  // Well before the table's own 10-s send could bring a figure of the server's.
  for (int i = 0; i < 300 && shown() != "5000"; ++i) {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GT(std::atoi(text("CountdownText").c_str() + 2), 20);
  EXPECT_EQ(shown(), "5000");
  EXPECT_EQ(server_balance(), 5000);
}

// A server that books the win into the balance at the result: whether a figure reported
// before the take holds the win or not, the take ends on the server's balance.
TEST_F(StakesTest, WinBookedAtTheResult) {
  const struct {
    const char* what;
    bool bet_before_take;  // a bet reply between the result and the take reports the booked win
  } cases[] = {{"taken at once", false}, {"a bet reply in between", true}};
  for (const auto& c : cases) {
    if (&c != &cases[0]) fresh();
    // The held win reply must outlast the deal, not the request time-out.
    Shared::AppSettings::Get().http_timeout = std::chrono::milliseconds(20000);
    open_table(40);
    control("config", {{"bookAtResult", true}, {"holdWin", c.bet_before_take}});
    start_round();
    bet_accepted();
    control("fix", {{"win_andhar_bahar", 0}, {"Andar_Card_List", {5, 0}}, {"Bahar_Card_List", {6}}, {"winNo", 13}});
    control("timeup");
    control("result");
    if (c.bet_before_take) {
      // The win is announced only later: the round ends as one without a win meanwhile.
      ASSERT_TRUE(run_until([&] { return results()->dealt().size() == 3 && !results()->dealing(); })) << c.what;
      start_round();
      bet_accepted();
      control("release");
    }
    ASSERT_TRUE(run_until([&] { return !results()->spinnow(); }, std::chrono::seconds(15))) << c.what;
    tap("TakeBtn");
    ASSERT_TRUE(run_until([&] { return results()->spinnow() && state()["deletes"].size() == 1; })) << c.what;
    ASSERT_TRUE(run_until([&] { return shown() == server(); })) << c.what << ": " << shown() << " vs " << server();
  }
}

// A server that refuses bets between rounds: its time-up came before the table's 0:10
// send, so the 400 gives the stake back and the table ends on the server's balance.
TEST_F(StakesTest, RefusedBetweenRounds) {
  open_table(40);
  control("config", {{"refuseBetween", true}});
  start_round();
  tap("Right_500");
  tap("Spot_Bahar");
  EXPECT_EQ(shown(), "4500");
  control("timeup");
  run_countdown_to(9);
  ASSERT_TRUE(run_until([&] { return state()["replies"].size() == 1; }));
  EXPECT_EQ(state()["replies"][0]["status"], 400);
  ASSERT_TRUE(run_until([&] { return shown() == "5000"; })) << shown();
  EXPECT_EQ(text("Text_Bahar_bet"), "");
  EXPECT_EQ(server_balance(), 5000);
  tap("Spot_Andar");  // the round is over for bets
  EXPECT_EQ(text("Text_Andar_bet"), "");
}

// A server that holds the reply past the table's time-out and still takes the bet: the
// table gives the stake back, asks for the balance, and the late reply changes nothing.
TEST_F(StakesTest, ReplyHeldPastTheTimeOut) {
  open_table(40);
  control("config", {{"holdBets", true}});
  start_round();
  tap("Left_100");
  tap("Spot_A");
  tap("BetOkBtn");
  ASSERT_TRUE(server_got("OnBetsPlaced"));
  EXPECT_EQ(server_balance(), 4900);
  ASSERT_TRUE(run_until([&] { return log_.contains("no reply within the request time-out"); }));
  ASSERT_TRUE(run_until([&] { return shown() == "4900"; })) << shown();
  control("releasebets");
  frames(30);
  EXPECT_EQ(shown(), "4900");
  EXPECT_EQ(server_balance(), 4900);
}

// Every record the table sends keeps its declared field order on the wire.
TEST_F(StakesTest, BetMessageKeysInDeclaredOrder) {
  open_table(40);
  start_round();
  bet_accepted();
  const auto keys = state()["bets"][0]["keys"];
  const std::vector<std::string> expected = {
      "playerId",          "Card_A_amount",      "Card_2_amount",      "Card_3_amount",     "Card_4_amount",
      "Card_5_amount",     "Card_6_amount",      "Card_7_amount",      "Card_8_amount",     "Card_9_amount",
      "Card_10_amount",    "Card_J_amount",      "Card_Q_amount",      "Card_K_amount",     "Card_Heart_amount",
      "Card_Diamond_amount", "Card_Spade_amount", "Card_Club_amount",  "Card_Red_amount",   "Card_Black_amount",
      "Card_A_6_amount",   "Card_seven_amount",  "Card_8_K_amount",    "Card_Andhar_amount", "Card_Bahar_amount"};
  EXPECT_EQ(keys.get<std::vector<std::string>>(), expected);
  EXPECT_EQ(state()["joins"][0].get<std::vector<std::string>>(),
            (std::vector<std::string>{"playerId", "profilePic", "balance", "gameId"}));
}

}  // namespace
}  // namespace andar_test
