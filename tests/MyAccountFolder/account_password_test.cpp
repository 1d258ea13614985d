/*
 * Drives the change-password tab through its widgets against a test backend and checks what the
 * user sees, what the server accepts afterwards and what goes over the wire. The fixture class
 * opens the tab, fills the three input fields and asks the backend directly whether a password
 * logs in. One test covers input refused before sending, the other the server's refusal and then
 * its success, with the remembered password and the log checked as well.
 */
#include "MyAccountFolder/ChangePasswordScreen.h"

#include <gtest/gtest.h>

#include "LobbyScripts/GenerateDeviceIdClass.h"
#include "engine/credentials.h"
#include "tests/MyAccountFolder/account_fixture.h"

namespace lobby_test {
namespace {

class Password : public AccountTest {
 protected:
  void show_password_tab() {
    click("ChangePasswordTab");
    frame();
    ASSERT_TRUE(visible("ChangePasswordScreen"));
  }
  void fill(const std::string& current, const std::string& fresh, const std::string& confirm) {
    widget<engine::InputField>("OldPassword")->set_text(current);
    widget<engine::InputField>("NewPassword")->set_text(fresh);
    widget<engine::InputField>("ConfirmPassword")->set_text(confirm);
  }
  bool fields_empty() {
    for (const char* f : {"OldPassword", "NewPassword", "ConfirmPassword"})
      if (!widget<engine::InputField>(f)->text().empty()) return false;
    return true;
  }
  // The reply's status arrives as text, so it is compared with "200" and anything else is folded
  // into 401.
  long login_status(const std::string& password) {
    // This device's id: a login from elsewhere would throw this one out.
    const auto reply = backend_.post("/api/auth/login", {{"email", kDemo}, {"password", password},
                                                         {"device_id", GenerateDeviceIdClass::GenerateUniqueIdentifier1()}});
    return reply.json()["status"] == "200" ? 200 : 401;
  }
};

TEST_F(Password, EmptyOrMismatchedFieldsAreRefusedHere) {
  open_account();
  show_password_tab();
  const struct {
    const char* current;
    const char* fresh;
    const char* confirm;
    const char* toast;
  } cases[] = {
      {"", "", "", ChangePasswordScreen::kEmptyPassword},  // equal, yet nothing to send
      {"", "new1", "new1", ChangePasswordScreen::kEmptyPassword},
      {kDemoPassword, "", "", ChangePasswordScreen::kEmptyPassword},
      {kDemoPassword, "new1", "new2", ChangePasswordScreen::kMismatch},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.current) + "/" + c.fresh + "/" + c.confirm);
    // Clearing the toasts for each case lets the exact comparison below prove that one click gave
    // one toast.
    platform_->toasts.clear();
    fill(c.current, c.fresh, c.confirm);
    click("ChangePasswordOkBtn");
    EXPECT_EQ(platform_->toast_texts(), (std::vector<std::string>{c.toast}));
    EXPECT_EQ(widget<engine::InputField>("NewPassword")->text(), c.fresh);  // kept for a retry
  }
  // Half a second of frames gives a wrongly sent request time to arrive before the count is read.
  run_for(0.5);
  EXPECT_EQ(seen("passwords"), 0u);
}

TEST_F(Password, TheServersAnswerIsToastedAndTheFieldsCleared) {
  open_account();
  show_password_tab();
  const struct {
    const char* current;
    const char* fresh;
    const char* toast;
    const char* works_after;
  } cases[] = {
      {"wrong", "next5678", "Old password is wrong", kDemoPassword},
      {kDemoPassword, "next5678", "Password Changed Successfully.", "next5678"},
  };
  // Order matters: the refused change leaves kDemoPassword in force, which the second case then
  // needs as its current password.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toast);
    fill(c.current, c.fresh, c.fresh);
    click("ChangePasswordOkBtn");
    ASSERT_TRUE(run_until([&] { return toasted(c.toast); }, 4));
    EXPECT_TRUE(fields_empty());
    EXPECT_EQ(login_status(c.works_after), 200);
    // The remembered login follows, so the next start's automatic login still works.
    EXPECT_EQ(engine::CredentialStore::instance().get("password"), c.works_after);
  }
  // Sent through the app-wide wrapper with every field, and never logged in clear.
  const auto sent = backend_.sent("latest", "OnChangePassword")["events"];
  ASSERT_EQ(sent.size(), 2u);
  // Index 1 is the second case, the accepted change; the refused one is at index 0.
  EXPECT_EQ(sent[1]["data"], (nlohmann::json{{"user_id", kDemo}, {"old_password", kDemoPassword},
                                             {"new_password", "next5678"}}));
  for (const auto& line : log_.lines()) {
    EXPECT_EQ(line.find("next5678"), std::string::npos) << line;
    EXPECT_EQ(line.find(kDemoPassword), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace lobby_test
