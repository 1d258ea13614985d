/*
 * Runs the lobby against the fixture's backend and checks how a login is kept up, watched and
 * ended. Each test drives frames of game time, then compares four views of the outcome: the
 * server's recorded state, the captured log, the stored preferences and what the scene shows. The
 * watch and the user details are reached through static members, so they carry over from one scene
 * to the next, and a test that logs in several times depends on each exit having reset them. Tests
 * that read announcements connect the socket first, because those are counted on the latest link.
 */
#include "LobbyScripts/onlinechecker.h"

#include <gtest/gtest.h>

#include <functional>

#include "Lobby/VudorEvadora/Scripts/DBPlayerPrefs.h"
#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "LobbyScripts/GenerateDeviceIdClass.h"
#include "scenes/register_all.h"
#include "tests/LobbyScripts/lobby_fixture.h"

namespace lobby_test {
namespace {

class Session : public LobbyTest {
 protected:
  std::size_t checks() { return state()["checks"].size(); }
  // Counts the checks that arrive over `seconds` of frames.
  std::size_t checks_during(double seconds) {
    // Taking the difference keeps checks from earlier steps of the same test out of the result.
    const std::size_t before = checks();
    run_for(seconds);
    return checks() - before;
  }
  // "onEnterLobby" sent on the latest link.
  std::size_t announcements() {
    const auto sent = backend_.sent("latest", "onEnterLobby");
    // A reply without "events" counts as zero, so this can be polled before anything has been
    // announced.
    return sent.contains("events") ? sent["events"].size() : 0;
  }
};

TEST_F(Session, TheWatchChecksEveryTenSecondsAndOneLoopOnly) {
  login_demo();
  ASSERT_TRUE(onlinechecker::instant->Watching());
  ASSERT_TRUE(server_seen("checks", 1));
  // The login itself causes the first check. The next is due 10 s later, so 9.5 s must stay quiet
  // and the following second, up to 10.5 s, must hold exactly one.
  EXPECT_EQ(checks_during(9.5), 0u);
  EXPECT_EQ(checks_during(1.0), 1u);
  // A second login in the same run replaces the loop instead of adding one.
  onlinechecker::instant->storedata("VQ1234567890", GenerateDeviceIdClass::GenerateUniqueIdentifier1());
  // Two checks came before, at login and after ten seconds; the third is sent at once by
  // storedata.
  ASSERT_TRUE(server_seen("checks", 3));
  // A surviving old loop would fire about 9.5 s from here, so this window or the next would count
  // one check too many.
  EXPECT_EQ(checks_during(9.5), 0u);
  EXPECT_EQ(checks_during(1.0), 1u);
  EXPECT_EQ(checks_during(10.5), 1u);
}

TEST_F(Session, TheWatchIsOneObjectForTheWholeRun) {
  start_login_scene();
  onlinechecker* first = onlinechecker::instant.get();
  ASSERT_NE(first, nullptr);
  // The object lives in the kept scene, which is why loading another scene leaves it alone.
  EXPECT_EQ(first->gameObject()->scene(), &engine::world().kept_scene());
  // Loading the login scene a second time is what could bring in a second watch.
  engine::world().load_scene("Login");
  ASSERT_TRUE(run_until([&] { return LoginScript::Instance != nullptr; }, 0.2));
  frame();
  EXPECT_EQ(onlinechecker::instant.get(), first);
  int copies = 0;
  engine::world().for_each_object([&](engine::GameObject* o) {
    // A duplicate already marked for destruction may still be listed, so it is not counted as a
    // copy.
    if (o->GetComponent<onlinechecker>() && !o->destroy_pending()) ++copies;
  });
  EXPECT_EQ(copies, 1);
}

TEST_F(Session, AnUnreadableOrFailedCheckIsLoggedAndTheLoopGoesOn) {
  login_demo();
  ASSERT_TRUE(server_seen("checks", 1));
  for (const char* mode : {"garbage", "status500"}) {
    SCOPED_TRACE(mode);
    control("checkmode", {{"mode", mode}});
    // Each window outlasts the period by half a second. With checks at about 10, 20, 30 and 40 s,
    // the windows ending at 10.5, 21, 31.5 and 42 s hold one each.
    EXPECT_EQ(checks_during(10.5), 1u);
    EXPECT_EQ(checks_during(10.5), 1u);
    EXPECT_EQ(active(), "MainScene");
  }
  EXPECT_TRUE(log_.contains("check login reply unreadable"));
  EXPECT_TRUE(log_.contains("this was a faliure"));

  // A reply nested 100 000 deep (it overflowed the stack at every start) is unreadable too.
  control("checkmode", {{"mode", "json"}});
  ASSERT_EQ(backend_.post("/api/hostiletest/stage", {{"path", "/auth/checklogin"}, {"deep", 100000}, {"times", 2}}).status,
            200);
  // Two periods pass here, enough for both staged deep replies to be fetched. The check counted at
  // the end then shows that the loop survived them.
  run_for(21);
  EXPECT_EQ(active(), "MainScene");
  EXPECT_TRUE(log_.contains("nested deeper than"));
  EXPECT_EQ(checks_during(10.5), 1u) << "the loop goes on";
}

TEST_F(Session, AnotherDeviceTakingTheAccountLogsThisOneOut) {
  login_demo();
  ASSERT_TRUE(server_seen("checks", 1));
  // Only the server's binding changes; this client learns of it at its next check, so the wait
  // below is longer than one ten-second period.
  control("bind", {{"email", "VQ1234567890"}, {"device_id", "another-device"}});
  ASSERT_TRUE(run_until([&] { return active() == "Login"; }, 12));
  ASSERT_TRUE(log_.contains("Player logged in from another device. Logging out."));
  // Comparing the whole list also proves that the logout was posted only once.
  EXPECT_EQ(state()["logouts"], (nlohmann::json{"VQ1234567890"}));
  EXPECT_FALSE(prefs().has_key("email"));
  EXPECT_FALSE(engine::CredentialStore::instance().get("password").has_value());
  ASSERT_TRUE(run_until([&] { return text_of("loginMessage") == "LogOut Successfully"; }, 0.2));
  // The watch ended with the login, and the splash finds nothing to log in with.
  EXPECT_FALSE(onlinechecker::instant->Watching());
  ASSERT_TRUE(run_until([&] { return visible("LoginPanel"); }, 3));
  const std::size_t seen = checks();
  // 21 s would hold two checks if the loop were still running.
  run_for(21);
  EXPECT_EQ(checks(), seen);
}

TEST_F(Session, TheLogoutButtonPostsClearsAndStopsTheWatch) {
  login_demo();
  prefs().set_string("Vantor_Sound", "true");
  click("LogoutBtn");
  click("LogoutBtn");  // a second press while the first is under way does nothing more
  ASSERT_TRUE(run_until([&] { return active() == "Login"; }));
  EXPECT_EQ(state()["logouts"], (nlohmann::json{"VQ1234567890"}));
  EXPECT_FALSE(prefs().has_key("email"));
  EXPECT_FALSE(prefs().has_key("Vantor_Sound"));  // the settings are back at their defaults
  // This key is set although the account's keys are gone, so the logout must write it after
  // clearing the preferences or spare it. Clearing last would lose it.
  EXPECT_EQ(prefs().get_int("ShowLogoutMessage"), 1);
  const std::size_t seen = checks();
  run_for(21);
  EXPECT_EQ(checks(), seen);
  EXPECT_EQ(text_of("loginMessage"), "LogOut Successfully");
}

TEST_F(Session, ALogoutThatCannotReachTheServerStillLogsOut) {
  login_demo();
  // The host is changed only after the login, which needs the real backend. From here on the
  // logout post has nothing to connect to.
  Shared::AppSettings::Get().host = "http://127.0.0.1:1";
  click("LogoutBtn");
  ASSERT_TRUE(run_until([&] { return active() == "Login"; }));
  EXPECT_TRUE(log_.contains("Backend logout failed: "));
  EXPECT_FALSE(prefs().has_key("email"));
}

TEST_F(Session, TheLobbySocketAnnouncesTheLoggedInAccountOnEveryOpen) {
  connect_lobby_socket();
  ASSERT_TRUE(run_until_network([&] { return announcements() >= 2; }));
  // Before any login, the account is 0; "open" is raised twice per connection.
  const auto sent = backend_.sent("latest", "onEnterLobby");
  for (const auto& e : sent["events"])
    EXPECT_EQ(e["data"], (nlohmann::json{{"playerId", "0"}, {"profilePic", ""}, {"balance", ""}, {"gameId", ""}}));
  login_demo();
  // The account is announced when a link opens, so the link is dropped after the login to force an
  // open that carries the new id.
  backend_.drop("latest");
  ASSERT_TRUE(run_until_network([&] { return announcements() >= 2; }));
  EXPECT_EQ(backend_.sent("latest", "onEnterLobby")["events"][0]["data"]["playerId"], "1");
}

TEST_F(Session, ForceExitForThisUserAndDeviceClearsTheLogin) {
  connect_lobby_socket();
  login_demo();
  ASSERT_TRUE(run_until_network([&] { return announcements() >= 2; }));
  const std::string device = GenerateDeviceIdClass::GenerateUniqueIdentifier1();
  const struct {
    const char* email;
    std::string device;
  } ignored[] = {{"VQ1234567891", device}, {"1234567890", "another-device"}, {"", device}};
  // Counts the log lines that mark a handled event. Waiting for this number to rise proves that
  // the client has processed the push, so an unchanged scene means it was ignored and not merely
  // late.
  const auto handled = [&] {
    std::size_t n = 0;
    for (const auto& line : log_.lines()) n += line == "force exit";
    return n;
  };
  // The rows name another account, another device and no account; none of them may end this login.
  for (const auto& c : ignored) {
    const std::size_t before = handled();
    backend_.push("latest", "OnForceExit", {{"email", c.email}, {"device_id", c.device}});
    ASSERT_TRUE(run_until_network([&] { return handled() > before; })) << c.email;
    // A few more frames give a wrongly started scene change time to show.
    run_for(0.1);
    EXPECT_EQ(active(), "MainScene") << c.email;
    EXPECT_EQ(prefs().get_string("email"), kDemoId) << c.email;
  }
  // Another device logs in to the same account: the server tells this one to leave.
  backend_.post("/api/auth/login", {{"email", "VQ1234567890"}, {"password", kDemoPassword}, {"device_id", "phone-2"}});
  ASSERT_TRUE(run_until_network([&] { return active() == "Login"; }));
  EXPECT_FALSE(prefs().has_key("email"));
  EXPECT_FALSE(onlinechecker::instant->Watching());
  EXPECT_TRUE(state()["logouts"].empty());  // no logout post on this path
  ASSERT_TRUE(run_until([&] { return text_of("loginMessage") == "Please Now Login"; }, 0.2));
}

// Whatever ends a login, nothing of its account stays: the next announcement after a
// reconnect names no one, and the next login of the run starts from an empty user.
TEST_F(Session, EveryWayOutOfALoginForgetsTheAccount) {
  connect_lobby_socket();
  const std::string device = GenerateDeviceIdClass::GenerateUniqueIdentifier1();
  const struct {
    const char* path;
    std::function<void()> leave;
  } cases[] = {
      {"logout button", [&] { click("LogoutBtn"); }},
      {"settings reset", [&] {
         click("settingBtn");
         click("ClearDataBtn");
       }},
      {"force exit", [&] { backend_.push("latest", "OnForceExit", {{"email", kDemoId}, {"device_id", device}}); }},
      {"another device", [&] { control("bind", {{"email", "VQ1234567890"}, {"device_id", "another-device"}}); }},
      // The games' throw-outs delete every preference the same way.
      {"throw-out", [&] {
         // This case has no button: the test wipes the preferences and loads the scene itself, so
         // the user details must be reset without any logout code being called.
         MarloPlugin::DBPlayerPrefs::DeleteAll();
         engine::world().load_scene("Login");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    login_demo();
    ASSERT_EQ(UserDetail::UserId, 1);
    // Non-default values are planted here so that the zeros and empty strings checked below can
    // only come from a reset.
    UserDetail::ProfileId = 3, UserDetail::Balance = 900, UserDetail::Safechip = 40;
    UserDetail::refer_id = "R7", UserDetail::MobileNo = "5550100";
    c.leave();
    // The "another device" case is noticed only at the next ten-second check, so the limit is set
    // above one period.
    ASSERT_TRUE(run_until_network([&] { return active() == "Login"; }, std::chrono::seconds(15)));
    EXPECT_EQ(UserDetail::UserId, 0);
    EXPECT_EQ(UserDetail::ID, "");
    EXPECT_EQ(UserDetail::Name, "");
    EXPECT_EQ(UserDetail::ProfileId, 0);
    EXPECT_EQ(UserDetail::refer_id, "");
    EXPECT_EQ(UserDetail::Balance, 0);
    EXPECT_EQ(UserDetail::MobileNo, "");
    EXPECT_EQ(UserDetail::Safechip, 0);
    backend_.drop("latest");
    ASSERT_TRUE(run_until_network([&] { return announcements() >= 2; }));
    EXPECT_EQ(backend_.sent("latest", "onEnterLobby")["events"][0]["data"]["playerId"], "0");
  }
}

TEST_F(Session, TheServersDisconnectedEventToastsAndQuits) {
  connect_lobby_socket();
  ASSERT_TRUE(run_until_network([&] { return announcements() >= 1; }));
  backend_.push("latest", "disconnected");
  ASSERT_TRUE(run_until_network([&] { return platform_->quit_requested(); }));
  // Comparing the full list means that no other toast may appear and that this one may not be
  // repeated.
  EXPECT_EQ(platform_->toast_texts(), (std::vector<std::string>{"Disconnected From Server"}));
}

TEST_F(Session, TheAppGoesFromItsFirstSceneThroughTheLoginToTheLobbyAndBack) {
  // The connection made by the first scene is under test, so connect_lobby_socket is not used and
  // the token has to be in place before that scene loads.
  Shared::AppSettings::Get().access_token = backend_.token();
  engine::world().load_scene(scenes::kFirstScene);
  ASSERT_TRUE(run_until([&] { return active() == "Login"; }, 1.1));
  // With the 1.1 s limit above, this brackets the handover to the login scene: not before 1.0 s
  // and not much after.
  EXPECT_GE(engine::Time::time, 1.0);
  // The lobby's handler sits on the kept connection object: announced before any login.
  ASSERT_TRUE(run_until_network([&] { return announcements() >= 2; }));
  ASSERT_TRUE(run_until([&] { return visible("LoginPanel"); }, 3));
  type_and_login(kDemoId, kDemoPassword);
  ASSERT_TRUE(run_until([&] { return active() == "MainScene"; }));
  backend_.push("latest", "OnForceExit", {{"email", "VQ1234567890"},
                                          {"device_id", GenerateDeviceIdClass::GenerateUniqueIdentifier1()}});
  ASSERT_TRUE(run_until_network([&] { return active() == "Login"; }));
  EXPECT_FALSE(prefs().has_key("email"));
}

}  // namespace
}  // namespace lobby_test
