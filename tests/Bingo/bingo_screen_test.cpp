#include "Bingo/Gameplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "Bingo/BingoAPIHandler.h"
#include "Common/ButtonBlinker.h"
#include "Shared/AppSettings.h"
#include "Shared/Points.h"
#include "scenes/lobby_scenes.h"
#include "tests/support/http_game_fixture.h"

namespace {

using game_test::kPlayer;

constexpr const char* kBet = "/user/bingoBetsPlaced";
constexpr const char* kDouble = "/user/bingoDoubleUp";
constexpr const char* kTake = "/user/bingoTakeAmount";

class BingoTest : public game_test::HttpGameTest {
 protected:
  void SetUp() override {
    HttpGameTest::SetUp();
    load("Bingo");
    game_ = Gameplay::instance.get();
    ASSERT_NE(game_, nullptr);
  }
  void stake(int ticket, int taps = 1) {
    for (int i = 0; i < taps; ++i) tap("Stake" + std::to_string(ticket + 1));
  }
  // Start, then frames until the draw has been shown (or the request ended otherwise).
  void play(std::size_t bets_before) {
    tap("Start");
    ASSERT_TRUE(run_until([&] { return requests(kBet) > bets_before && !game_->Busy(); }))
        << ::testing::PrintToString(log_.lines());
  }
  void fix_draw(const std::vector<int>& draw) { control("fix", {{"bingo", {draw}}}); }
  // Ticket 0's top row (cells 0 to 2) and two numbers that make no line with them there.
  std::vector<int> winning_draw() {
    return {scenes::bingo_ticket_number(0, 0), scenes::bingo_ticket_number(0, 1), scenes::bingo_ticket_number(0, 2),
            scenes::bingo_ticket_number(0, 24), scenes::bingo_ticket_number(0, 15), 2};
  }
  void reload() {
    load("Bingo");
    game_ = Gameplay::instance.get();
  }
  bool blinks(const std::string& button) {
    auto* b = widget<ButtonBlinker>(button);
    return b && b->IsBlinking();
  }

