/*
 * Plays the login screen from the splash to the lobby against the test server, by typing into the
 * real widgets and stepping frames. Each attempt goes from the fields through one request to
 * either a stored login and the main scene, or a message line with the panel still up. The tests
 * then compare four places that must agree: the widgets, the preferences and credential store,
 * UserDetail, and the server's own record of requests. LoginInFlight marks the end of an attempt,
 * so failure tests wait on it before they read the message.
 */
#include "LobbyScripts/LoginScript.h"

#include <gtest/gtest.h>

#include "LobbyScripts/GenerateDeviceIdClass.h"
#include "LobbyScripts/SplashScreenScript.h"
#include "tests/LobbyScripts/lobby_fixture.h"

namespace lobby_test {
namespace {

class Login : public LobbyTest {};

// The times add up to the splash's timeline: half full at 0.5 s, full by 1.02 s, still held then
// because the hold runs to 1.5 s, and gone by 1.52 s.
TEST_F(Login, FirstStartFillsTheRingInOneSecondThenShowsTheLoginPanel) {
  engine::world().load_scene("Login");
  frame();
  auto* ring = widget<engine::Image>("RingFillImg");
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(visible("SplashScreen"));
  EXPECT_FALSE(visible("LoginPanel"));
  run_for(0.5);
  // The tolerance of 0.06 allows for about three frames of 1/60 s, since the fill moves in frame
  // steps.
  EXPECT_NEAR(ring->fill_amount(), 0.5f, 0.06f);
  run_for(0.52);
  EXPECT_EQ(ring->fill_amount(), 1.f);
  EXPECT_TRUE(visible("SplashScreen"));  // held 0.5 s once full
  run_for(0.5);
  EXPECT_FALSE(visible("SplashScreen"));
  EXPECT_TRUE(visible("LoginPanel"));
  EXPECT_EQ(text_of("loginMessage"), "Please Now Login");
  EXPECT_TRUE(state()["logins"].empty());
  EXPECT_EQ(platform_->sleep_timeout(), engine::SleepTimeout::NeverSleep);
}

TEST_F(Login, SuccessStoresTheLoginAndEntersTheLobby) {
  start_login_scene();
  type_and_login(kDemoId, kDemoPassword);
  ASSERT_TRUE(run_until([&] { return active() == "MainScene"; }));

  EXPECT_EQ(prefs().get_string("email"), kDemoId);
  EXPECT_EQ(engine::CredentialStore::instance().get("password"), kDemoPassword);
  // The type is checked apart from the value because preferences are typed: points has to be
  // stored as a float, not as text or an integer.
  EXPECT_EQ(prefs().type_of("points"), engine::Preferences::Type::Float);
  EXPECT_EQ(prefs().get_float("points"), 5000.f);
  EXPECT_EQ(prefs().get_string("roulettestarted"), "true");
  EXPECT_EQ(prefs().get_string("andarpaused"), "false");
  EXPECT_EQ(UserDetail::Name, kDemoId);
  EXPECT_EQ(UserDetail::UserId, 1);  // the account's id from the reply, not 0
  EXPECT_EQ(UserDetail::ID, "1");

  // The request: "VQ" + the typed id, this device's id; the watch's first check, then the claim.
  ASSERT_TRUE(server_seen("forcelogins", 1));
  // One snapshot is taken after the claim has arrived. The login and the first check come before
  // the claim, so all three records are in it.
  const auto s = state();
  ASSERT_EQ(s["logins"].size(), 1u);
  const std::string device = GenerateDeviceIdClass::GenerateUniqueIdentifier1();
  EXPECT_EQ(s["logins"][0], (nlohmann::json{{"email", "VQ1234567890"}, {"device_id", device}}));
  ASSERT_GE(s["checks"].size(), 1u);
  EXPECT_EQ(s["checks"][0], (nlohmann::json{{"email", "VQ1234567890"}, {"device_id", device}}));
  EXPECT_EQ(s["forcelogins"][0], (nlohmann::json{{"email", "VQ1234567890"}, {"newDeviceId", device}}));
  // The server records the claim before its reply gets back, so the reply needs a wait of its own.
  ASSERT_TRUE(run_until([&] { return log_.contains("Force login response: "); }));

  // The lobby shows the stored login.
  ASSERT_TRUE(run_until([&] { return text_of("Balance") == "5000.00"; }));
  EXPECT_EQ(text_of("NameTxt"), "VQ1234567890");
  EXPECT_EQ(text_of("IDTxt"), "id:1");

  // Neither the password that was sent nor the reply's password column went anywhere.
  for (const auto& line : log_.lines()) {
    EXPECT_EQ(line.find(kDemoPassword), std::string::npos) << line;
    EXPECT_EQ(line.find(kPasswordColumn), std::string::npos) << line;
  }
  // Every stored key is searched, not just the expected ones, so a password written under a new
  // key would also be found.
  for (const auto& key : prefs().keys()) {
    EXPECT_NE(prefs().get_string(key), kDemoPassword) << key;
    EXPECT_NE(prefs().get_string(key), kPasswordColumn) << key;
  }
}

TEST_F(Login, AButtonPressedWhileALoginIsInFlightSendsNothingMore) {
  start_login_scene();
  type_and_login(kDemoId, kDemoPassword);
  auto* login = LoginScript::Instance.get();
  // This has to hold before the extra clicks, or they would not be testing a login in flight.
  ASSERT_TRUE(login->LoginInFlight());
  click("LoginBtn");
  click("LoginBtn");
  // The field changes before the reply: the login stored is the one that was sent.
  widget<engine::InputField>("PlayerID")->set_text_from_user("1234567891");
  ASSERT_TRUE(run_until([&] { return active() == "MainScene"; }));
  // Twelve more frames give a wrongly sent second request time to reach the server before the
  // count is read.
  run_for(0.2);
  EXPECT_EQ(state()["logins"].size(), 1u);
  EXPECT_EQ(prefs().get_string("email"), kDemoId);
}

// A wrong password, a short id and an unknown id all get the same words from the server. Each case
// types both fields again because a refusal empties them.
TEST_F(Login, RefusalsBlinkTheMessageAndClearTheFields) {
  const struct {
    const char* id;
    const char* password;
  } cases[] = {{kDemoId, "wrong"}, {"999", kDemoPassword}, {"0000000000", kDemoPassword}};
  start_login_scene();
  // The server's record is not reset between cases, so the expected count grows with each attempt:
  // 1, 2, 3.
  std::size_t sent = 0;
  for (const auto& c : cases) {
    type_and_login(c.id, c.password);
    ++sent;
    ASSERT_TRUE(server_seen("logins", sent)) << c.id;
    // Instance is tested before use because a login that went through by mistake would change the
    // scene. The failure text names the active scene for that reason.
    ASSERT_TRUE(run_until([&] { return LoginScript::Instance && !LoginScript::Instance->LoginInFlight(); }))
        << c.id << " in " << active();
    frame();
    EXPECT_EQ(text_of("loginMessage"), "Invalid login id or password") << c.id << ": the server's words";
    EXPECT_EQ(widget<engine::InputField>("PlayerID")->text(), "") << c.id;
    EXPECT_EQ(widget<engine::InputField>("Password")->text(), "") << c.id;
    EXPECT_TRUE(visible("LoginPanel"));
    EXPECT_EQ(active(), "Login");
    // Checked after every refusal: a stored id or password would make the next start try to log in
    // with it.
    EXPECT_FALSE(prefs().has_key("email"));
    EXPECT_FALSE(engine::CredentialStore::instance().get("password").has_value());
  }
  // The line blinks: hidden at once, shown 0.5 s later, and shown for good after 4 s.
  type_and_login(kDemoId, "wrong");
  ASSERT_TRUE(run_until([&] { return !LoginScript::Instance->LoginInFlight(); }));
  // No extra frame is stepped here, unlike in the loop above, so that the hidden phase at the very
  // start of the blinking is caught.
  EXPECT_FALSE(visible("loginMessage"));
  run_for(0.5);
  EXPECT_TRUE(visible("loginMessage"));
  // Together with the 0.5 s before it this reaches 4.5 s, past the 4 s of blinking, so the line
  // has to be visible whatever phase it ended in.
  run_for(4);
  EXPECT_TRUE(visible("loginMessage"));
}

// The line shown depends on what the reply holds. A refusal without a message gets the fixed hint
// about the id, a message is shown even with an HTTP error code, and an HTTP error without a
// message counts as an unreadable reply.
TEST_F(Login, ARefusalWithoutWordsOrAnErrorWithThemShowsTheRightLine) {
  const struct {
    const char* what;
    nlohmann::json stage;
    const char* message;
  } cases[] = {
      {"refused, no message", {{"body", R"({"status":"401","data":null})"}}, "Please Enter Ten Digit LoginID"},
      {"HTTP 403 with a message", {{"httpStatus", 403}, {"body", R"({"status":403,"message":"Account blocked"})"}},
       "Account blocked"},
      {"HTTP 500 without one", {{"httpStatus", 500}, {"body", R"({"status":500})"}},
       "The server sent a reply that could not be read"},
  };
  start_login_scene();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json stage = c.stage;
    // The path is added here so that the table holds only what differs between the replies.
    stage["path"] = "/auth/login";
    ASSERT_EQ(backend_.post("/api/hostiletest/stage", stage).status, 200);
    type_and_login(kDemoId, kDemoPassword);
    ASSERT_TRUE(run_until([&] { return !LoginScript::Instance->LoginInFlight(); }, 10));
    frame();
    EXPECT_EQ(text_of("loginMessage"), c.message);
    EXPECT_EQ(active(), "Login");
  }
}

TEST_F(Login, NoReplyKeepsTheFieldsAndSaysSo) {
  // Nothing is expected to listen on this port, so the connection fails and no reply comes. It is
  // set before the scene loads, after SetUp has pointed the host at the test server.
  Shared::AppSettings::Get().host = "http://127.0.0.1:1";
  start_login_scene();
  type_and_login(kDemoId, kDemoPassword);
  ASSERT_TRUE(run_until([&] { return !LoginScript::Instance->LoginInFlight(); }, 10));
  // Unlike a refusal, a lost connection says nothing about the login itself, so the typed text
  // stays for another try.
  EXPECT_EQ(widget<engine::InputField>("PlayerID")->text(), kDemoId);
  EXPECT_EQ(widget<engine::InputField>("Password")->text(), kDemoPassword);
  EXPECT_EQ(text_of("loginMessage"), "No connection to the server");
  EXPECT_TRUE(visible("LoginPanel"));
  EXPECT_TRUE(log_.contains("Login failed: "));
  EXPECT_FALSE(prefs().has_key("email"));
  // The button works again once the attempt is over.
  click("LoginBtn");
  // This also depends on the kept fields, because a click with an empty field starts no attempt.
  EXPECT_TRUE(LoginScript::Instance->LoginInFlight());
}

// What a hostile or broken server can answer: each is a failed login with a message line,
// nothing stored, no lobby, and no crash (a reply nested 100 000 deep overflowed the stack).
TEST_F(Login, HostileRepliesFailWithAMessageAndStoreNothing) {
  // The last two object replies say status 200 and still have to fail: without an account id there
  // is no user to log in, and 0 is the value UserDetail::UserId has when nobody is.
  const struct {
    const char* what;
    nlohmann::json stage;
  } cases[] = {
      {"nested 100000 deep", {{"deep", 100000}}},
      {"status 200 without data", {{"body", R"({"status":"200","message":"ok","coins":10,"data":null})"}}},
      {"status 200 without an account id", {{"body", R"({"status":"200","data":{"coins":50,"username":"x"}})"}}},
      {"status 200 with account id 0", {{"body", R"({"status":"200","data":{"id":"0","coins":50}})"}}},
      {"not JSON", {{"body", "<html>gateway</html>"}}},
  };
  start_login_scene();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json stage = c.stage;
    stage["path"] = "/auth/login";
    ASSERT_EQ(backend_.post("/api/hostiletest/stage", stage).status, 200);
    log_.clear();
    type_and_login(kDemoId, kDemoPassword);
    ASSERT_TRUE(run_until([&] { return !LoginScript::Instance->LoginInFlight(); }, 10));
    frame();
    EXPECT_EQ(text_of("loginMessage"), "The server sent a reply that could not be read");
    EXPECT_TRUE(visible("LoginPanel"));
    EXPECT_EQ(active(), "Login");
    EXPECT_FALSE(prefs().has_key("email"));
    EXPECT_FALSE(engine::CredentialStore::instance().get("password").has_value());
    // Still the 0 that SetUp wrote, so a reply that fails halfway leaves no part of its user
    // behind.
    EXPECT_EQ(UserDetail::UserId, 0);
  }
  // Thirty frames give a watch or a claim, had one been started by mistake, time to reach the
  // server.
  run_for(0.5);
  EXPECT_TRUE(state()["checks"].empty()) << "no watch started";
  EXPECT_TRUE(state()["forcelogins"].empty());
}

