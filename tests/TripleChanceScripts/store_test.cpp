#include "TripleFun/TripleFunScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Components/Displays.h"
#include "TripleFun/TripleFunGameManager.h"
#include "Shared/savebinary.h"
#include "tests/TripleChanceScripts/triple_fixture.h"

namespace triple_test {
namespace {

class Store : public TripleOffline {
 protected:
  void sync(int round, int seconds = 25) {
    link()->FirstSync(R"({"gametimer":)" + std::to_string(seconds) +
                      R"(,"previousWins":[1],"previousWinsDouble":[21],"previousWinsTriple":[321],"RoundCount":)" +
                      std::to_string(round) + "}");
    // The join's win request fails at once offline; until then the board takes no chip.
    ASSERT_TRUE(engine::world().run_until([&] { return !screen()->started; }, engine::Seconds(5)));
  }
  // A new visit of the room, as the echo's reload or a return from the lobby makes it.
  void revisit(int round) {
    engine::world().load_scene("TripleFun2");
    frames(2);
    sync(round);
  }
  void confirm_bet(int digit) {
    screen()->SelectChip(3);  // 50
    screen()->TapSingle(digit);
    screen()->OnBetsOk();
  }
  bool open() { return screen()->canPlaceBet && !screen()->isBetConfirmed(); }
};

// A pause with confirmed bets brings them back, confirmed and not debited again, in the same
// round; afterwards the mark has served, so a later visit neither throws out nor closes.
TEST_F(Store, PauseAndSameRoundResume) {
  sync(41);
  confirm_bet(3);
  screen()->OnApplicationPause(true);
  EXPECT_EQ(prefs().get_string("triplepaused"), "true");
  EXPECT_EQ(prefs().get_int("tripletrounds"), 41);
  screen()->OnApplicationPause(false);
  EXPECT_EQ(prefs().get_int("treload"), 1);

  revisit(41);
  EXPECT_EQ(screen()->Single_Bets_Container[3], 50);
  EXPECT_TRUE(screen()->isBetConfirmed());
  EXPECT_FALSE(screen()->canPlaceBet);
  // The figure the paused screen left, without a second debit.
  EXPECT_FLOAT_EQ(screen()->balance, 4950);
  EXPECT_EQ(prefs().get_string("triplepaused"), "false");
  screen()->clearbets();  // the server holds them: nothing comes back
  EXPECT_FLOAT_EQ(screen()->balance, 4950);

  revisit(42);
  EXPECT_TRUE(prefs().has_key("email"));
  EXPECT_TRUE(open());
}

TEST_F(Store, ResumeInALaterRoundThrowsOut) {
  sync(41);
  confirm_bet(3);
  screen()->OnApplicationPause(true);
  revisit(42);
  EXPECT_FALSE(prefs().has_key("email"));
  EXPECT_EQ(prefs().get_int("tthrownout"), 1);
  EXPECT_EQ(prefs().get_string("triplepaused"), "");
}

TEST_F(Store, PauseWithoutConfirmedBetsKeepsNothing) {
  sync(41);
  screen()->SelectChip(3);
  screen()->TapSingle(2);
  screen()->OnApplicationPause(true);
  EXPECT_NE(prefs().get_string("triplepaused"), "true");
  revisit(41);
  EXPECT_EQ(screen()->totalBets, 0);
  EXPECT_TRUE(open());
}

// Leaving with confirmed bets closes only the round they were placed in.
TEST_F(Store, CloseAndReturn) {
  const struct {
    int back_in;
    bool closed;
  } cases[] = {{41, true}, {43, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.back_in);
    revisit(41);
    confirm_bet(7);
    Components::InterfaceDisplay::ingame = false;
    TripleChance::GamePlay::TripleFunGameManager::instance->close();
    EXPECT_TRUE(Components::InterfaceDisplay::ingame);
    EXPECT_TRUE(Triplewithin::tripleconfirmed);
    EXPECT_EQ(prefs().get_int("tripletrounds"), 41);
    revisit(c.back_in);
    EXPECT_EQ(screen()->isBetConfirmed(), c.closed);
    EXPECT_EQ(screen()->Single_Bets_Container[7], c.closed ? 50 : 0);
    EXPECT_FALSE(Triplewithin::tripleconfirmed);
    revisit(c.back_in + 1);
    EXPECT_TRUE(open());
  }
}

TEST_F(Store, BackKeyLeavesTwiceQuits) {
  sync(41);
  confirm_bet(4);
  engine::Input::key_down(engine::KeyCode::Escape);
  frames(1);
  engine::Input::key_up(engine::KeyCode::Escape);
  EXPECT_EQ(Triplelast::singlebet[4], 50);
  EXPECT_EQ(prefs().get_string("triplepaused"), "false");
  ASSERT_FALSE(platform_->toasts.empty());
  EXPECT_EQ(platform_->toasts.back().text, "Press again to exit");
  EXPECT_FALSE(platform_->quit_requested());
  engine::Input::key_down(engine::KeyCode::Escape);
  frames(1);
  EXPECT_TRUE(platform_->quit_requested());
}

// The file holds the whole last round: loading it twice leaves one copy of its chip pairs.
TEST_F(Store, LoadingTheFileReplacesThePairs) {
  Triplelast::playerid = kLogin;
  Triplelast::singlebet[2] = 10;
  Triplelast::triplebet = {123, 123, 456};
  Triplelast::tripleval = {10, 20, 30};
  ASSERT_TRUE(savebinary::savefunctiontriple());
  ASSERT_TRUE(savebinary::LoadPlayertriple());
  ASSERT_TRUE(savebinary::LoadPlayertriple());
  EXPECT_EQ(Triplelast::triplebet, (std::vector<std::int32_t>{123, 123, 456}));
  EXPECT_EQ(Triplelast::tripleval, (std::vector<std::int32_t>{10, 20, 30}));
  // Repeated onto a board, each cell takes its last stake once, paid for. Before the join's
  // first win reply (a win may wait) the board takes nothing.
  link()->FirstSync(R"({"gametimer":25,"previousWins":[],"previousWinsDouble":[],"previousWinsTriple":[],"RoundCount":41})");
  ASSERT_TRUE(screen()->started);
  screen()->Repeatbetts();
  EXPECT_EQ(screen()->totalBets, 0);
  ASSERT_TRUE(engine::world().run_until([&] { return !screen()->started; }, engine::Seconds(5)));
  screen()->Repeatbetts();
  EXPECT_EQ(screen()->TripleBets[123], 20);
  EXPECT_EQ(screen()->TripleBets[456], 30);
  EXPECT_EQ(screen()->totalBets, 60);
  EXPECT_FLOAT_EQ(screen()->balance, 4940);
  EXPECT_TRUE(screen()->stakes().HasPlaced());
}

TEST_F(Store, StartLoadsTheFileOncePerLogin) {
  Triplelast::playerid = kLogin;
  Triplelast::winamount = 70;
  Triplelast::doublebet[12] = 40;
  ASSERT_TRUE(savebinary::savefunctiontriple());
  reset_holders();
  prefs().set_string("triplestarted", "true");
  revisit(41);
  EXPECT_EQ(prefs().get_string("triplestarted"), "false");
  EXPECT_EQ(Triplelast::doublebet[12], 40);
}

}  // namespace
}  // namespace triple_test
