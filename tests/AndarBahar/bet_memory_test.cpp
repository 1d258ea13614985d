// The table's own guards on the driven clock: repeat, the take's count-up, "OnWinAmount",
// and a leave whose echo never comes.
#include "AndarBahar/UI/AndarBahar_UiHandler.h"
#include "AndarBahar/UI/AndarBaharLeftSideMenu.h"
#include "Shared/savebinary.h"
#include "tests/AndarBahar/offline_fixture.h"

namespace andar_test {
namespace {

using AndarBahar::Utility::Spots;

// The last confirmed round in memory: 100 on A and 200 on Andar.
void remember_round(const std::string& owner = kDemoId) {
  Andarwithin::deviceid = owner;
  Andarwithin::A = 100;
  Andarwithin::andar = 200;
}

TEST_F(OfflineTable, RepeatReplacesAndNeverDebitsTwice) {
  join(30);
  remember_round();
  ui()->repeatbtn();
  ui()->repeatbtn();
  EXPECT_EQ(text("Text_A_bet"), "100");
  EXPECT_EQ(text("Text_Andar_bet"), "200");
  EXPECT_EQ(text("BalanceText"), "4700");
  EXPECT_EQ(ui()->cloned.size(), 2u);

  tap_spot(Spots::K);  // a chip of 10 beside the repeated bets
  EXPECT_EQ(text("BalanceText"), "4690");
  ui()->repeatbtn();
  EXPECT_EQ(text("Text_K_bet"), "");
  EXPECT_EQ(text("BalanceText"), "4700");
  EXPECT_EQ(ui()->Total_Bets(), 300);
  frames(30);
  EXPECT_EQ(chips()->ChipCount(), 0u);  // the tapped chip went with the stake it stood for
  EXPECT_EQ(ui()->cloned.size(), 2u);
}

TEST_F(OfflineTable, RepeatOnlyOntoAnOpenBoard) {
  const struct {
    const char* what;
    std::function<void()> setup;
  } cases[] = {
      {"confirmed", [this] { ui()->OnBetsOk(); }},
      {"a win waits", [this] { find("WinAmountText")->GetComponent<engine::Text>()->set_text("40"); }},
      {"time is up", [this] { timer()->onTimeUp.emit(); }},
      {"another account's round", [] { Andarwithin::deviceid = "2000000001"; }},
  };
  for (const auto& c : cases) {
    if (&c != &cases[0]) fresh();
    join(30);
    remember_round();
    c.setup();
    ui()->repeatbtn();
    EXPECT_EQ(ui()->Total_Bets(), 0) << c.what;
    EXPECT_EQ(text("BalanceText"), "5000") << c.what;
    EXPECT_TRUE(ui()->cloned.empty()) << c.what;
  }
}

// Bets restored from the server's copy are the server's: cancel and repeat leave them and
// the balance alone, whatever they add up to against the balance left.
TEST_F(OfflineTable, RestoredBetsSurviveCancelAndRepeat) {
  const struct {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"cancel", [this] { ui()->CancelBet(); }},
      {"repeat", [this] { ui()->repeatbtn(); }},
  };
  for (const auto& c : cases) {
    if (&c != &cases[0]) fresh();
    prefs().set_float("points", 150);  // less than the restored 300
    ui()->ReportBalance(150);
    remember_round();
    Andarwithin::confirmed = true;
    Ui::withinRound = 7;
    join(30, 7);
    ui()->RestoreConfirmedRound(7);
    EXPECT_EQ(text("Text_A_bet"), "100") << c.what;
    EXPECT_EQ(text("BalanceText"), "150") << c.what;
    c.act();
    frame();
    EXPECT_EQ(text("Text_A_bet"), "100") << c.what;
    EXPECT_EQ(text("Text_Andar_bet"), "200") << c.what;
    EXPECT_EQ(text("BalanceText"), "150") << c.what;
    EXPECT_TRUE(ui()->isBetConfirmed()) << c.what;
  }
}

// The count-up ends on the balance as it stands plus the win, whatever the win reply
// computed earlier.
TEST_F(OfflineTable, TakeCountsTheWinIntoTheBalanceAsItStands) {
  const struct {
    int win;
    double lasts;  // seconds the count-up runs at most
  } cases[] = {{100, 4}, {3, 4.2}, {5, 4}};
  for (const auto& c : cases) {
    if (&c != &cases[0]) fresh();
    join(30);
    results()->winPoint = c.win;
    results()->winround = 1;  // stale: what a reply long ago computed
    find("WinAmountText")->GetComponent<engine::Text>()->set_text(std::to_string(c.win));
    ui()->ReportBalance(4200);
    results()->TakeBet();
    if (c.win == 3) {
      run_for(3.5);
      EXPECT_EQ(text("WinAmountText"), "3");  // steps of 0 until the 4 s are up
    }
    ASSERT_TRUE(run_until([&] { return text("WinAmountText") == "0"; }, c.lasts)) << c.win;
    EXPECT_EQ(ui()->balance(), 4200 + c.win) << c.win;
    EXPECT_EQ(text("BalanceText"), std::to_string(4200 + c.win)) << c.win;
    EXPECT_EQ(prefs().get_float("points"), 4200.f + static_cast<float>(c.win));
    EXPECT_TRUE(results()->spinnow());
  }
}

TEST_F(OfflineTable, OnWinAmountSettlesAndClearsThePendingWin) {
  join(30);
  results()->winPoint = 40;
  find("WinAmountText")->GetComponent<engine::Text>()->set_text("40");
  ui()->Take_Bet_response("not a record");
  EXPECT_EQ(text("WinAmountText"), "40");
  ui()->Take_Bet_response(R"({"win_point":40,"balance":4321.5})");
  EXPECT_EQ(text("BalanceText"), "4321.5");
  EXPECT_EQ(text("WinAmountText"), "0");
  EXPECT_EQ(results()->winPoint, 0);
  EXPECT_TRUE(results()->spinnow());
  tap_spot(Spots::Andar);  // betting goes on
  EXPECT_EQ(text("Text_Andar_bet"), "10");
}

// A spot takes a stake of exactly 10000 and refuses the chip past it, with no chip drawn.
TEST_F(OfflineTable, SpotCapAndCancel) {
  join(30);
  ui()->ReportBalance(14990);
  ASSERT_TRUE(ui()->roundStakes().Place("A", 9990));
  tap_spot(Spots::A);
  EXPECT_EQ(text("Text_A_bet"), "10000");
  EXPECT_EQ(chips()->ChipCount(), 1u);
  tap_spot(Spots::A);
  EXPECT_TRUE(ui()->limit);
  EXPECT_EQ(text("Text_A_bet"), "10000");
  EXPECT_EQ(text("BalanceText"), "4990");
  EXPECT_EQ(chips()->ChipCount(), 1u);
  EXPECT_TRUE(visible("CancelBetBtn"));
  tap_spot(Spots::_7);  // after a refusal, the next chip is drawn again
  EXPECT_EQ(chips()->ChipCount(), 2u);

  // A bot's chip on the table goes with the player's when the bets are cancelled.
  chips()->CreateChip({0, 0, 0}, Shared::Chip::Chip50, Spots::Bahar, 8);
  ui()->CancelBet();
  EXPECT_EQ(text("BalanceText"), "14990");  // the round's whole total back
  EXPECT_EQ(text("Text_A_bet"), "");
  EXPECT_FALSE(visible("CancelBetBtn"));
  frames(60);
  EXPECT_EQ(chips()->ChipCount(), 0u);
  EXPECT_EQ(engine::world().find("Chip50"), nullptr);
}

TEST_F(OfflineTable, SideMenuSoundAndRules) {
  auto* menu = find("SideMenu")->GetComponent<AndarBaharLeftSideMenu>();
  EXPECT_FALSE(visible("SideMenu"));
  menu->ShowPopup();
  EXPECT_TRUE(visible("SideMenu"));
  const struct {
    const char* icon;
    AndarBaharLeftSideMenu::Sound state;
  } presses[] = {{"sound_on", AndarBaharLeftSideMenu::Sound::soundOn}, {"sound_off", AndarBaharLeftSideMenu::Sound::soundOff}};
  for (const auto& p : presses) {
    menu->soundBtn->click();
    EXPECT_EQ(find("SoundIcon")->GetComponent<engine::Image>()->sprite(), p.icon);
    EXPECT_EQ(menu->currentSoundState, p.state);
  }
  menu->rulesBtn->click();
  EXPECT_TRUE(visible("RulesPanel"));
  menu->rulesBackBtn->click();
  EXPECT_FALSE(visible("RulesPanel"));
}

TEST_F(OfflineTable, LeaveWithoutAnEchoStillLeaves) {
  join(30);
  tap_spot(Spots::Heart);
  ui()->BackButton();
  frames(5);
  EXPECT_EQ(engine::world().active_scene_name(), "AndarBahar 1");
  run_for(2.1);
  frame();
  EXPECT_EQ(engine::world().active_scene_name(), "MainScene");
  EXPECT_TRUE(log_.contains("no echo within the request time-out"));
  // The file names the account that is logged in.
  auto saved = savebinary::LoadPlayerAndar();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->devicedetails, kDemoId);
  EXPECT_EQ(saved->heartb_binary, 10);
}

}  // namespace
}  // namespace andar_test
