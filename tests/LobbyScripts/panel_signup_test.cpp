/*
 * Fills in the sign-up and password recovery forms and checks which input is stopped on the
 * device, which reaches the server, and what the user then sees. Sign-up starts either from the
 * login scene, where success leads back to the login panel, or from the profile in the lobby,
 * where the new number then appears. For each form one test logs in with the new password
 * afterwards, since the recorded requests are checked only by flags such as has_password.
 */
#include "LobbyScripts/RegisterScript.h"

#include <regex>

#include <gtest/gtest.h>

#include "LobbyScripts/ForgetPasswordScript.h"
#include "tests/LobbyScripts/panel_fixture.h"

namespace lobby_test {
namespace {

constexpr const char* kNewNumber = "9876543210";  // beyond the 32-bit range as a number
constexpr const char* kNewPassword = "fresh-pass-77";
constexpr const char* kRecoveryOtp = "246810";  // the code the test server accepts

class SignUp : public PanelTest {
 protected:
  void open_from_login() {
    start_login_scene();
    click("NewUser");
    ASSERT_TRUE(visible("RegisterPanel"));
    ASSERT_FALSE(visible("LoginPanel"));
    ASSERT_FALSE(visible("RegisterMessage"));
  }
  void fill(const std::string& number, const std::string& password, const std::string& repeat) {
    // Set without a notice, so that the number check does not write to the message line before the
    // button is pressed.
    widget<engine::InputField>("RegisterMobileNo")->set_text_without_notify(number);
    widget<engine::InputField>("RegisterPassword")->set_text(password);
    widget<engine::InputField>("RegisterReEnterPassword")->set_text(repeat);
  }
};

// The fields are checked from the bottom up and the first empty one is named: with all three empty
// it is the confirmation, and the number is named once both passwords are filled in.
TEST_F(SignUp, EmptyFieldsAreNamedAndNothingIsSent) {
  open_from_login();
  const struct {
    const char* number;
    const char* password;
    const char* repeat;
    const char* message;  // nullptr: the line stays hidden
  } cases[] = {
      {"", "", "", "Enter Confirm Password"},
      {"", "", "x", "Enter Password"},
      {"", "x", "x", "Enter Mobile No"},
      {kNewNumber, "", "", "Enter Confirm Password"},
      {kNewNumber, "abc", "abd", nullptr},  // mismatched: refused without a word
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.number) + "/" + c.password + "/" + c.repeat);
    // A message stays visible from one case to the next, so it is hidden first; the case without
    // one relies on this.
    widget<engine::Text>("RegisterMessage")->gameObject()->SetActive(false);
    fill(c.number, c.password, c.repeat);
    click("RegisterBtn");
    EXPECT_EQ(visible("RegisterMessage"), c.message != nullptr);
    if (c.message) { EXPECT_EQ(text_of("RegisterMessage"), c.message); }
  }
  settle();
  EXPECT_EQ(seen_count("signUp"), 0u);
}

