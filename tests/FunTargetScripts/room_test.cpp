/*
 * Plays whole visits to the room against a test server and compares three views of them: what the
 * screen shows, what the server received or holds, and what the preferences keep. control() sets
 * how the server behaves or moves its rounds on, clicks and taps play the user, and
 * run_until_network() waits for the effect of a message. The usual path is to open the room, start
 * a round, then stake. A server setting has to be in place before the click or join it is meant to
 * answer.
 */
#include "FunTargetScripts/FunTarget_ServerStuff.h"

#include <gtest/gtest.h>

#include "Common/ButtonBlinker.h"
#include "LobbyScripts/HomeScript.h"
#include "tests/FunTargetScripts/funtarget_fixture.h"

namespace funtarget_test {
namespace {

class Room : public RoomTest {
 protected:
  // The chip is chosen once and then tapped repeatedly, so stake(3, 100, 2) leaves 200 on digit 3.
  void stake(int digit, int chip_value, int times = 1) {
    chip(chip_value);
    for (int i = 0; i < times; ++i) tap_digit(digit);
  }
  // Takes the newest record the server got. back() needs a non-empty list, so call this only after
  // a bet has arrived.
  nlohmann::json last_bet() { return backend_.sent(socket_->connection_id(), "OnBetsPlaced")["events"].back()["data"]; }
};

TEST_F(Room, TheLobbyOpensTheRoomBehindItAndTheFirstSyncBringsItForward) {
  control("config", {{"round", 41}, {"history", {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 4, 7}}, {"faces", {1, 2}}, {"gametimer", 25}});
  engine::world().load_scene("MainScene");
  frame();
  frame();
  ASSERT_NE(HomeScript::Instance.get(), nullptr);
  HomeScript::Instance->FunTargetBtn();
  frame();
  // The room is only loaded behind the lobby here; it becomes the active scene, and the lobby
  // goes, after the first sync.
  EXPECT_TRUE(engine::world().is_loaded("Fun Target"));
  ASSERT_TRUE(run_until_network([&] { return link() && link()->on_current; }));
  frame();
  frame();
  EXPECT_EQ(active(), "Fun Target");
  EXPECT_FALSE(engine::world().is_loaded("MainScene"));
  EXPECT_FALSE(shown("JoiningPanel"));
  EXPECT_EQ(text_of("RoundCount"), "41");
  // The last ten digits, oldest first; the wheel stands on the newest, the face shows its last round.
  const char* history[] = {"3", "4", "5", "6", "7", "8", "9", "0", "4", "7"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(text_of("History" + std::to_string(i)), history[i]) << i;
  EXPECT_EQ(wheel()->lastpos, 108);
  EXPECT_EQ(widget<engine::Image>("Face")->sprite(), "ft_face_x2");
  ASSERT_TRUE(run_until([&] { return text_of("Timer") == "0:24"; }, 3));
  // A later sync of the same visit changes nothing.
  control("config", {{"round", 90}});
  backend_.push(socket_->connection_id(), "OnCurrentTimer", {{"gametimer", 5}, {"previousWins", {1}}, {"RoundCount", 90}});
  // An ignored sync gives no condition to wait for, so a fixed time passes before the round is
  // checked.
  run_for(0.5);
  EXPECT_EQ(link()->roundcounttillnow, 41);
}

TEST_F(Room, ARoundFromBetToTake) {
  open_room();
  start_round(12);
  EXPECT_EQ(text_of("RoundCount"), std::to_string(link()->roundcounttillnow));
  stake(3, 100, 2);
  stake(7, 50);
  // Not confirmed: the countdown sends it at 10, once.
  ASSERT_TRUE(server_got("OnBetsPlaced"));
  const auto bet = last_bet();
  EXPECT_EQ(bet["playerId"], "VQ1234567890");
  EXPECT_EQ(bet["BetOnThree"], 200);
  EXPECT_EQ(bet["BetOnSeven"], 50);
  EXPECT_EQ(bet["BetOnZero"], 0);
  ASSERT_TRUE(run_until_network([&] { return screen()->isBetConfirmed(); }));
  // 5000 less the stakes of 200 and 50.
  EXPECT_EQ(text_of("Balance"), "4750.00");
  // The ticks below 10 pass in this time; a second send would show up in the count.
  run_for(3);
  EXPECT_EQ(sent("OnBetsPlaced"), 1);

  result(3, "2X");
  EXPECT_EQ(text_of("WinText"), "3600");  // 200 on the digit, nine times, doubled
  EXPECT_EQ(text_of("WheelResult"), "Wheel 3  x2");
  EXPECT_EQ(text_of("History9"), "3");
  EXPECT_TRUE(find("TakeBtn")->GetComponent<ButtonBlinker>()->IsBlinking());
  EXPECT_EQ(plays("ft_win"), 1);
  // Nothing goes on the board while the win waits.
  start_round(30);
  stake(1, 10);
  EXPECT_EQ(text_of("Message"), "Please collect winning amount");

  click("TakeBtn");
  // The second click lands while the first is still being processed and must not collect the win
  // again.
  click("TakeBtn");
  EXPECT_EQ(text_of("Message"), "Already processing collection");
  ASSERT_TRUE(run_until([&] { return text_of("Message") == "Please Bet to Start Game. Minimum Bet = 5"; }, 8));
  // 4750 after the bet plus the win of 3600, on the screen and at the server alike.
  EXPECT_EQ(text_of("Balance"), "8350.00");
  EXPECT_EQ(server_balance(), 8350);
  EXPECT_EQ(text_of("WinText"), "0");
  EXPECT_EQ(screen()->betHolder()[3], 0);
  EXPECT_FLOAT_EQ(prefs().get_float("points"), 8350);
}

TEST_F(Room, ALostRoundClearsTheBoardWithTheLoseSound) {
  open_room();
  start_round(30);
  stake(5, 500);
  click("BetOkBtn");
  ASSERT_TRUE(run_until_network([&] { return text_of("Message") == "Bets have been accepted"; }));
  EXPECT_EQ(text_of("Balance"), "4500.00");
  result(6, "1X");
  EXPECT_EQ(text_of("WinText"), "0");
  EXPECT_EQ(stake_of(5), "");
  EXPECT_EQ(plays("ft_lose"), 1);
  EXPECT_EQ(server_balance(), 4500);
  // The repeat brings the last bet back, paid again and waiting for BET OK.
  start_round(30);
  EXPECT_TRUE(shown("RepeatBtn"));
  click("RepeatBtn");
  ASSERT_TRUE(run_until_network([&] { return screen()->betHolder()[5] == 500; }));
  // The repeat takes 500 off the shown 4500 before anything is confirmed; the server's figure is
  // compared only after BET OK has sent the bet.
  EXPECT_EQ(text_of("Balance"), "4000.00");
  EXPECT_TRUE(usable("BetOkBtn"));
  EXPECT_FALSE(screen()->isBetConfirmed());
  click("BetOkBtn");
  ASSERT_TRUE(run_until_network([&] { return screen()->isBetConfirmed(); }));
  EXPECT_EQ(server_balance(), 4000);
}

TEST_F(Room, RepliesThatRefuseOrHoldTheBet) {
  open_room();
  start_round(40);
  // The server holds a bet of this round already and took none of these: they come back.
  control("betreply", {{"mode", "accepted"}});
  stake(2, 100);
  click("BetOkBtn");
  ASSERT_TRUE(run_until_network([&] { return text_of("Message") == "Bets already accepted"; }));
  EXPECT_EQ(screen()->betHolder()[2], 0);
  EXPECT_EQ(text_of("Balance"), "5000.00");
  EXPECT_FALSE(screen()->isBetConfirmed());

  // Refused: the stakes and the balance come back, the board opens again.
  control("betreply", {{"mode", "refuse"}, {"message", "Betting closed for you"}});
  stake(4, 500);
  click("BetOkBtn");
  ASSERT_TRUE(run_until_network([&] { return text_of("Message") == "Betting closed for you"; }));
  EXPECT_EQ(screen()->betHolder()[4], 0);
  EXPECT_EQ(text_of("Balance"), "5000.00");
  EXPECT_TRUE(usable("BetOkBtn"));
  EXPECT_EQ(server_balance(), 5000);
}

TEST_F(Room, TheLeaveGoesThroughTheEchoToTheLobby) {
  open_room();
  start_round(40);
  click("ExitBtn");
  ASSERT_TRUE(server_got("onleaveRoom"));
  // Leaving with an empty board still sends one bet record, with no stake in it.
  EXPECT_EQ(sent("OnBetsPlaced"), 1);
  EXPECT_EQ(last_bet()["BetOnFive"], 0);
  ASSERT_TRUE(run_until_network([&] { return active() == "MainScene"; }));
  // The socket outlives the scene, so the room must have taken its handlers off by the time the
  // lobby is active.
  EXPECT_EQ(socket_->handler_count("OnWinNo"), 0u);
  EXPECT_EQ(socket_->handler_count("OnTimerStart"), 0u);
}

TEST_F(Room, TheEchoLeavesAnotherRoomsResultHandler) {
  int heard = 0;
  // Handlers are registered under an owner and a name. The room has to remove just its own;
  // clearing the whole event would silence this one too.
  socket_->on("OnWinNo", {&heard, "other room"}, [&heard](const std::string&, const nlohmann::json&) { ++heard; });
  open_room();
  click("ExitBtn");
  ASSERT_TRUE(run_until_network([&] { return active() == "MainScene"; }));
  EXPECT_EQ(socket_->handler_count("OnWinNo"), 1u);
  backend_.push(socket_->connection_id(), "OnWinNo", {{"winNo", 1}});
  ASSERT_TRUE(run_until_network([&] { return heard == 1; }));
  // The handler refers to the local counter, so it has to go before the test returns.
  socket_->off("OnWinNo", {&heard, "other room"});
}

TEST_F(Room, PauseAndReturnInTheSameRoundKeepTheBet) {
  open_room();
  start_round(40);
  const int round = link()->roundcounttillnow;
  stake(8, 1000);
  click("BetOkBtn");
  ASSERT_TRUE(run_until_network([&] { return screen()->isBetConfirmed(); }));
  // The old screen also holds 1000 on digit 8. The weak reference turns empty when that screen is
  // gone, so the wait below can only end on the reloaded one.
  const engine::Weak<FunTargetGamePlay> before(screen());
  engine::world().application_pause(true);
  engine::world().application_pause(false);
  // The echo reloads the room, which joins again.
  ASSERT_TRUE(server_got("onleaveRoom"));
  ASSERT_TRUE(run_until_network([&] {
    return !before && screen() && link() && link()->on_current && screen()->betHolder()[8] == 1000;
  }));
  EXPECT_EQ(link()->roundcounttillnow, round);
  EXPECT_TRUE(screen()->isBetConfirmed());
  EXPECT_EQ(stake_of(8), "1000");
  EXPECT_EQ(text_of("Balance"), "4000.00");  // paid once
  EXPECT_EQ(server_balance(), 4000);
  EXPECT_EQ(prefs().get_int("reload"), 0);

  // Once more, and the room moves on meanwhile: thrown out to the login.
  engine::world().application_pause(true);
  // The server's next round starts during the pause, so the round stored with the bet no longer
  // matches at the return.
  control("start", {{"seconds", 30}});
  run_for(0.2);
  engine::world().application_pause(false);
  ASSERT_TRUE(run_until_network([&] { return active() == "Login"; }));
  EXPECT_FALSE(prefs().has_key("email"));
}

TEST_F(Room, ABadFirstSyncIsLoggedAndTheNextOneSyncs) {
  control("config", {{"round", 200}});
  engine::world().load_scene("Fun Target");
  ASSERT_TRUE(run_until_network([&] { return link() && link()->on_current; }));
  // The scene reloads and joins again: this time the first sync is unreadable.
  link()->on_current = false;
  // A word in place of the seconds makes this sync fail. on_current has to stay false, or the good
  // sync after it would count as a later one and change nothing.
  backend_.push(socket_->connection_id(), "OnCurrentTimer", {{"gametimer", "soon"}, {"RoundCount", 201}});
  ASSERT_TRUE(run_until_network([&] { return log_.contains("the next OnCurrentTimer syncs again"); }));
  EXPECT_FALSE(link()->on_current);
  backend_.push(socket_->connection_id(), "OnCurrentTimer",
                {{"gametimer", 20}, {"previousWins", {4}}, {"RoundCount", 202}, {"ImageGlobalArr", nlohmann::json::array()}});
  ASSERT_TRUE(run_until_network([&] { return link()->on_current; }));
  EXPECT_EQ(link()->roundcounttillnow, 202);
  EXPECT_EQ(widget<engine::Image>("Face")->sprite(), "ft_face_x1_b");  // no faces: multiplier 3
}

}  // namespace
}  // namespace funtarget_test
