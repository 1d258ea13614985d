#include "LobbyScripts/HomeScript.h"

#include <gtest/gtest.h>

#include <string_view>

#include "LobbyScripts/PanelOpeners.h"
#include "LobbyScripts/SettingScript.h"
#include "Shared/Points.h"
#include "tests/LobbyScripts/lobby_fixture.h"

namespace lobby_test {
namespace {

class Home : public LobbyTest {};

TEST(HomeScriptFormat, PointsAreShownWithTwoDecimals) {
  const struct {
    double in;
    const char* out;
  } cases[] = {{1250, "1250.00"}, {0, "0.00"}, {987.5, "987.50"}, {0.005, "0.01"}};
  for (const auto& c : cases) EXPECT_EQ(HomeScript::FormatPoints(c.in), c.out) << c.in;
}

TEST_F(Home, TheRefreshShowsAndStoresTheServerBalance) {
  login_demo();
  ASSERT_TRUE(run_until([&] { return text_of("Balance") == "5000.00"; }));
  // Figures past a float's 24 bits and an int's 31 are kept to the point.
  const struct {
    nlohmann::json balance;
    const char* shown;
    double stored;
  } cases[] = {{987, "987.00", 987},
               {"250", "250.00", 250},
               {12.75, "12.75", 12.75},
               {100000, "100000.00", 100000},
               {5000000, "5000000.00", 5000000},
               {123456789, "123456789.00", 123456789},
               {2147483647, "2147483647.00", 2147483647}};
  std::size_t asked = state()["balances"].size();
  for (const auto& c : cases) {
    control("balance", {{"email", "VQ1234567890"}, {"balance", c.balance}});
    click("RefreshBtn");
    ASSERT_TRUE(server_seen("balances", ++asked));
    ASSERT_TRUE(run_until([&] { return text_of("Balance") == c.shown; }, 2)) << c.balance << " " << text_of("Balance");
    EXPECT_EQ(Shared::StoredPoints(), c.stored) << c.balance;
  }
}

TEST_F(Home, ABalanceReplyWithoutAFigureChangesNothing) {
  login_demo();
  ASSERT_TRUE(run_until([&] { return text_of("Balance") == "5000.00"; }));
  const nlohmann::json hostile[] = {"lots", "", -1, "-1", -2147483648LL, "9.223372e+18",
                                    nlohmann::json(9223372036854775808ULL), "18446744073709551616.00", 1e308,
                                    "abc", nullptr};
  std::size_t asked = state()["balances"].size();
  for (const auto& balance : hostile) {
    control("balance", {{"email", "VQ1234567890"}, {"balance", balance}});
    click("RefreshBtn");
    ASSERT_TRUE(server_seen("balances", ++asked));
    run_for(0.5);
    EXPECT_EQ(text_of("Balance"), "5000.00") << balance;
    EXPECT_EQ(Shared::StoredPoints(), 5000) << balance;
  }
  EXPECT_TRUE(log_.contains("balance reply: no figure in data.balance; balance unchanged"));
  // An unknown account has no data; the server being away gives no reply at all.
  prefs().set_string("email", "5555555555");
  click("RefreshBtn");
  Shared::AppSettings::Get().host = "http://127.0.0.1:1";
  click("RefreshBtn");
  run_for(0.5);
  EXPECT_EQ(text_of("Balance"), "5000.00");
}

TEST_F(Home, GameButtonsLoadTheirScenesOnce) {
  login_demo();
  const struct {
    const char* button;
    const char* scene;
    bool on_top;
    bool locks;
    bool waits = false;  // a room that stays behind the lobby until its first sync
    const char* back = "BackToLobby";
  } cases[] = {
      {"DragonBtn", "DragonScene", false, false, false, "ExitBtn"}, {"Bingo", "Bingo", false, false},
      {"JokerBonus", "JokerBonusGameScene", false, false}, {"AndarBahar", "AndarBahar 1", false, true},
      {"TriplefunBtn", "TripleFun2", false, false, false, ""},     {"RouletteBtn", "New_RouletteGame", true, true, true},
      {"FunTargetBtn", "Fun Target", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    auto* b = widget<engine::Button>(c.button);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->interactable());
    EXPECT_TRUE(b->click());
    if (c.locks) {
      EXPECT_FALSE(b->click());  // a second quick press loads nothing more
    }
    frame();
    EXPECT_TRUE(engine::world().is_loaded(c.scene));
    if (c.waits) {
      // No link in this test: the room never syncs and the lobby stays in front.
      frame();
      EXPECT_EQ(active(), "MainScene");
      engine::world().load_scene("MainScene");
      ASSERT_TRUE(run_until([&] { return !engine::world().is_loaded(c.scene); }, 0.2));
      frame();
      EXPECT_TRUE(widget<engine::Button>(c.button)->interactable());
      continue;
    }
    // The stand-in takes over from a lobby it was loaded on top of, as a room does.
    frame();
    EXPECT_EQ(active(), c.scene);
    EXPECT_FALSE(engine::world().is_loaded("MainScene"));
    if (engine::world().find("SideLobbyBtn", true)) {  // a table whose back button awaits the room's echo
      click("MenuBtn");
      click("SideLobbyBtn");
    } else if (std::string_view(c.back).empty()) {
      // The Triple Chance room leaves through the server's echo, which this test has no link
      // for: the lobby is loaded directly.
      engine::world().load_scene("MainScene");
    } else {
      click(engine::world().find(c.back) ? c.back : "CloseBtn");  // a built game's own way back
    }
    ASSERT_TRUE(run_until([&] { return active() == "MainScene"; }, 0.2));
    frame();
    EXPECT_TRUE(widget<engine::Button>(c.button)->interactable());  // the lobby started afresh
  }
}

TEST_F(Home, ScenesThatDoNotExistLeaveTheLobbyAsItWas) {
  login_demo();
  for (const char* name : {"RiradBtn", "Dorovoz"}) {
    click(name);
    frame();
    frame();
    EXPECT_EQ(active(), "MainScene") << name;
    EXPECT_TRUE(widget<engine::Button>(name)->interactable()) << name;
  }
  EXPECT_TRUE(log_.contains("Scene Rirad is not in this build"));
  EXPECT_TRUE(log_.contains("Scene Dorovoz is not in this build"));
}

TEST_F(Home, StartShowsTheStoredLoginAndTheBlinkPlaysOncePerLogin) {
  login_demo();
  EXPECT_EQ(text_of("NameTxt"), "VQ1234567890");
  EXPECT_EQ(text_of("IDTxt"), "id:1");
  auto* blink = HomeScript::Instance->blinkAnimator;
  ASSERT_NE(blink, nullptr);
  EXPECT_TRUE(blink->enabled());
  EXPECT_EQ(prefs().get_int("AnimationPlayedThisSession"), 1);
  // A return from a game does not play it again; the redraw shows the name alone.
  engine::world().load_scene("MainScene");
  frame();
  frame();
  EXPECT_FALSE(HomeScript::Instance->blinkAnimator->enabled());
  HomeScript::Instance->ShowHomeUI();
  EXPECT_EQ(text_of("NameTxt"), "1234567890");
}

TEST_F(Home, PanelButtonsOpenTheirPanels) {
  login_demo();
  // Until a panel registers how it opens, its button shows the panel's root.
  click("ShopBtn");
  EXPECT_TRUE(visible("ShopPanel"));
  int opened = 0;
  LobbyScripts::SetPanelOpener("RankBtn", [&] { ++opened; });
  click("RankBtn");
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(visible("RankPanel"));
  LobbyScripts::ClearPanelOpener("RankBtn");
  click("settingBtn");
  EXPECT_TRUE(visible("SettingPanel"));
}

TEST_F(Home, TheComingSoonPopupGrowsHoldsAndGoes) {
  login_demo();
  click("ComingSoonBtn");
  frame();
  EXPECT_TRUE(visible("ComingSoonPopup"));
  run_for(0.4);
  EXPECT_NEAR(find("ComingSoonPopup")->rect().scale.x, 1.f, 1e-3);
  click("ComingSoonBtn");  // again from scale 0
  frame();
  EXPECT_LT(find("ComingSoonPopup")->rect().scale.x, 0.5f);
  run_for(1.9);
  EXPECT_TRUE(visible("ComingSoonPopup"));  // the first sequence's end does not hide the second
  run_for(0.3);
  EXPECT_FALSE(visible("ComingSoonPopup"));
}

TEST_F(Home, TheBackKeyQuitsFromTheLobby) {
  login_demo();
  EXPECT_FALSE(platform_->quit_requested());
  engine::Input::press_key(engine::KeyCode::Escape);
  frame();
  EXPECT_TRUE(platform_->quit_requested());
}

TEST_F(Home, PauseAndQuitTellTheServerTheDeviceWentAway) {
  login_demo();
  engine::world().application_pause(true);
  ASSERT_TRUE(server_seen("logouts", 1));
  EXPECT_EQ(prefs().get_string("email"), kDemoId);  // the login stays
  EXPECT_EQ(active(), "MainScene");
  engine::world().application_quit();
  EXPECT_EQ(state()["logouts"], (nlohmann::json{"VQ1234567890", "VQ1234567890", "VQ1234567890"}));
  EXPECT_FALSE(prefs().has_key("AnimationPlayedThisSession"));
}

TEST_F(Home, TheSettingsResetClearsTheLoginAndGoesToTheLoginScreen) {
  login_demo();
  prefs().set_string("Vantor_Music", "true");
  click("settingBtn");
  click("ClearDataBtn");
  ASSERT_TRUE(run_until([&] { return active() == "Login"; }, 0.2));
  EXPECT_FALSE(prefs().has_key("email"));
  EXPECT_FALSE(prefs().has_key("Vantor_Music"));
  EXPECT_FALSE(engine::CredentialStore::instance().get("password").has_value());
  EXPECT_FALSE(onlinechecker::instant->Watching());
  ASSERT_TRUE(run_until([&] { return visible("LoginPanel"); }, 3));
}

}  // namespace
}  // namespace lobby_test