// Two separate checks share one message line. A change asks for a readable number, so "-12345678"
// and " 42" pass; leaving the field asks for ten characters, so "98765abc10" passes that one
// despite its letters.
TEST_F(SignUp, TheNumberChecksRunOnChangeAndOnLeavingTheField) {
  open_from_login();
  auto* number = widget<engine::InputField>("RegisterMobileNo");
  const struct {
    const char* text;
    bool number_ok;
    bool length_ok;
  } cases[] = {
      {"9876543210", true, true}, {"1234567890", true, true}, {"123456789", true, false},
      {"98765abc10", false, true}, {"-12345678", true, false}, {" 42", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    widget<engine::Text>("RegisterMessage")->gameObject()->SetActive(false);
    number->set_text(c.text);  // a change notice, as a paste would give
    EXPECT_EQ(visible("RegisterMessage"), !c.number_ok);
    if (!c.number_ok) { EXPECT_EQ(text_of("RegisterMessage"), "Please Enter Number Only"); }
    // Hidden again in between, or a message from the change check would be taken for one from the
    // length check.
    widget<engine::Text>("RegisterMessage")->gameObject()->SetActive(false);
    number->onEndEdit.emit(number->text());
    EXPECT_EQ(visible("RegisterMessage"), !c.length_ok);
    if (!c.length_ok) { EXPECT_EQ(text_of("RegisterMessage"), "Please Enter Correct Mobile Number Only"); }
  }
  // Typed by hand: nine digits, then leaving the field.
  widget<engine::Text>("RegisterMessage")->gameObject()->SetActive(false);
  type("RegisterMobileNo", "987654321");
  EXPECT_EQ(text_of("RegisterMessage"), "Please Enter Correct Mobile Number Only");
}

TEST_F(SignUp, ANewAccountIsMadeWithoutItsPasswordEverLeavingTheRequestAndCanLogIn) {
  open_from_login();
  type("RegisterMobileNo", kNewNumber);
  type("RegisterPassword", kNewPassword);
  type("RegisterReEnterPassword", kNewPassword);
  click("RegisterBtn");
  click("RegisterBtn");  // a second press while the first is on its way sends nothing
  ASSERT_TRUE(panel_seen("signUp", 1));
  ASSERT_TRUE(run_until([&] { return !visible("RegisterPanel"); }));
  EXPECT_TRUE(visible("LoginPanel"));
  settle();
  ASSERT_EQ(seen_count("signUp"), 1u);
  const auto sent = seen("signUp")[0];
  EXPECT_EQ(sent["username"], kNewNumber);
  EXPECT_EQ(sent["email"], kNewNumber);
  EXPECT_EQ(sent["has_password"], true);
  // The phone goes out as a number, too large for a 32-bit integer, while username and email carry
  // the same digits as text.
  EXPECT_EQ(sent["phone"], 9876543210LL);
  EXPECT_EQ(sent["language"], "");
  // Nobody is logged in here, so there is no referring account; a sign-up from the lobby sends
  // that account's id instead.
  EXPECT_EQ(sent["refer_id"], 0);
  EXPECT_TRUE(std::regex_match(sent["device_id"].get<std::string>(), std::regex("[0-9a-f]{64}")));
  // Neither the typed password nor the reply's password columns are kept or logged.
  EXPECT_EQ(field_text("RegisterPassword"), "");
  EXPECT_EQ(field_text("RegisterReEnterPassword"), "");
  EXPECT_FALSE(log_.contains(kNewPassword));
  EXPECT_FALSE(log_.contains(kPasswordColumn));
  EXPECT_EQ(UserDetail::MobileNo, "");  // nobody is logged in to bind it to

  // The login shows that the password sent was the one typed, which has_password alone does not.
  type_and_login(kNewNumber, kNewPassword);
  ASSERT_TRUE(run_until([&] { return active() == "MainScene"; }));
}

// A refusal keeps the number and the passwords in their fields, in contrast to a success, which
// empties the password fields.
TEST_F(SignUp, ARefusedSignUpLeavesThePanelAsItWas) {
  open_from_login();
  type("RegisterMobileNo", kDemoId);  // already registered
  type("RegisterPassword", "x1");
  type("RegisterReEnterPassword", "x1");
  click("RegisterBtn");
  ASSERT_TRUE(panel_seen("signUp", 1));
  settle();
  EXPECT_TRUE(visible("RegisterPanel"));
  EXPECT_FALSE(visible("RegisterMessage"));
  EXPECT_EQ(field_text("RegisterMobileNo"), kDemoId);
  EXPECT_EQ(field_text("RegisterPassword"), "x1");
  // Off line: the toast, and the panel free for the next press.
  platform_->reachable = false;
  click("RegisterBtn");
  // The list holds this toast alone, so the refused sign-up before it gave none.
  EXPECT_EQ(toasts(), std::vector<std::string>{"check internet connection"});
  platform_->reachable = true;
  // A reply that is not JSON: the same.
  canned("signUp", "<html>oops</html>");
  click("RegisterBtn");
  ASSERT_TRUE(panel_seen("signUp", 2));
  settle();
  EXPECT_TRUE(visible("RegisterPanel"));
  click("CloseRegisterBtn");
  EXPECT_FALSE(visible("RegisterPanel"));
  EXPECT_TRUE(visible("LoginPanel"));
}

TEST_F(SignUp, InTheLobbyTheBindButtonSignsUpAndReturnsToTheProfile) {
  login_demo();
  click("ProfileBtn");
  ASSERT_TRUE(visible("BondBtn"));
  click("BondBtn");
  ASSERT_TRUE(visible("RegisterPanel"));
  type("RegisterMobileNo", kNewNumber);
  type("RegisterPassword", kNewPassword);
  type("RegisterReEnterPassword", kNewPassword);
  click("RegisterBtn");
  ASSERT_TRUE(run_until([&] { return !visible("RegisterPanel"); }));
  EXPECT_EQ(seen("signUp")[0]["refer_id"], 1);  // the logged-in account refers the new one
  EXPECT_TRUE(visible("ProfilePanel"));
  // An account is logged in here, so the new number is bound to it at once: the profile shows it
  // and the button to bind one is gone.
  EXPECT_EQ(text_of("PhoneTxt"), kNewNumber);
  EXPECT_FALSE(visible("BondBtn"));
}

class Recovery : public PanelTest {
 protected:
  void open_recovery() {
    start_login_scene();
    click("ForgetPasswordBtn");
    ASSERT_TRUE(visible("ForgetPasswordPanel"));
  }
};

// An empty number or code and two differing passwords are refused in silence, while two equal but
// empty passwords get a message. The last three rows pass the device's checks and are judged by
// the server. The accepted change stands last, and the login after the loop uses the password it
// sets.
TEST_F(Recovery, OnlyACompleteFormIsSentAndTheServersMessageIsToasted) {
  open_recovery();
  const struct {
    const char* mobile;
    const char* otp;
    const char* password;
    const char* repeat;
    bool sent;
    const char* toast;  // nullptr: none
  } cases[] = {
      {"", kRecoveryOtp, "a1", "a1", false, nullptr},
      {kDemoId, "", "a1", "a1", false, nullptr},
      {kDemoId, kRecoveryOtp, "a1", "b1", false, nullptr},
      {kDemoId, kRecoveryOtp, "", "", false, "Enter Password"},
      {kDemoId, "111111", "a1", "a1", true, "Invalid OTP"},
      {"5550000000", kRecoveryOtp, "a1", "a1", true, "Mobile number not registered"},
      {kDemoId, kRecoveryOtp, "renewed-42", "renewed-42", true, "Password changed successfully"},
  };
  // Counts the requests expected so far. It grows only in cases that send, so a refused case must
  // leave the server's count equal to it.
  std::size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mobile) + "/" + c.otp + "/" + c.password + "/" + c.repeat);
    platform_->toasts.clear();
    widget<engine::InputField>("ForgetMobileNo")->set_text(c.mobile);
    widget<engine::InputField>("ForgetOTP")->set_text(c.otp);
    widget<engine::InputField>("ForgetPassword")->set_text(c.password);
    widget<engine::InputField>("ForgetReEnterPassword")->set_text(c.repeat);
    click("ForgetOkBtn");
    if (c.sent) {
      ASSERT_TRUE(panel_seen("forgotPassword", ++sent));
      const auto body = seen("forgotPassword")[sent - 1];
      EXPECT_EQ(body["mobile_number"], c.mobile);
      EXPECT_EQ(body["language"], "en");
      EXPECT_EQ(body["has_otp"], true);
      ASSERT_TRUE(run_until([&] { return !toasts().empty(); }));
    } else {
      settle();
      EXPECT_EQ(seen_count("forgotPassword"), sent);
    }
    if (c.toast) { EXPECT_EQ(toasts(), std::vector<std::string>{c.toast}); }
    else { EXPECT_TRUE(toasts().empty()); }
  }
  EXPECT_FALSE(log_.contains("renewed-42"));
  EXPECT_FALSE(log_.contains(kRecoveryOtp));

  click("CloseForgetPasswordBtn");
  EXPECT_FALSE(visible("ForgetPasswordPanel"));
  type_and_login(kDemoId, "renewed-42");
  ASSERT_TRUE(run_until([&] { return active() == "MainScene"; }));
}

