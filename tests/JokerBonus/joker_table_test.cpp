#include "JokerBonus/Scripts/GameHandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

#include "Common/ButtonBlinker.h"
#include "JokerBonus/Scripts/APIHandler.h"
#include "Shared/AppSettings.h"
#include "Shared/Points.h"
#include "tests/support/http_game_fixture.h"

namespace {

using game_test::kPlayer;

constexpr const char* kDeal = "/user/jokerBetPlaced";
constexpr const char* kDouble = "/user/jokerDoubleUp";
constexpr const char* kTake = "/user/jokerTakeAmount";

// "JS JH 4C" as the server's [rank, suit] pairs.
nlohmann::json cards(std::string_view text) {
  static constexpr std::string_view kRanks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
  nlohmann::json out = nlohmann::json::array();
  while (!text.empty()) {
    const auto space = text.find(' ');
    const std::string_view card = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    int rank = 0;
    for (int r = 0; r < 13; ++r)
      if (kRanks[r] == card.substr(0, card.size() - 1)) rank = r;
    out.push_back({rank, static_cast<int>(std::string_view("CDHS").find(card.back()))});
  }
  return out;
}

class JokerTest : public game_test::HttpGameTest {
 protected:
  void SetUp() override {
    HttpGameTest::SetUp();
    reload();
  }
  void reload() {
    load("JokerBonusGameScene");
    game_ = engine::world().find_object_of_type<GameHandler>();
    ASSERT_NE(game_, nullptr);
  }
  void bet(int taps) {
    for (int i = 0; i < taps; ++i) tap("Bet");
  }
  void fix_deals(std::initializer_list<std::string_view> deals) {
    nlohmann::json list = nlohmann::json::array();
    for (auto d : deals) list.push_back(cards(d));
    control("fix", {{"deals", list}});
  }
  void fix_mystery(std::string_view card) { control("fix", {{"doubleUps", cards(card)}}); }
  // Deal, then frames until the request has ended.
  void deal() {
    const std::size_t before = requests(kDeal);
    tap("Deal");
    ASSERT_TRUE(run_until([&] { return requests(kDeal) > before && !game_->Dealing(); }));
  }
  void double_up() {
    const std::size_t before = requests(kDouble);
    tap("D-Up");
    ASSERT_TRUE(run_until([&] { return requests(kDouble) > before && !game_->Doubling(); }));
  }
  void take() {
    const std::size_t before = requests(kTake);
    tap("Take");
    ASSERT_TRUE(run_until([&] { return requests(kTake) > before && usable("Take"); }));
  }
  std::string row() { return line_of("CenterCards"); }
  bool blinks(const std::string& button) {
    auto* b = widget<ButtonBlinker>(button);
    return b && b->IsBlinking();
  }

