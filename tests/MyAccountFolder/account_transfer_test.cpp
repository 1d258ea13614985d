/*
 * Runs point transfers from the account screen against a test backend, from the local checks on
 * amount and PIN to the server's answer, the balances and the logout of an invalid user. Each test
 * opens the account first, fills the form and presses OK, then compares the message on screen with
 * what the backend recorded. Helpers from the account fixture also change the backend's behaviour,
 * making it silent, giving canned replies or invalidating a user. The last test searches the log
 * and the stored preferences for secrets.
 */
#include "MyAccountFolder/PointTransferScreen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "LobbyScripts/onlinechecker.h"
#include "tests/MyAccountFolder/account_fixture.h"

namespace lobby_test {
namespace {

using Transfer = AccountTest;

// The amount is checked first as a number within the balance, and then its sign: "+5" passes the
// first check and fails the second with another message. A PIN of blanks counts as empty.
TEST_F(Transfer, LocalChecksRefuseBeforeAnythingIsSent) {
  open_account();
  ASSERT_EQ(prefs().get_float("points"), 5000.f);
  const struct {
    const char* amount;
    const char* pin;
    const char* message;
  } cases[] = {
      {"5001", kDemoPin, "Invalid amount"},         // one point above the balance
      {"", kDemoPin, "Invalid amount"},
      {"12.5", kDemoPin, "Invalid amount"},
      {"1a", kDemoPin, "Invalid amount"},
      {"99999999999", kDemoPin, "Invalid amount"},  // beyond 32 bits
      {"+5", kDemoPin, "account is invalid"},       // a sign passes the number check only
      {"-5", kDemoPin, "account is invalid"},
      {"10", "", "invalid password"},
      {"10", "   ", "invalid password"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount + std::string(" / '") + c.pin + "'");
    fill_transfer("1234567891", c.pin, c.amount);
    click("TransferOkBtn");
    EXPECT_EQ(message(), c.message);
    EXPECT_TRUE(visible("TransferMessage"));
    // The flag must be back to true after a refusal, or the screen would still count as busy at
    // the next OK.
    EXPECT_TRUE(send_screen()->isTransationFinished);
  }
  run_for(0.5);
  EXPECT_EQ(seen("sendPoints"), 0u);
}

// The cases run in order on one balance: three refusals leave 5000, then 25 gives 4975, and
// sending 4975 gives 0. The amount and PIN stay in their fields after a refusal, for another try,
// and are cleared after a success.
TEST_F(Transfer, TheServersOutcomeIsShownInItsOwnWords) {
  open_account();
  const struct {
    const char* to;
    const char* pin;
    const char* amount;
    const char* message;
    bool cleared;
    int sender_after;
  } cases[] = {
      {"1234567891", "9999", "10", "Invalid PIN", false, 5000},
      {"5555555555", kDemoPin, "10", "Receiver Not Exist", false, 5000},
      {"", kDemoPin, "10", "Receiver Not Exist", false, 5000},  // sent as "VQ"
      {"1234567891", kDemoPin, " 25 ", "Points sent to VQ1234567891", true, 4975},
      {"1234567891", kDemoPin, "4975", "Points sent to VQ1234567891", true, 0},  // all of it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to + std::string(" ") + c.pin + " " + c.amount);
    transfer(c.to, c.pin, c.amount);
    EXPECT_EQ(message(), c.message);
    // The fixed success text must not replace the server's own message.
    EXPECT_NE(message(), "Point Transfer Successfully");
    EXPECT_EQ(widget<engine::InputField>("TransferAmount")->text().empty(), c.cleared);
    EXPECT_EQ(widget<engine::InputField>("TransferPin")->text().empty(), c.cleared);
    EXPECT_EQ(server_balance(kDemo), c.sender_after);
    if (c.cleared) {
      // The shown server balance follows "OnUserProfile"; the stored one the lobby refresh.
      ASSERT_TRUE(run_until([&] { return text_of("TransferMainBalance") == std::to_string(c.sender_after); }, 5));
      ASSERT_TRUE(run_until([&] { return prefs().get_float("points") == static_cast<float>(c.sender_after); }, 5));
    }
  }
  // All five cases reach the server, refused ones included. Index 2 is the empty receiver, which
  // goes out as the bare prefix, and index 3 is " 25 ", sent trimmed and as a number.
  const auto sent = account_state()["sendPoints"];
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent[2]["receiverId"], "VQ");
  EXPECT_EQ(sent[3]["points"], 25);
  EXPECT_EQ(sent[3]["senderId"], kDemo);
  EXPECT_TRUE(log_.contains("Receiver Not Exist"));
  EXPECT_EQ(server_balance(kSecond), 2500);  // held until accepted
  // Two transfers are on record, one for each successful case.
  EXPECT_EQ(account_state()["transfers"].size(), 2u);
}

TEST_F(Transfer, ASecondOkWhileTheReplyIsOutWaitsAndALostReplyFreesTheScreen) {
  open_account();
  // The backend still receives the event but holds back its reply, which keeps the request open.
  account_control("silent", {{"event", "OnSendPoints"}, {"on", true}});
  // Three seconds is longer than the one-second wait below, so the request is still out when the
  // sends are counted, and shorter than the five-second limit for it to give up.
  Shared::SocketReplyLines::set_reply_timeout(std::chrono::milliseconds(3000));
  fill_transfer("1234567891", kDemoPin, "10");
  click("TransferOkBtn");
  ASSERT_TRUE(backend_.wait_sent("latest", "OnSendPoints"));
  click("TransferOkBtn");
  EXPECT_EQ(message(), "Please wait");
  run_for(1);
  // Still one event: the second OK was answered on screen and neither sent nor queued.
  EXPECT_EQ(backend_.sent("latest", "OnSendPoints")["events"].size(), 1u);
  // No reply within the time-out: the request gives up, the screen says so, and the next
  // OK sends again.
  ASSERT_TRUE(run_until([&] { return send_screen()->Waiting() == 0; }, 5));
  frame();
  EXPECT_EQ(message(), "The server did not answer in time");
  EXPECT_TRUE(send_screen()->isTransationFinished);
  account_control("silent", {{"event", "OnSendPoints"}, {"on", false}});
  transfer("1234567891", kDemoPin, "10");
  EXPECT_EQ(message(), "Points sent to VQ1234567891");
}

// The user learns that a transfer could not go or could not be read, not just the log.
TEST_F(Transfer, NoLinkOrAnUnreadableReplyIsShown) {
  open_account();
  // A status that is not a number and a bare 5 for data make a reply that arrives but does not fit
  // the expected record.
  account_control("canned", {{"event", "OnSendPoints"}, {"replies", {{{"status", "abc"}, {"data", 5}}}}});
  transfer("1234567891", kDemoPin, "10");
  EXPECT_EQ(message(), "The server sent a reply that could not be read");
  EXPECT_TRUE(send_screen()->isTransationFinished);

  socket_->close();
  // The link must be seen as down before OK is pressed, or the transfer could still go out.
  ASSERT_TRUE(run_until([&] { return !socket_->is_link_up(); }, 5));
  fill_transfer("1234567891", kDemoPin, "10");
  click("TransferOkBtn");
  EXPECT_EQ(message(), "No connection to the server");
  EXPECT_TRUE(send_screen()->isTransationFinished);
  run_for(0.5);
  // The one entry is the transfer with the unreadable reply; the one tried without a link never
  // arrived.
  EXPECT_EQ(account_state()["sendPoints"].size(), 1u);
}

// The server invalidates the user behind the client's back, and the next transfer brings this to
// light. The client must then return to the login scene and drop the stored email, points and
// password, the online watch and the user's details.
TEST_F(Transfer, AnInvalidUserIsLoggedOutCleanly) {
  open_account();
  // These two checks prove the watch and the id were set, so that finding them cleared later means
  // something.
  ASSERT_TRUE(onlinechecker::instant->Watching());
  ASSERT_EQ(UserDetail::UserId, 1);
  account_control("invalidate", {{"email", kDemo}});
  fill_transfer("1234567891", kDemoPin, "10");
  click("TransferOkBtn");
  ASSERT_TRUE(run_until([&] { return active() == "Login"; }, 10));
  EXPECT_TRUE(log_.contains("invalid user"));
  EXPECT_FALSE(prefs().has_key("email"));
  EXPECT_FALSE(prefs().has_key("points"));
  EXPECT_FALSE(engine::CredentialStore::instance().get("password").has_value());
  // The watch and the account go with the login.
  EXPECT_FALSE(onlinechecker::instant->Watching());
  EXPECT_EQ(UserDetail::UserId, 0);
  EXPECT_EQ(UserDetail::ID, "");
  // Exactly one logout must reach the server, even though the session ended from its side.
  ASSERT_TRUE(run_until([&] { return seen("logouts") == 1; }, 5));
  EXPECT_EQ(Account_SocketRequest::instance.get(), nullptr);
  run_for(6);  // nothing of the lobby's account screens runs on
  EXPECT_EQ(active(), "Login");
}

TEST_F(Transfer, NoPinPasswordOrPasswordColumnIsLoggedStoredOrShown) {
  open_account();
  transfer("1234567891", kDemoPin, "10");
  ASSERT_TRUE(run_until([&] { return text_of("TransferMainBalance") == "4990"; }, 5));
  // Saving first means the text read back is what really lands on disk.
  ASSERT_TRUE(prefs().save());
  std::ifstream file(prefs().file_path());
  std::stringstream stored;
  stored << file.rdbuf();
  for (const auto& line : log_.lines()) {
    EXPECT_EQ(line.find(kDemoPassword), std::string::npos) << line;
    EXPECT_EQ(line.find(kPasswordColumn), std::string::npos) << line;
    // The PIN is searched for together with its key, because the bare digits 1234 also begin the
    // receiver's number and would match there.
    EXPECT_EQ(line.find("\"pin\":\"1234\""), std::string::npos) << line;
  }
  EXPECT_TRUE(log_.contains("\"pin\":\"***\""));  // the body is logged, masked
  EXPECT_EQ(stored.str().find(kPasswordColumn), std::string::npos);
  EXPECT_EQ(widget<engine::InputField>("TransferPin")->shown_text().find('1'), std::string::npos);
  // The server did get the PIN.
  EXPECT_EQ(backend_.sent("latest", "OnSendPoints")["events"][0]["data"]["pin"], kDemoPin);
}

}  // namespace
}  // namespace lobby_test