  Gameplay* game_ = nullptr;
};

TEST_F(BingoTest, StakesAreTakenOnceAndOnlyNewOnesGoOut) {
  stake(0, 2);
  stake(3);
  EXPECT_EQ(text_of("Balance"), "4997.00");
  EXPECT_EQ(text_of("Bet1"), "2");
  play(0);
  EXPECT_EQ(last_request(kBet)["body"]["target_bet"], "[2,0,0,1,0,0]");
  EXPECT_EQ(last_request(kBet)["fields"], nlohmann::json({"email", "target_bet"}));
  EXPECT_EQ(last_request(kBet)["body"]["email"], kPlayer);
  if (text_of("Win") != "0") {  // a win is pending: take it so the next round may start
    tap("Take");
    ASSERT_TRUE(run_until([&] { return text_of("Win") == "0"; }));
  }
  const std::string balance = text_of("Balance");
  EXPECT_EQ(text_of("Bet1"), "0");
  // Nothing placed since: Start sends nothing and takes nothing.
  tap("Start");
  run_for(0.5);
  EXPECT_EQ(requests(kBet), 1u);
  EXPECT_EQ(text_of("Balance"), balance);
  stake(5);
  play(1);
  EXPECT_EQ(last_request(kBet)["body"]["target_bet"], "[0,0,0,0,0,1]");
}

TEST_F(BingoTest, ATapTheBalanceCannotCoverIsRefused) {
  prefs().set_float("points", 1.5f);
  reload();
  stake(2, 3);
  EXPECT_EQ(text_of("Balance"), "0.50");
  EXPECT_EQ(text_of("Bet3"), "1");
  EXPECT_EQ(game_->betholder[2], 1);
}

TEST_F(BingoTest, AWinningRoundDoubledAndTaken) {
  prefs().set_int("doublebingo", 4);
  reload();
  fix_draw(winning_draw());
  control("fix", {{"bingoDouble", {10}}});  // a Jack: big wins
  stake(0, 2);
  play(0);
  // The draw shows in order, the top row of the first ticket is a line.
  EXPECT_EQ(text_of("Number1"), std::to_string(winning_draw()[0]));
  EXPECT_EQ(text_of("Number5"), std::to_string(winning_draw()[4]));
  const std::string ticket = line_of("Ticket1");
  EXPECT_EQ(ticket.substr(0, ticket.find(" / ")), "[1] [8] [15] 22 4") << ticket;
  EXPECT_EQ(line_of("Numberssix"), "moon");
  EXPECT_EQ(text_of("Win"), "10");
  EXPECT_TRUE(blinks("Take") && blinks("Big") && blinks("Small"));
  EXPECT_FALSE(blinks("Start"));

  tap("Big");
  ASSERT_TRUE(run_until([&] { return requests(kDouble) == 1 && !game_->Busy(); }));
  EXPECT_EQ(last_request(kDouble)["fields"], nlohmann::json({"email", "choice"}));
  EXPECT_EQ(last_request(kDouble)["body"]["choice"], "big");
  EXPECT_EQ(text_of("Win"), "20");
  EXPECT_EQ(line_of("DoubleCard"), "J");
  EXPECT_EQ(text_of("DoubleUps"), "5");
  EXPECT_EQ(prefs().get_int("doublebingo"), 5);
  EXPECT_TRUE(blinks("Take"));

  tap("Take");
  ASSERT_TRUE(run_until([&] { return text_of("Win") == "0"; }));
  EXPECT_EQ(last_request(kTake)["fields"], nlohmann::json({"email"}));
  EXPECT_EQ(server_balance(), 5000 - 2 + 20);
  EXPECT_EQ(text_of("Balance"), "5018.00");
  EXPECT_EQ(line_of("DoubleCard"), "back");
  EXPECT_FALSE(blinks("Take") || blinks("Big") || blinks("Small"));
}

TEST_F(BingoTest, ALostDoubleUpEndsTheWin) {
  fix_draw(winning_draw());
  control("fix", {{"bingoDouble", {6}}});  // a Seven: both guesses lose
  stake(0);
  play(0);
  ASSERT_EQ(text_of("Win"), "5");
  tap("Small");
  ASSERT_TRUE(run_until([&] { return requests(kDouble) == 1 && !game_->Busy(); }));
  EXPECT_EQ(text_of("Win"), "0");
  EXPECT_EQ(line_of("DoubleCard"), "7");
  EXPECT_TRUE(blinks("Start"));
  EXPECT_FALSE(blinks("Take"));
  EXPECT_EQ(state()["bingo"][kPlayer], 0);
  // Nothing is left to double.
  tap("Big");
  run_for(0.3);
  EXPECT_EQ(requests(kDouble), 1u);
}

TEST_F(BingoTest, AFailedBetTakesNothingAndPlaysNothing) {
  canned(kBet, "<html><body>500 Internal Server Error</body></html>", 500);
  stake(1, 2);
  play(0);
  EXPECT_TRUE(toasted("something went wrong"));
  EXPECT_FALSE(find("Animationbox"));
  EXPECT_EQ(text_of("Number1"), "-");
  EXPECT_EQ(text_of("Balance"), "4998.00");
  EXPECT_EQ(text_of("Bet2"), "2");
  EXPECT_EQ(server_balance(), 5000);
  // The same stakes go out again.
  play(1);
  EXPECT_EQ(last_request(kBet)["body"]["target_bet"], "[0,2,0,0,0,0]");
  EXPECT_EQ(server_balance(), 4998);
  EXPECT_EQ(text_of("Balance"), "4998.00");
}

TEST_F(BingoTest, ABadReplyIsLoggedAndChangesNothing) {
  const struct {
    const char* what;
    nlohmann::json body;
  } cases[] = {
      {"five values", {{"status", 200}, {"data", {{"win_amount", 5}, {"bingo", {1, 2, 3, 4, 5}}}}}},
      {"a number below 1", {{"status", 200}, {"data", {{"win_amount", 5}, {"bingo", {0, 2, 3, 4, 5, 1}}}}}},
      {"a number above 25", {{"status", 200}, {"data", {{"win_amount", 5}, {"bingo", {1, 2, 3, 4, 26, 1}}}}}},
      {"no data", {{"status", 200}}},
      {"an error page with status 200", "<html><body>Service Unavailable</body></html>"},
      {"a refused bet", {{"status", 400}, {"message", "Insufficient balance"}}},
  };
  stake(0);
  std::size_t sent = 0;
  for (const auto& c : cases) {
    canned(kBet, c.body);
    play(sent++);
    EXPECT_FALSE(find("Animationbox")) << c.what;
    EXPECT_EQ(text_of("Number1"), "-") << c.what;
    EXPECT_EQ(text_of("Win"), "0") << c.what;
    EXPECT_EQ(text_of("Bet1"), "1") << c.what;
    EXPECT_TRUE(usable("Start")) << c.what;
  }
  EXPECT_TRUE(log_.contains("Bingo bet reply dropped"));
  EXPECT_TRUE(toasted("Insufficient balance"));
}

TEST_F(BingoTest, ADoubleUpReplyWithoutItsCardIsDropped) {
  fix_draw(winning_draw());
  stake(0);
  play(0);
  for (int n : {13, -1}) {
    canned(kDouble, {{"message", "ok"}, {"data", {{"double_up_number", n}, {"win_amount", 10}}}});
    const std::size_t before = requests(kDouble);
    tap("Big");
    ASSERT_TRUE(run_until([&] { return requests(kDouble) > before && !game_->Busy(); }));
    EXPECT_EQ(text_of("Win"), "5") << n;
    EXPECT_EQ(line_of("DoubleCard"), "back") << n;
    EXPECT_TRUE(blinks("Big")) << n;
  }
}

// Figures that are no points: each reply's refused figure leaves the last good one on the
// screen, with a line in the log, and the next good reply's figure is shown.
TEST_F(BingoTest, FiguresThatAreNoPointsLeaveTheLastGoodOnes) {
  const nlohmann::json hostile[] = {-1,
                                    "-1",
                                    -2147483648LL,
                                    "9.223372e+18",
                                    nlohmann::json(9223372036854775808ULL),
                                    "18446744073709551616.00",
                                    1e308,
                                    "abc",
                                    nullptr};  // null: the reply leaves the figure out
  // No line on any ticket's top row: the corners and middles of ticket 0's first and third rows.
  const std::vector<int> no_line = {scenes::bingo_ticket_number(0, 0), scenes::bingo_ticket_number(0, 2),
                                    scenes::bingo_ticket_number(0, 4), scenes::bingo_ticket_number(0, 10),
                                    scenes::bingo_ticket_number(0, 12), 1};
  std::size_t bets = 0;
  for (const auto& v : hostile) {
    SCOPED_TRACE(v.dump());
    const auto with = [&](nlohmann::json body, const char* key) {
      if (!v.is_null()) body[key] = v;
      return body;
    };
    log_.clear();
    stake(0);
    const std::string staked = text_of("Balance");
    canned(kBet, {{"status", 200}, {"data", with({{"bingo", no_line}}, "win_amount")}});
    canned(kBet, {{"status", 200}, {"data", with({{"bingo", no_line}, {"win_amount", 0}}, "point")}});
    play(bets++);
    EXPECT_EQ(text_of("Win"), "0");
    EXPECT_EQ(text_of("Number1"), std::to_string(no_line[0])) << "the round itself is played";
    stake(0);
    play(bets++);
    EXPECT_EQ(text_of("Balance"), Shared::PointsText(Shared::ReadPoints(std::string_view(staked), "test").value() - 1));
    EXPECT_TRUE(log_.contains(v.is_null() ? "without a win figure" : "refused"));

    // A real winning round, then a double-up whose figure is no win: the win as it stood stays.
    fix_draw(winning_draw());
    stake(0);
    play(bets++);
    ASSERT_EQ(text_of("Win"), "5");
    canned(kDouble, {{"message", "ok"}, {"data", with({{"double_up_number", 3}}, "win_amount")}});
    const std::size_t doubles = requests(kDouble);
    tap("Big");
    ASSERT_TRUE(run_until([&] { return requests(kDouble) > doubles && !game_->Busy(); }));
    EXPECT_EQ(text_of("Win"), "5");
    EXPECT_TRUE(blinks("Take"));

    // A take whose balance is no figure: the server's own balance is asked for and shown.
    canned(kTake, with(nlohmann::json::object(), "point"));
    const std::size_t takes = requests(kTake);
    tap("Take");
    ASSERT_TRUE(run_until([&] { return text_of("Win") == "0" && !game_->Busy(); }));
    ASSERT_TRUE(run_until([&] { return text_of("Balance") == Shared::PointsText(server_balance()); }))
        << text_of("Balance");
    tap("Take");  // the canned take booked nothing: this one books the win
    ASSERT_TRUE(run_until([&] { return requests(kTake) == takes + 2 && !game_->Busy(); }));
    EXPECT_EQ(text_of("Balance"), Shared::PointsText(server_balance()));
    EXPECT_EQ(Shared::StoredPoints(), server_balance());
  }
}

// Balances and wins at the edges of what a float or an int keeps are shown to the point.
TEST_F(BingoTest, FiguresAtTheEdgesShowExactly) {
  const struct {
    double figure;
    const char* balance;
    const char* win;
    const char* doubled;
  } cases[] = {{100000, "100000.00", "100000", "200000"},
               {5000000, "5000000.00", "5000000", "10000000"},
               {123456789, "123456789.00", "123456789", "246913578"},
               {2147483647, "2147483647.00", "2147483647", "4294967294"}};
  std::size_t bets = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.balance);
    stake(0);
    canned(kBet, {{"status", 200}, {"data", {{"win_amount", c.figure}, {"bingo", winning_draw()}, {"point", c.figure}}}});
    play(bets++);
    EXPECT_EQ(text_of("Balance"), c.balance);
    EXPECT_EQ(text_of("Win"), c.win);
    EXPECT_EQ(Shared::StoredPoints(), c.figure);
    canned(kDouble, {{"message", "ok"}, {"data", {{"double_up_number", 10}, {"win_amount", 2 * c.figure}}}});
    tap("Big");
    ASSERT_TRUE(run_until([&] { return !game_->Busy() && text_of("Win") == c.doubled; })) << text_of("Win");
    canned(kTake, {{"point", 3 * c.figure}});
    tap("Take");
    ASSERT_TRUE(run_until([&] { return text_of("Win") == "0" && !game_->Busy(); }));
    EXPECT_EQ(text_of("Balance"), Shared::PointsText(3 * c.figure));
    EXPECT_EQ(Shared::StoredPoints(), 3 * c.figure);
  }
}

