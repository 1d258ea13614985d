/*
 * Drives the safe panel by clicks against a test server and compares the requests the server
 * recorded, the texts on screen and the UserDetail balances. A test logs in, calls open_safe() to
 * start from known amounts, then uses confirm() to press the move button with a given text in the
 * field. Opening the panel sends a safeLocker request of its own, so tests that count moves take
 * the request count after opening and judge by how far it has grown.
 */
#include "LobbyScripts/SafeScript.h"

#include <gtest/gtest.h>

#include "tests/LobbyScripts/panel_fixture.h"

namespace lobby_test {
namespace {

class Safe : public PanelTest {
 protected:
  // The demo account with `chips` on hand and `safe` in the safe, the safe panel open and
  // its opening reply shown.
  void open_safe(int chips, int safe) {
    // The server's amounts have to be set before the click, since the reply to the opening carries
    // them to the panel.
    control("balance", {{"email", "VQ1234567890"}, {"balance", chips}});
    panel_control("safe", {{"user_id", "1"}, {"safe", safe}});
    const std::size_t before = seen_count("safeLocker");
    UserDetail::Balance = UserDetail::Safechip = -1;  // so the wait below sees this opening's reply
    click("SafeBtn");
    ASSERT_TRUE(visible("SafePanel"));
    ASSERT_TRUE(panel_seen("safeLocker", before + 1));
    // The server having seen the request does not mean that its reply is on screen yet, hence this
    // second wait.
    ASSERT_TRUE(run_until([&] {
      return text_of("Currentchip") == std::to_string(chips) && text_of("Safechip") == std::to_string(safe);
    }));
  }
  void confirm(const std::string& amount) {
    widget<engine::InputField>("depositechip")->set_text(amount);  // as typed, past the field's filter
    click("SafeYesBtn");
  }
};

TEST_F(Safe, OpeningSendsADepositOfNothingAndShowsTheReplysBalances) {
  login_demo();
  widget<engine::InputField>("depositechip")->set_text("77");
  open_safe(5000, 0);
  EXPECT_EQ(seen("safeLocker")[0], (nlohmann::json{{"user_id", "1"}, {"action", "DEPOSITE"}, {"amount", "0"}}));
  EXPECT_EQ(field_text("depositechip"), "");
  EXPECT_EQ(UserDetail::Balance, 5000);
  EXPECT_EQ(UserDetail::Safechip, 0);
  click("CloseSafeBtn");
  EXPECT_FALSE(visible("SafePanel"));
}

// With 300 chips, 300 is the largest amount let through and 301 is refused. Spaces around a number
// are dropped: " 42 " is sent as "42" and leaves 300 - 42 = 258.
TEST_F(Safe, ADepositIsAWholeNumberAboveZeroAndAtMostTheBalance) {
  login_demo();
  const struct {
    const char* typed;
    const char* sent;  // nullptr: refused on the device
    int chips, safe;   // the balances shown afterwards
  } cases[] = {
      {"300", "300", 0, 300}, {"301", nullptr, 300, 0}, {"0", nullptr, 300, 0},   {"-5", nullptr, 300, 0},
      {"12.5", nullptr, 300, 0}, {"abc", nullptr, 300, 0}, {" 42 ", "42", 258, 42}, {"", nullptr, 300, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Accepted cases move chips on the server, so each case starts again from 300 and 0.
    open_safe(300, 0);
    const std::size_t before = seen_count("safeLocker");
    confirm(c.typed);
    if (c.sent) {
      ASSERT_TRUE(panel_seen("safeLocker", before + 1));
      // `before` is the count ahead of the press and so also the index of the request that the
      // press adds.
      EXPECT_EQ(seen("safeLocker")[before]["action"], "DEPOSITE");
      EXPECT_EQ(seen("safeLocker")[before]["amount"], c.sent);
      ASSERT_TRUE(run_until([&] { return field_text("depositechip").empty(); }));
    } else {
      // Nothing signals that a request was not sent, so one is given time to arrive before the
      // count is compared.
      settle();
      EXPECT_EQ(seen_count("safeLocker"), before);
      EXPECT_EQ(field_text("depositechip"), c.typed);  // a refusal leaves the amount as typed
    }
    ASSERT_TRUE(run_until([&] { return text_of("Currentchip") == std::to_string(c.chips); }, 2));
    EXPECT_EQ(text_of("Safechip"), std::to_string(c.safe));
    EXPECT_EQ(UserDetail::Balance, c.chips);
    EXPECT_EQ(UserDetail::Safechip, c.safe);
  }
}

TEST_F(Safe, AMoveAsksTheServerForTheLobbysBalance) {
  login_demo();
  open_safe(300, 0);
  const std::size_t asked = state()["balances"].size();
  confirm("100");
  ASSERT_TRUE(run_until([&] { return text_of("Safechip") == "100"; }));
  ASSERT_TRUE(server_seen("balances", asked + 1));
  // The move leaves 300 - 100 = 200, which the lobby shows with two decimals and stores as
  // `points`, while the safe panel shows whole numbers.
  ASSERT_TRUE(run_until([&] { return text_of("Balance") == "200.00"; }, 2)) << text_of("Balance");
  EXPECT_FLOAT_EQ(prefs().get_float("points"), 200.f);
}

TEST_F(Safe, TakeIsLimitedByTheSafeAndTheDirectionOutlivesThePanel) {
  login_demo();
  open_safe(300, 200);
  widget<engine::InputField>("depositechip")->set_text("5");
  click("TakeBtn");
  EXPECT_EQ(field_text("depositechip"), "");
  EXPECT_EQ(find("Arrow")->rect().euler.z, 180.f);
  EXPECT_FALSE(visible("DepositBG"));
  EXPECT_TRUE(visible("TakeoutBG"));

  const std::size_t before = seen_count("safeLocker");
  // 201 is within the 300 chips on hand but above the 200 in the safe, so a check against the
  // wrong balance would let it through.
  confirm("201");
  settle();
  EXPECT_EQ(seen_count("safeLocker"), before);

  // Closed and opened again: still taking out.
  click("CloseSafeBtn");
  open_safe(300, 200);
  confirm("200");
  // Two more than `before`: reopening sent one request and the take the other, which is why the
  // take sits at index before + 1.
  ASSERT_TRUE(panel_seen("safeLocker", before + 2));
  EXPECT_EQ(seen("safeLocker")[before + 1]["action"], "TAKE");
  ASSERT_TRUE(run_until([&] { return text_of("Currentchip") == "500"; }));
  EXPECT_EQ(text_of("Safechip"), "0");

  click("DepositeBtn");
  EXPECT_EQ(find("Arrow")->rect().euler.z, 0.f);
  EXPECT_TRUE(visible("DepositBG"));
  EXPECT_FALSE(visible("TakeoutBG"));
}

TEST_F(Safe, RepliesWithoutUsableBalancesChangeNothing) {
  login_demo();
  open_safe(300, 0);
  // The good half of a reply must not be applied on its own: with chip_balance 2 beside a
  // safe_balance of 2^64, a balance of 2 would show that it was. The first reply has readable
  // amounts but a false status; among the others are negative amounts and ones too large for an
  // int, such as 2147483648, one above its greatest value.
  const nlohmann::json replies[] = {
      {{"response", {{"status", false}, {"message", "no"}, {"data", {{"chip_balance", 1}, {"safe_balance", 2}}}}}},
      {{"response", {{"status", true}, {"message", "ok"}, {"data", {{"chip_balance", "abc"}, {"safe_balance", 2}}}}}},
      {{"response", {{"status", true}, {"message", "ok"}, {"data", {{"chip_balance", -1}, {"safe_balance", 2}}}}}},
      {{"response", {{"status", true}, {"message", "ok"}, {"data", {{"chip_balance", "9.223372e+18"}, {"safe_balance", 2}}}}}},
      {{"response", {{"status", true}, {"message", "ok"}, {"data", {{"chip_balance", 1e308}, {"safe_balance", 2}}}}}},
      {{"response", {{"status", true}, {"message", "ok"}, {"data", {{"chip_balance", 2}, {"safe_balance", "18446744073709551616.00"}}}}}},
      {{"response", {{"status", true}, {"message", "ok"}, {"data", {{"chip_balance", 2}, {"safe_balance", -2147483648LL}}}}}},
      {{"response", {{"status", true}, {"message", "ok"}, {"data", {{"chip_balance", 2147483648LL}, {"safe_balance", 2}}}}}},
      {{"response", {{"status", true}, {"message", "ok"}, {"data", nullptr}}}},
      "<html>502</html>",
  };
  for (const auto& reply : replies) {
    SCOPED_TRACE(reply.dump());
    canned("safeLocker", reply);
    const std::size_t before = seen_count("safeLocker");
    // Each round has to send again, so this also shows that an unusable reply does not leave the
    // button blocked.
    confirm("100");
    ASSERT_TRUE(panel_seen("safeLocker", before + 1));
    settle();
    EXPECT_EQ(UserDetail::Balance, 300);
    EXPECT_EQ(UserDetail::Safechip, 0);
    EXPECT_EQ(text_of("Currentchip"), "300");
    EXPECT_EQ(field_text("depositechip"), "100");
  }
  // Text numbers are read.
  canned("safeLocker",
         {{"response", {{"status", true}, {"message", "ok"}, {"data", {{"chip_balance", "250"}, {"safe_balance", 50.0}}}}}});
  confirm("50");
  ASSERT_TRUE(run_until([&] { return UserDetail::Safechip == 50; }));
  EXPECT_EQ(text_of("Currentchip"), "250");
}

// Both amounts fit in the 300 chips, so it is the pending reply and not the limit that stops the
// second press. Once the reply is in, the third press goes through and makes it 200 in the safe
// and 100 on hand.
TEST_F(Safe, ASecondConfirmWaitsForTheFirstMovesReply) {
  login_demo();
  open_safe(300, 0);
  const std::size_t before = seen_count("safeLocker");
  confirm("100");
  confirm("100");
  ASSERT_TRUE(run_until([&] { return text_of("Safechip") == "100"; }));
  settle();
  EXPECT_EQ(seen_count("safeLocker"), before + 1);
  confirm("100");
  ASSERT_TRUE(run_until([&] { return text_of("Safechip") == "200"; }));
  EXPECT_EQ(text_of("Currentchip"), "100");
}

TEST_F(Safe, OffLineAConfirmIsToastedAndTheNextOneIsFreeToGo) {
  login_demo();
  open_safe(300, 0);
  const std::size_t before = seen_count("safeLocker");
  platform_->reachable = false;
  confirm("100");
  EXPECT_EQ(toasts(), std::vector<std::string>{"check internet connection"});
  settle();
  platform_->reachable = true;
  confirm("100");
  ASSERT_TRUE(run_until([&] { return text_of("Safechip") == "100"; }));
  EXPECT_EQ(seen_count("safeLocker"), before + 1);
}

// A server that cannot be reached is told to the user, not only to the log.
TEST_F(Safe, AnUnreachableServerIsToastedAndChangesNothing) {
  login_demo();
  open_safe(300, 0);
  // Changed after the opening, which needs the working address. The platform still counts as
  // reachable, so the failure comes from the request itself and has a toast of its own.
  SafeScript::Instance->SafeURL = "http://127.0.0.1:1/api/user/safeLocker";
  platform_->toasts.clear();
  confirm("100");
  ASSERT_TRUE(run_until([&] { return !toasts().empty(); }));
  EXPECT_EQ(toasts(), std::vector<std::string>{"No connection to the server"});
  EXPECT_EQ(text_of("Safechip"), "0");
}

}  // namespace
}  // namespace lobby_test
