#include "TripleChanceScripts/TripleChance_Server/TripleChance_ServerStuff.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/TripleChanceScripts/triple_fixture.h"

namespace triple_test {
namespace {

class Rounds : public TripleLive {};

// A whole visit: join, a chip on each board, the automatic send at 10 s, a fixed result that
// wins on all three, the take, a repeat in the next round, and the way out to the lobby.
TEST_F(Rounds, JoinBetWinTakeRepeatLeave) {
  enter();
  const auto join = last_sent("RegisterPlayer");
  EXPECT_EQ(join["gameId"], "6");
  EXPECT_EQ(join["playerId"], std::string("VQ") + kLogin);
  EXPECT_EQ(text_of("RoundCount"), "40");
  EXPECT_EQ(text_of("TripleLast5"), "389");

  start(15);
  EXPECT_EQ(text_of("RoundCount"), "41");
  cmd("tap Chip50");
  cmd("tap Single5");
  cmd("tap Double45");
  cmd("tap Section300");
  cmd("tap Triple45");
  ASSERT_TRUE(until([&] { return screen()->totalBets == 150; }, 2));
  EXPECT_EQ(text_of("SingleStakes"), "Single bets: 5=50");
  EXPECT_EQ(text_of("DoubleStakes"), "Double bets: 45=50");
  EXPECT_EQ(text_of("TripleStakes"), "Triple bets: 345=50");
  EXPECT_EQ(text_of("Balance"), "4850.00");

  ASSERT_TRUE(server_got("OnBetsPlaced"));
  const auto sent = last_sent("OnBetsPlaced");
  EXPECT_EQ(sent["single"], nlohmann::json::array({5}));
  EXPECT_EQ(sent["doubleNo"], nlohmann::json::array({45}));
  EXPECT_EQ(sent["triple"], nlohmann::json::array({345}));
  EXPECT_EQ(sent["points"], 150);
  EXPECT_TRUE(screen()->isBetConfirmed());
  cmd("tap BetOk");  // sent already: nothing goes again
  settle();
  EXPECT_EQ(sent_count("OnBetsPlaced"), 1);

  finish(345);  // 50 x 9 + 50 x 90 + 50 x 900
  EXPECT_EQ(text_of("Win"), "49950");
  EXPECT_EQ(text_of("OuterWheel_txt") + text_of("MediumWheel_txt") + text_of("InnerWheel_txt"), "345");
  EXPECT_EQ(text_of("TripleLast5"), "345");
  EXPECT_EQ(text_of("TripleStakes"), "Triple bets: 345=50");  // kept until the take

  cmd("tap Take");
  ASSERT_TRUE(until([&] { return text_of("Win") == "0"; }, 10));
  EXPECT_EQ(text_of("Balance"), "54800.00");
  EXPECT_DOUBLE_EQ(server_balance(), 54800);
  EXPECT_EQ(text_of("TripleStakes"), "Triple bets: none");

  start(15);
  cmd("tap Repeat");
  ASSERT_TRUE(until([&] { return screen()->totalBets == 150; }, 2));
  EXPECT_EQ(text_of("Balance"), "54650.00");
  cmd("tap BetOk");
  ASSERT_TRUE(server_got("OnBetsPlaced", 2));
  ASSERT_TRUE(until([&] { return text_of("Message") == "Bets have been placed"; }, 2));

  cmd("tap Close");
  ASSERT_TRUE(until([&] { return engine::world().active_scene_name() == "MainScene"; }, 5));
  EXPECT_EQ(client_->handler_count("OnTimeUp"), 0u);
  EXPECT_EQ(client_->handler_count("OnWinNo"), 0u);
}

TEST_F(Rounds, PauseAndResumeInTheSameRoundThenALaterOne) {
  enter();
  start(30);
  cmd("tap Chip100");
  cmd("tap Single8");
  ASSERT_TRUE(until([&] { return screen()->totalBets == 100; }, 2));
  cmd("tap BetOk");
  ASSERT_TRUE(server_got("OnBetsPlaced"));
  settle();

  engine::world().application_pause(true);
  engine::world().application_pause(false);
  // The echo reloads the room, which joins again and finds the round it left.
  ASSERT_TRUE(server_got("RegisterPlayer", 2));
  ASSERT_TRUE(until([&] { return link() && link()->on_current; }, 5));
  EXPECT_EQ(screen()->Single_Bets_Container[8], 100);
  EXPECT_TRUE(screen()->isBetConfirmed());
  EXPECT_FALSE(screen()->canPlaceBet);
  EXPECT_EQ(prefs().get_string("triplepaused"), "false");

  // Paused again with confirmed bets, and the room moves on meanwhile: out to the login.
  screen()->OnApplicationPause(true);
  EXPECT_EQ(prefs().get_string("triplepaused"), "true");
  control("start", {{"seconds", 30}});
  settle();
  screen()->OnApplicationPause(false);
  ASSERT_TRUE(until([&] { return engine::world().active_scene_name() == "Login"; }, 10));
  EXPECT_FALSE(prefs().has_key("email"));
  EXPECT_EQ(prefs().get_int("tthrownout"), 1);
}

TEST_F(Rounds, RefusedAndUnansweredBetsComeBack) {
  enter();
  start(40);
  const struct {
    nlohmann::json mode;
  } cases[] = {{{{"status", 500}, {"message", "closed"}}}, {{{"silent", true}}}};
  for (const auto& c : cases) {
    control("reply", c.mode);
    screen()->betReplyTimeout = 1;
    screen()->message->set_text("");
    cmd("tap Chip500");
    cmd("tap Single1");
    ASSERT_TRUE(until([&] { return screen()->totalBets == 500; }, 2));
    cmd("tap BetOk");
    ASSERT_TRUE(until([&] { return text_of("Message") == "Bets were not accepted"; }, 5)) << c.mode.dump();
    EXPECT_EQ(text_of("Balance"), "5000.00");
    EXPECT_EQ(screen()->totalBets, 0);
  }
  control("reply", nlohmann::json::object());
  cmd("tap Single1");
  ASSERT_TRUE(until([&] { return screen()->totalBets == 500; }, 2));
  cmd("tap BetOk");
  ASSERT_TRUE(server_got("OnBetsPlaced", 3));
  settle();
  EXPECT_EQ(text_of("Balance"), "4500.00");
  EXPECT_TRUE(screen()->isBetConfirmed());
  EXPECT_DOUBLE_EQ(server_balance(), 4500);
}

// The last saved round comes back on the join's first win reply, paid already: a clear gives
// nothing back, and the take credits the win once the server has cleared it.
TEST_F(Rounds, ReturnWithAPendingWin) {
  control("win", {{"playerId", std::string("VQ") + kLogin}, {"amount", 300}});
  Triplelast::playerid = kLogin;
  Triplelast::singlebet[6] = 20;
  enter();
  ASSERT_TRUE(until([&] { return text_of("Win") == "300"; }, 5));
  EXPECT_EQ(screen()->Single_Bets_Container[6], 20);
  EXPECT_EQ(text_of("Balance"), "5000.00");
  screen()->clearbets();
  EXPECT_EQ(text_of("Balance"), "5000.00");
  start(20);
  cmd("tap Single2");  // a pending win takes no chip
  settle();
  EXPECT_EQ(text_of("Message"), "Please Collect the Winning Amount first");

  control("delete", {{"status", 500}});
  cmd("tap Take");
  ASSERT_TRUE(until([&] { return text_of("Message") == "Please try again"; }, 5));
  EXPECT_EQ(text_of("Win"), "300");
  control("delete", nlohmann::json::object());
  ASSERT_TRUE(until([&] { return screen()->TakeBtn->interactable(); }, 2));
  cmd("tap Take");
  ASSERT_TRUE(until([&] { return text_of("Win") == "0"; }, 5));
  EXPECT_EQ(text_of("Balance"), "5300.00");
  EXPECT_DOUBLE_EQ(server_balance(), 5300);
}

// A room left without the echo (a scene change) takes every handler it put on the socket with
// it, the screen's own "OnTimeUp" listener too.
TEST_F(Rounds, HandlersEndWithTheSceneWithoutTheEcho) {
  const std::size_t before = client_->handler_count("OnTimeUp");
  enter();
  EXPECT_EQ(client_->handler_count("OnTimeUp"), before + 2);
  engine::world().load_scene("MainScene");
  ASSERT_TRUE(until([&] { return engine::world().active_scene_name() == "MainScene"; }, 2));
  EXPECT_EQ(client_->handler_count("OnTimeUp"), before);
  EXPECT_EQ(client_->handler_count("OnCurrentTimer"), 0u);
  backend_.push(sid(), "OnTimeUp", {{"RoundCount", 41}});
  settle();
}

}  // namespace
}  // namespace triple_test