// A restart of the server or a stall past the time-out, at each step of a round: the request
// it hits fails, and the next good reply shows the server's balance.
TEST_F(BingoTest, AfterAFaultTheNextGoodReplyShowsTheServersBalance) {
  using std::chrono::milliseconds;
  Shared::AppSettings::Get().http_timeout = milliseconds(250);
  constexpr milliseconds kFault(500);
  enum class Fault { Restart, Stall };
  enum class Step { Bet, DoubleUp, Take };
  const struct {
    const char* what;
    Fault fault;
    Step step;
  } cases[] = {
      {"restart at the bet", Fault::Restart, Step::Bet},
      {"stall at the bet", Fault::Stall, Step::Bet},
      {"restart at the double-up", Fault::Restart, Step::DoubleUp},
      {"stall at the double-up", Fault::Stall, Step::DoubleUp},
      {"restart at the take", Fault::Restart, Step::Take},
      {"stall at the take", Fault::Stall, Step::Take},
  };
  const std::vector<int> no_line = {scenes::bingo_ticket_number(0, 0), scenes::bingo_ticket_number(0, 2),
                                    scenes::bingo_ticket_number(0, 4), scenes::bingo_ticket_number(0, 10),
                                    scenes::bingo_ticket_number(0, 12), 1};
  // The tap the fault catches: its request fails, and the screen is free again.
  const auto tap_into_fault = [&](const char* button) {
    const auto back_at = std::chrono::steady_clock::now() + kFault + milliseconds(100);
    tap(button);
    ASSERT_TRUE(run_until([&] { return !game_->Busy(); }));
    // Frames at the wall clock's pace until the server is back.
    ASSERT_TRUE(test_support::frames_at_real_pace([&] { return std::chrono::steady_clock::now() > back_at; },
                                                  [&] { frame(); }, std::chrono::seconds(3)));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    control("reset", nlohmann::json::object());
    reload();
    if (c.step != Step::Bet) {
      fix_draw(winning_draw());
      stake(0);
      play(0);
      ASSERT_EQ(text_of("Win"), "5");
    } else {
      control("fix", {{"bingo", {no_line, no_line}}});
      stake(0);
    }
    control("fix", {{"bingoDouble", {10, 10}}});  // a Jack: big wins
    if (c.fault == Fault::Restart) backend_.restart(kFault, 3000);
    else backend_.stall(kFault);
    switch (c.step) {
      case Step::Bet:
        tap_into_fault("Start");
        EXPECT_EQ(text_of("Bet1"), "1") << "the stake stays on the ticket";
        play(requests(kBet));
        break;
      case Step::DoubleUp:
        tap_into_fault("Big");
        tap("Big");  // after a restart nothing is left to double: the win shown stays for the take
        ASSERT_TRUE(run_until([&] { return !game_->Busy(); }));
        break;
      case Step::Take:
        tap_into_fault("Take");
        break;
    }
    if (game_->PendingWin() > 0) {
      tap("Take");
      ASSERT_TRUE(run_until([&] { return text_of("Win") == "0" && !game_->Busy(); }));
    }
    EXPECT_EQ(text_of("Balance"), Shared::PointsText(server_balance()));
    EXPECT_EQ(Shared::StoredPoints(), server_balance());
  }
}