TEST_F(Recovery, ARecoveryReplyWithoutAccountDataStillShowsItsMessage) {
  open_recovery();
  // Replies are used in the order they are queued, so round 1 gets the refusal, with an empty
  // array as its data, and round 2 the text that is not JSON.
  canned("forgotPassword", {{"response", {{"status", "0"}, {"message", "Try later"}, {"data", nlohmann::json::array()}}}});
  canned("forgotPassword", "not json");
  for (int i = 1; i <= 2; ++i) {
    platform_->toasts.clear();
    widget<engine::InputField>("ForgetMobileNo")->set_text(kDemoId);
    // The values only have to pass the form's own checks, which want filled fields and equal
    // passwords, as the canned replies decide the outcome.
    widget<engine::InputField>("ForgetOTP")->set_text("1");
    widget<engine::InputField>("ForgetPassword")->set_text("p");
    widget<engine::InputField>("ForgetReEnterPassword")->set_text("p");
    click("ForgetOkBtn");
    ASSERT_TRUE(panel_seen("forgotPassword", static_cast<std::size_t>(i)));
    settle();
    if (i == 1) { EXPECT_EQ(toasts(), std::vector<std::string>{"Try later"}); }
    else { EXPECT_EQ(toasts(), std::vector<std::string>{"The server sent a reply that could not be read"}); }
  }
}

}  // namespace
}  // namespace lobby_test