TEST_F(Login, AnEmptyFieldSendsNothing) {
  start_login_scene();
  // std::pair deduces const char* for both members in each entry, so the two have the same type,
  // as the braced list of a range-for requires.
  for (const auto& [id, pw] : {std::pair{"", kDemoPassword}, std::pair{kDemoId, ""}}) {
    type_and_login(id, pw);
    // Read straight after the click with no frame between, so the empty field is caught before any
    // request starts.
    EXPECT_FALSE(LoginScript::Instance->LoginInFlight());
  }
  run_for(0.3);
  EXPECT_TRUE(state()["logins"].empty());
}

// The user id of 3 shows that this account's reply was really taken in, so the zero is its balance
// held at the lower limit and not a login that failed.
TEST_F(Login, ANegativeBalanceIsStoredAsZero) {
  start_login_scene();
  type_and_login("2000000001", "broke0001");
  ASSERT_TRUE(run_until([&] { return active() == "MainScene"; }));
  EXPECT_EQ(prefs().get_float("points"), 0.f);
  EXPECT_EQ(UserDetail::UserId, 3);
}

// Both halves of the login are needed, the id from the preferences and the password from the
// credential store. No button is clicked, so the one request comes from the scene itself.
TEST_F(Login, TheNextStartLogsInByItself) {
  prefs().set_string("email", kDemoId);
  engine::CredentialStore::instance().set("password", kDemoPassword);
  engine::world().load_scene("Login");
  ASSERT_TRUE(run_until([&] { return active() == "MainScene"; }, 5));
  EXPECT_GE(engine::Time::time, 1.5);  // not before the splash ended
  EXPECT_EQ(state()["logins"].size(), 1u);
}