TEST_F(BingoTest, ARequestWithoutReplyEndsAtTheTimeOut) {
  control("silent", {{"path", kBet}});
  stake(4);
  tap("Start");
  run_for(0.2);
  EXPECT_FALSE(usable("Start"));
  tap("Start");
  run_for(0.2);
  EXPECT_EQ(requests(kBet), 1u);
  ASSERT_TRUE(run_until([&] { return usable("Start"); }, 5));
  EXPECT_TRUE(toasted("The server did not answer, please try again"));
  EXPECT_EQ(text_of("Bet5"), "1");
  EXPECT_EQ(text_of("Balance"), "4999.00");
}

TEST_F(BingoTest, AFailedTakeKeepsTheWinForAnotherTry) {
  fix_draw(winning_draw());
  stake(0);
  play(0);
  canned(kTake, "<html>busy</html>", 503);
  tap("Take");
  ASSERT_TRUE(run_until([&] { return requests(kTake) == 1 && !game_->Busy(); }));
  EXPECT_EQ(text_of("Win"), "5");
  EXPECT_TRUE(blinks("Take"));
  tap("Take");
  ASSERT_TRUE(run_until([&] { return text_of("Win") == "0"; }));
  EXPECT_EQ(text_of("Balance"), "5004.00");
}

TEST_F(BingoTest, ATakeReplyWithoutTheBalanceShowsTheServersOwn) {
  fix_draw(winning_draw());
  stake(0);
  play(0);
  canned(kTake, nlohmann::json::object());  // an answer as given: the server books no win
  tap("Take");
  ASSERT_TRUE(run_until([&] { return text_of("Win") == "0" && !game_->Busy(); }));
  ASSERT_TRUE(run_until([&] { return text_of("Balance") == "4999.00"; }));
  EXPECT_EQ(prefs().get_float("points"), 4999.f);
  EXPECT_TRUE(log_.contains("Bingo take reply without the balance"));
}