  GameHandler* game_ = nullptr;
};

TEST_F(JokerTest, TheBetNeedsAWholePointOfBalance) {
  const struct {
    float points;
    int taps;
    const char* bet;
    const char* balance;
  } cases[] = {{0, 1, "0", "0.00"}, {0.5f, 2, "0", "0.50"}, {2.5f, 3, "2", "0.50"}, {5000, 3, "3", "4997.00"}};
  for (const auto& c : cases) {
    prefs().set_float("points", c.points);
    reload();
    bet(c.taps);
    EXPECT_EQ(text_of("BetValue"), c.bet) << c.points;
    EXPECT_EQ(text_of("Balance"), c.balance) << c.points;
    EXPECT_GE(prefs().get_float("points"), 0.f);
  }
  // Three points of bet: every payout row shows its amount times three.
  EXPECT_EQ(line_of("Payout5"), "Flush 30");
  EXPECT_EQ(prefs().get_float("points"), 4997.f);
  // No Deal without a bet, and no more bet once dealt.
  reload();
  tap("Deal");
  run_for(0.2);
  EXPECT_EQ(requests(kDeal), 0u);
}

TEST_F(JokerTest, HoldsAfterEachDealAndALostHand) {
  fix_deals({"9S 9H 2C 5D KH", "2D 3S 7C 8H 4D"});
  bet(2);
  deal();
  EXPECT_EQ(last_request(kDeal)["fields"], nlohmann::json({"playerid", "bet_amount"}));
  EXPECT_EQ(last_request(kDeal)["body"]["bet_amount"], "2");
  EXPECT_EQ(row(), "9S (HOLD)  9H (HOLD)  2C  5D  KH (HOLD)");
  EXPECT_EQ(text_of("PopUp"), "Push Cancel to Cancel Holds");
  bet(1);
  EXPECT_EQ(text_of("BetValue"), "2");
  // A tap on a held card lets it go; it is replaced at the second deal, at the right end.
  tap("KH");
  EXPECT_EQ(row(), "9S (HOLD)  9H (HOLD)  2C  5D  KH");
  deal();
  EXPECT_EQ(last_request(kDeal)["body"]["bet_amount"], "2");
  EXPECT_EQ(row(), "9S (HOLD)  9H (HOLD)  2D  3S  7C");
  // A pair of Nines pays nothing: the hand is lost and its balance goes to the server.
  EXPECT_EQ(text_of("PopUp"), "Better Luck Next Time!");
  ASSERT_TRUE(run_until([&] { return requests(kTake) == 1; }));
  EXPECT_EQ(last_request(kTake)["body"]["updateBalance"], "4998");
  tap("Deal");
  tap("Bet");
  run_for(2.5);
  EXPECT_EQ(text_of("PopUp"), "Better Luck Next Time!");
  EXPECT_EQ(requests(kDeal), 2u);
  run_for(0.6);
  EXPECT_EQ(row(), "Back  Back  Back  Back  Back");
  EXPECT_TRUE(blinks("Bet"));
  EXPECT_EQ(server_balance(), 4998);
  // A third deal is never sent: the next Deal starts a new hand.
  EXPECT_FALSE(state()["joker"][kPlayer]["open"].get<bool>());
}

TEST_F(JokerTest, APayingHandDoubledBigAndSmallThenTaken) {
  fix_deals({"2C 5C 8C JC KC"});
  fix_mystery("8D");
  bet(3);
  deal();
  EXPECT_EQ(row(), "2C  5C  8C  JC (HOLD)  KC (HOLD)");
  EXPECT_EQ(game_->winningAmount, 30);
  EXPECT_EQ(text_of("PopUp"), "Press 'Take' or 'D-Up' button");
  EXPECT_TRUE(blinks("Take") && blinks("D-Up"));
  EXPECT_FALSE(blinks("Deal"));
  tap("Deal");  // the drawing is over
  run_for(0.2);
  EXPECT_EQ(requests(kDeal), 1u);

  double_up();
  EXPECT_EQ(last_request(kDouble)["fields"], nlohmann::json({"playerId"}));
  EXPECT_EQ(line_of("MysteryCard"), "?");
  tap("Big");
  EXPECT_EQ(game_->winningAmount, 60);
  EXPECT_EQ(line_of("MysteryCard"), "8D");
  EXPECT_EQ(line_of("Payout5").substr(0, 8), "Flush 60");
  EXPECT_EQ(text_of("PopUp"), "Press 'Take' to continue");
  fix_mystery("6H");
  double_up();
  tap("Small");
  EXPECT_EQ(game_->winningAmount, 120);

  take();
  EXPECT_EQ(last_request(kTake)["fields"], nlohmann::json({"playerId", "updateBalance"}));
  EXPECT_EQ(last_request(kTake)["body"]["updateBalance"], "5117");
  EXPECT_EQ(text_of("Balance"), "5117.00");
  EXPECT_EQ(prefs().get_float("points"), 5117.f);
  EXPECT_EQ(server_balance(), 5117);
  EXPECT_EQ(row(), "Back  Back  Back  Back  Back");
  EXPECT_EQ(line_of("Payout5"), "Flush 10");
}

TEST_F(JokerTest, AMysterySevenLosesBothGuesses) {
  for (const char* guess : {"Big", "Small"}) {
    fix_deals({"JS JH 4C 7D 9H"});
    fix_mystery("7C");
    bet(1);
    deal();
    ASSERT_EQ(row(), "JS (HOLD)  JH (HOLD)  4C  7D  9H") << guess;
    ASSERT_EQ(game_->winningAmount, 2) << guess;
    double_up();
    tap(guess);
    EXPECT_EQ(game_->winningAmount, 0) << guess;
    EXPECT_EQ(text_of("BetValue"), "0") << guess;
    EXPECT_TRUE(blinks("Take")) << guess;
    take();  // a win of 0 is taken too, and the table starts over
    EXPECT_EQ(row(), "Back  Back  Back  Back  Back") << guess;
  }
  EXPECT_EQ(server_balance(), 4998);
}

TEST_F(JokerTest, ARefusedTakeKeepsTheWinPending) {
  fix_deals({"QS QH 4C 7D 9H"});
  bet(1);
  deal();
  ASSERT_EQ(game_->winningAmount, 2);
  const float stored = prefs().get_float("points");
  canned(kTake, {{"status", 500}, {"message", "Try later"}});
  take();
  EXPECT_TRUE(toasted("Try later"));
  EXPECT_EQ(prefs().get_float("points"), stored);
  EXPECT_EQ(text_of("Balance"), "4999.00");
  EXPECT_TRUE(game_->isHand);
  canned(kTake, "<html>Bad Gateway</html>", 502);
  take();
  EXPECT_TRUE(game_->isHand);
  take();
  EXPECT_FALSE(game_->isHand);
  EXPECT_EQ(text_of("Balance"), "5001.00");
  EXPECT_EQ(server_balance(), 5001);
}

TEST_F(JokerTest, ALostHandWhoseTakeFailedIsSentAgainByTake) {
  fix_deals({"9S 9H 2C 5D KH", "2D 3S 7C 8H 4D"});
  canned(kTake, "<html>Bad Gateway</html>", 502);
  bet(1);
  deal();
  deal();
  ASSERT_TRUE(run_until([&] { return requests(kTake) == 1 && !game_->Taking(); }));
  run_for(3.5);
  EXPECT_EQ(text_of("PopUp"), "Better Luck Next Time!");
  tap("Bet");
  EXPECT_EQ(text_of("BetValue"), "1");
  take();
  EXPECT_EQ(requests(kTake), 2u);
  run_for(3.1);
  EXPECT_EQ(row(), "Back  Back  Back  Back  Back");
  EXPECT_EQ(server_balance(), 4999);
}

TEST_F(JokerTest, TheServerRefusesABalanceTheCardsCannotPay) {
  fix_deals({"QS QH 4C 7D 9H"});
  bet(1);
  deal();
  // The hand pays 2 on a balance of 4999; a client may claim no more than 5001.
  const struct {
    const char* claim;
    int status;
  } cases[] = {{"6000", 400}, {"5001.5", 400}, {"-5", 400}, {"abc", 400}, {"5001", 200}};
  for (const auto& c : cases) {
    const auto r = backend_.post("/api/user/jokerTakeAmount", {{"playerId", kPlayer}, {"updateBalance", c.claim}});
    EXPECT_EQ(r.json()["status"], c.status) << c.claim;
  }
  EXPECT_EQ(server_balance(), 5001);
  // The hand is settled: nothing more can be claimed for it.
  const auto again = backend_.post("/api/user/jokerTakeAmount", {{"playerId", kPlayer}, {"updateBalance", "5003"}});
  EXPECT_EQ(again.json()["status"], 400);
}

TEST_F(JokerTest, ADealIsSentOnceAndEndsAtTheTimeOut) {
  control("silent", {{"path", kDeal}});
  bet(1);
  tap("Deal");
  run_for(0.2);
  EXPECT_FALSE(usable("Deal"));
  game_->Deal();  // even past the buttons
  run_for(0.2);
  EXPECT_EQ(requests(kDeal), 1u);
  ASSERT_TRUE(run_until([&] { return usable("Deal"); }, 5));
  EXPECT_TRUE(toasted("The server did not answer, please try again"));
  EXPECT_EQ(row(), "Back  Back  Back  Back  Back");
  // The server never booked that bet: the table starts over with it back in the balance.
  EXPECT_EQ(text_of("BetValue"), "0");
  EXPECT_EQ(text_of("Balance"), "5000.00");
  control("silent", {{"path", kDeal}, {"on", false}});
  bet(1);
  deal();
  EXPECT_EQ(game_->dealCount, 1);
}

TEST_F(JokerTest, ADealServedPastItsTimeOutLeavesTheTableInStepWithTheServer) {
  // Cards that hold nothing and pay nothing, so each hand is lost at its second deal.
  constexpr std::string_view kNothing[] = {"2C 5D 7H 9S 3D", "4C 6D 8H 10S 3H", "2D 5H 7S 9C 4S", "3C 6H 8S 10D 2S"};
  for (const int served : {1, 2}) {  // the deal whose reply comes too late
    SCOPED_TRACE(served);
    const double start = server_balance();
    prefs().set_float("points", static_cast<float>(start));
    reload();
    control("fix", {{"deals", {cards(kNothing[0]), cards(kNothing[1]), cards(kNothing[2]), cards(kNothing[3])}}});
    bet(1);
    if (served == 2) deal();
    control("late", {{"path", kDeal}, {"ms", 3000}});
    tap("Deal");
    ASSERT_TRUE(run_until([&] { return !game_->Dealing(); }, 5));
    control("late", {{"path", kDeal}, {"ms", 0}});
    ASSERT_TRUE(run_until([&] { return usable("Bet"); }, 5));
    // The server's hand, never seen here, is closed with its bet lost; the table starts
    // over from the server's balance.
    EXPECT_FALSE(state()["joker"][kPlayer]["open"].get<bool>());
    EXPECT_EQ(server_balance(), start - 1);
    EXPECT_EQ(text_of("Balance"), Shared::PointsText(start - 1));
    EXPECT_EQ(prefs().get_float("points"), start - 1);
    EXPECT_EQ(row(), "Back  Back  Back  Back  Back");
    // The next hand is dealt and settled in step.
    bet(1);
    deal();
    deal();
    ASSERT_TRUE(run_until([&] { return !game_->LostHand(); }, 5));
    EXPECT_EQ(server_balance(), start - 2);
    EXPECT_EQ(text_of("Balance"), Shared::PointsText(start - 2));
  }
}

TEST_F(JokerTest, ABadDealReplyLeavesTheTableAsItWas) {
  const struct {
    const char* what;
    nlohmann::json body;
  } cases[] = {
      {"a card not in the deck", {{"status", 200}, {"data", {{"cards", {{13, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}}}}}}},
      {"a suit not in the deck", {{"status", 200}, {"data", {{"cards", {{1, 4}, {1, 1}, {2, 2}, {3, 3}, {4, 0}}}}}}},
      {"a card twice", {{"status", 200}, {"data", {{"cards", cards("2C 2C 5D 9H KS")}}}}},
      {"four cards", {{"status", 200}, {"data", {{"cards", cards("2C 3C 5D 9H")}}}}},
      {"not a pair", {{"status", 200}, {"data", {{"cards", {{1}, {1, 1}, {2, 2}, {3, 3}, {4, 0}}}}}}},
      {"no data", {{"status", 200}}},
      {"status 500", {{"status", 500}, {"data", {{"cards", cards("2C 3C 5D 9H KS")}}}}},
  };
  bet(1);
  for (const auto& c : cases) {
    canned(kDeal, c.body);
    deal();
    run_until([&] { return !row().empty(); }, 2);  // the good-luck flash may hide the row a moment
    EXPECT_EQ(row(), "Back  Back  Back  Back  Back") << c.what;
    EXPECT_EQ(game_->dealCount, 0) << c.what;
  }
  // A reply of more cards than places fills only the five.
  canned(kDeal, {{"status", 200}, {"data", {{"cards", cards("2C 3D 5D 9H KS 4H 8C")}}}});
  deal();
  EXPECT_EQ(row(), "2C  3D  5D  9H  KS (HOLD)");
}

TEST_F(JokerTest, AMysteryCardNotInTheDeckIsDropped) {
  fix_deals({"QS QH 4C 7D 9H"});
  bet(1);
  deal();
  canned(kDouble, {{"status", "success"}, {"data", {{"doubleUp_card", {2, 9}}}}});
  double_up();
  tap("Big");
  EXPECT_EQ(game_->winningAmount, 2);
  EXPECT_EQ(line_of("MysteryCard"), "?");
  take();
  EXPECT_EQ(server_balance(), 5001);
}

// The table's own balance keeps every point of figures a float or an int cannot hold.
TEST_F(JokerTest, BalancesAtTheEdgesShowExactly) {
  const struct {
    double stored;
    const char* shown;
    const char* after_bet;
  } cases[] = {{100000, "100000.00", "99999.00"},
               {5000000, "5000000.00", "4999999.00"},
               {123456789, "123456789.00", "123456788.00"},
               {2147483647, "2147483647.00", "2147483646.00"},
               {4294967296, "4294967296.00", "4294967295.00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    Shared::StorePoints(c.stored);
    reload();
    EXPECT_EQ(text_of("Balance"), c.shown);
    bet(1);
    EXPECT_EQ(text_of("Balance"), c.after_bet);
    EXPECT_EQ(Shared::StoredPoints(), c.stored - 1);
  }
}

// A restart of the server or a stall past the time-out during a hand: the request it hits
// fails, and the hand ends on the server's balance, whatever the table believed.
TEST_F(JokerTest, AfterAFaultTheHandEndsOnTheServersBalance) {
  using std::chrono::milliseconds;
  Shared::AppSettings::Get().http_timeout = milliseconds(250);
  constexpr milliseconds kFault(500);
  const struct {
    const char* what;
    bool restart;
    const char* button;  // the tap the fault catches
  } cases[] = {{"restart at the second deal", true, "Deal"},
               {"stall at the take", false, "Take"},
               {"restart at the take", true, "Take"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    control("reset", nlohmann::json::object());
    Shared::StorePoints(server_balance());
    reload();
    const bool at_deal = std::string_view(c.button) == "Deal";
    // Nothing held and no win at the first deal; a pair of Queens pays 2 for a bet of 1.
    if (at_deal) fix_deals({"2C 5D 7H 9S 3D", "QS QH 4C 7D 9H"});
    else fix_deals({"QS QH 4C 7D 9H"});
    bet(1);
    deal();
    ASSERT_EQ(game_->isHand, !at_deal);
    if (c.restart) backend_.restart(kFault, 3000);
    else backend_.stall(kFault);
    const auto back_at = std::chrono::steady_clock::now() + kFault + milliseconds(100);
    tap(c.button);
    ASSERT_TRUE(run_until([&] { return !game_->Dealing() && !game_->Taking(); }));
    // Frames at the wall clock's pace until the server is back.
    ASSERT_TRUE(test_support::frames_at_real_pace([&] { return std::chrono::steady_clock::now() > back_at; },
                                                  [&] { frame(); }, std::chrono::seconds(3)));
    if (at_deal) {
      deal();  // the server forgot the hand: this is a new one, its bet booked again
      ASSERT_TRUE(game_->isHand);
    }
    tap("Take");
    ASSERT_TRUE(run_until([&] { return !game_->isHand && usable("Bet"); }));
    EXPECT_EQ(text_of("Balance"), Shared::PointsText(server_balance()));
    EXPECT_EQ(Shared::StoredPoints(), server_balance());
    const nlohmann::json hand = state()["joker"].value(kPlayer, nlohmann::json::object());
    EXPECT_FALSE(hand.value("open", false)) << "no hand is left open on the server";
  }
}

// After a deal served past its time-out the table waits for the server's balance; a figure
// that is no points is never taken, and the next good one is.
TEST_F(JokerTest, AServerBalanceThatIsNoFigureIsNeverTaken) {
  const nlohmann::json hostile[] = {-1,
                                    "-1",
                                    -2147483648LL,
                                    "9.223372e+18",
                                    nlohmann::json(9223372036854775808ULL),
                                    "18446744073709551616.00",
                                    1e308,
                                    "abc",
                                    nullptr};
  const auto server_says = [&](const nlohmann::json& balance) {
    ASSERT_EQ(backend_.post("/api/lobbytest/balance", {{"email", kPlayer}, {"balance", balance}}).status, 200);
  };
  bet(1);
  control("late", {{"path", kDeal}, {"ms", 3000}});
  tap("Deal");
  ASSERT_TRUE(run_until([&] { return !game_->Dealing(); }, 5));
  control("late", {{"path", kDeal}, {"ms", 0}});
  for (const auto& v : hostile) {
    SCOPED_TRACE(v.dump());
    server_says(v);
    run_for(2.5);  // the table asks again every 2 s
    EXPECT_EQ(text_of("Balance"), "4999.00");
    EXPECT_FALSE(usable("Bet"));
  }
  EXPECT_TRUE(log_.contains("balance request: refused the figure \"9.223372e+18\""));
  server_says(4321);
  ASSERT_TRUE(run_until([&] { return usable("Bet"); }, 5));
  EXPECT_EQ(text_of("Balance"), "4321.00");
  EXPECT_EQ(Shared::StoredPoints(), 4321);
}

TEST_F(JokerTest, ALeftTableNeverHearsItsReply) {
  bet(1);
  tap("Deal");
  frame();
  engine::world().load_scene("Elsewhere");
  ASSERT_TRUE(run_until([&] { return requests(kDeal) == 1; }));
  run_for(1);
  EXPECT_FALSE(log_.contains("From GameHandler response"));
  // Back at the table, the hand left behind does not hold up the next ones.
  for (int hand = 0; hand < 2; ++hand) {
    reload();
    bet(2 + hand);  // another bet than the hand before, whose first deal may have paid
    deal();
    EXPECT_EQ(game_->dealCount, 1) << hand;
    if (!game_->isHand) deal();
    EXPECT_TRUE(game_->dealCount == 2 || game_->isHand) << hand;
  }
  EXPECT_EQ(server_balance(), 5000 - 1 - 2 - 3);
}

TEST(JokerRequests, TheBalanceGoesAsPlainDecimalText) {
  const struct {
    double in;
    const char* out;
  } cases[] = {{215, "215"},           {207.5, "207.5"},         {0, "0"},
               {10000000, "10000000"}, {0.25, "0.25"},           {123456789, "123456789"},
               {2147483647, "2147483647"}, {123456789.05, "123456789.05"}};
  for (const auto& c : cases) EXPECT_EQ(APIHandler::BalanceText(c.in), c.out) << c.in;
}

}  // namespace