// An automatic login that fails has to end at the usable form. Only a refusal removes the stored
// password; after a lost connection it stays, so the next start can try again.
TEST_F(Login, AnAutoLoginThatFailsShowsTheLoginPanel) {
  const struct {
    const char* what;
    const char* stored_password;  // nullptr: no credential stored
    bool server_down;
    std::size_t sent;
    bool password_kept;  // a refused one is forgotten, or every start is refused again
    const char* message;
  } cases[] = {
      {"refused", "stale-password", false, 1, false, "Invalid login id or password"},
      {"id without credential", nullptr, false, 0, false, "Please Now Login"},
      {"no reply", kDemoPassword, true, 0, true, "No connection to the server"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The world goes first, so that no object of the last case is alive while its stored data is
    // deleted.
    engine::world().reset();
    prefs().delete_all();
    prefs().set_string("email", kDemoId);
    if (c.stored_password) engine::CredentialStore::instance().set("password", c.stored_password);
    // Empties the server's record, so each count starts from zero: the second case expects 0 after
    // the first has sent 1.
    control("reset");
    Shared::AppSettings::Get().host = c.server_down ? "http://127.0.0.1:1" : backend_.base_url();
    engine::world().load_scene("Login");
    ASSERT_TRUE(run_until([&] { return visible("LoginPanel"); }, 8));
    EXPECT_EQ(active(), "Login");
    // The record is read through the backend and not through the app's host setting, so it can be
    // read even in the case where the app cannot reach the server.
    EXPECT_EQ(state()["logins"].size(), c.sent);
    EXPECT_EQ(engine::CredentialStore::instance().get("password").has_value(), c.password_kept);
    EXPECT_EQ(text_of("loginMessage"), c.message);
  }
}

TEST_F(Login, TheMessageAfterALogoutIsShownOnce) {
  prefs().set_int("ShowLogoutMessage", 1);
  engine::world().load_scene("Login");
  // The limit of 0.1 s is about six frames, so the line has to be set at the start of the scene
  // and not when the splash ends.
  ASSERT_TRUE(run_until([&] { return text_of("loginMessage") == "LogOut Successfully"; }, 0.1));
  EXPECT_FALSE(prefs().has_key("ShowLogoutMessage"));
  // Loading the scene again stands for the next start. With the key gone the ordinary line is
  // back.
  engine::world().load_scene("Login");
  ASSERT_TRUE(run_until([&] { return text_of("loginMessage") == "Please Now Login"; }, 0.1));
}

TEST_F(Login, GuestAndChatButtons) {
  start_login_scene();
  auto* login = LoginScript::Instance.get();
  login->phoneNumber = "911234567890";
  click("OpenWhatsApp");
  EXPECT_EQ(platform_->opened_urls, (std::vector<std::string>{"whatsapp://send?phone=911234567890"}));
  // From here on the fake platform refuses to open addresses, so the second click takes the
  // failure path.
  platform_->open_url_fails = true;
  click("OpenWhatsApp");
  EXPECT_TRUE(log_.contains("Failed to open WhatsApp: "));
  click("PlayGuestBtn");
  EXPECT_FALSE(visible("LoginScreen"));
  // The list is compared whole, so it also shows that the failed chat click was only logged and
  // raised no toast.
  EXPECT_EQ(platform_->toast_texts(), (std::vector<std::string>{"Guest Login"}));
  run_for(0.2);
  EXPECT_TRUE(state()["logins"].empty());
  // No dead end: Exit and the way back to the form stay.
  EXPECT_TRUE(visible("closeapp"));
  click("CloseUI");
  EXPECT_TRUE(visible("LoginScreen"));
  EXPECT_TRUE(visible("LoginPanel"));
}

}  // namespace
}  // namespace lobby_test