TEST_F(BingoTest, HeartsCountTheWinningRoundsInARow) {
  // The most hearts lit at once over a blink.
  const auto lit = [&] {
    std::size_t most = 0;
    for (int f = 0; f < 60; ++f) {
      frame();
      std::size_t n = 0;
      for (int h = 1; h <= 3; ++h)
        if (widget<engine::Image>("Heart" + std::to_string(h))->enabled()) ++n;
      most = std::max(most, n);
    }
    return most;
  };
  EXPECT_EQ(lit(), 1u);
  for (int round = 0; round < 4; ++round) {
    fix_draw(winning_draw());
    stake(0);
    play(static_cast<std::size_t>(round));
    tap("Take");
    ASSERT_TRUE(run_until([&] { return text_of("Win") == "0" && !game_->Busy(); }));
  }
  EXPECT_EQ(game_->streak, 4);
  EXPECT_EQ(lit(), 3u);
  // No line on the first ticket: corners and middles of its first and third rows.
  fix_draw({scenes::bingo_ticket_number(0, 0), scenes::bingo_ticket_number(0, 2), scenes::bingo_ticket_number(0, 4),
            scenes::bingo_ticket_number(0, 10), scenes::bingo_ticket_number(0, 12), 0});
  stake(0);
  play(4);
  EXPECT_EQ(text_of("Win"), "0");
  EXPECT_EQ(line_of("Numberssix"), "moon");  // selector 0 leaves the last round's picture
  EXPECT_EQ(lit(), 1u);
}

TEST_F(BingoTest, ALeftScreenNeverHearsItsReply) {
  stake(0);
  tap("Start");
  frame();
  engine::world().load_scene("Elsewhere");
  ASSERT_TRUE(run_until([&] { return requests(kBet) == 1; }));
  run_for(1);
  EXPECT_FALSE(log_.contains("win amount"));
  EXPECT_FALSE(Gameplay::instance);
}

TEST(BingoRequests, TheStakesGoAsSixNumbersWithoutBlanks) {
  EXPECT_EQ(BingoAPIHandler::TargetBet({2, 0, 0, 1, 0, 0}), "[2,0,0,1,0,0]");
  EXPECT_EQ(BingoAPIHandler::TargetBet({7, 0, 0, 0, 0, 12}), "[7,0,0,0,0,12]");
}

}  // namespace
