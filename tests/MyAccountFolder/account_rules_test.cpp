/*
 * Checks the account records' text conversions, then the account panel: how replies merge into the
 * receivables list, how tabs switch screens and how a dropped link ends the program. The
 * conversion tests are plain calls on tables of input and expected output. The panel tests share a
 * fixture that loads the main scene, opens the receivables screen and feeds it hand-made replies,
 * running a frame wherever the engine has to catch up. The watchdog test connects a socket client
 * of its own to the test backend.
 */
#include "MyAccountFolder/AccountRecords.h"

#include <gtest/gtest.h>

#include "MyAccountFolder/MyAccountScript.h"
#include "MyAccountFolder/ReceivableScreen.h"
#include "MyAccountFolder/ServerResponse.h"
#include "MyAccountFolder/TransferablesScreen.h"
#include "tests/LobbyScripts/lobby_fixture.h"

namespace lobby_test {
namespace {

// Fractions are cut, not rounded (25.9 gives "25"), blanks around digits are dropped, and a value
// past 32 bits is held at the largest int. Text without a number, null and objects all give "0",
// while a negative amount keeps its sign.
TEST(AccountRecords, ServerAmountsAreReadTolerantly) {
  const struct {
    engine::json in;
    const char* out;
  } cases[] = {{25, "25"},      {"25", "25"}, {" 25 ", "25"}, {25.0, "25"},        {25.9, "25"},
               {"abc", "0"},    {nullptr, "0"}, {engine::json::object(), "0"}, {1e12, "2147483647"},
               {-7, "-7"}};
  for (const auto& c : cases) EXPECT_EQ(MyAccount::WholeNumberText(c.in, "test"), c.out) << c.in.dump();
}

// Hour 0 shows as 12 AM and hour 12 as 12 PM, and a trailing Z shifts nothing. Text that is no
// valid date, such as one with month 13, comes back unchanged.
TEST(AccountRecords, DatesShowAsTheGeneralDateAndTime) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"2026-12-27 13:05:09", "12/27/2026 1:05:09 PM"},
      {"2026-01-02T00:30:00.000Z", "1/2/2026 12:30:00 AM"},
      {"2026-06-30 12:00:00", "6/30/2026 12:00:00 PM"},
      {"yesterday", "yesterday"},
      {"2026-13-01 10:00:00", "2026-13-01 10:00:00"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MyAccount::GeneralDateTime(c.in), c.out) << c.in;
}

// The password is lost at parsing, so writing the row out again cannot bring it back. An object in
// IMEI_no must not spoil the coins, and a 401 or a body that is not JSON gives no value instead of
// "0".
TEST(AccountRecords, TheProfileRowKeepsNoPassword) {
  const auto coins = MyAccount::CoinsText(
      R"({"status":200,"message":"","data":{"id":1,"password":"secret-hash","coins":"4990","IMEI_no":{"a":1}}})", "t");
  EXPECT_EQ(coins, "4990");
  const auto row = engine::parse_record<UserProfileReply>(R"({"data":{"password":"secret-hash"}})");
  ASSERT_TRUE(row && row->data);
  EXPECT_EQ(engine::dump_general(*row->data).find("secret-hash"), std::string::npos);
  EXPECT_FALSE(MyAccount::CoinsText(R"({"status":401,"data":null})", "t"));
  EXPECT_FALSE(MyAccount::CoinsText("<html>", "t"));
}

// The panel of a lobby scene built with no server behind it: the lists are driven by hand.
class AccountPanel : public LobbyTest {
 protected:
  // The panel must be active and its receivables screen opened before the instance is read, with a
  // frame between for the scene's scripts to run. The ASSERT stops a test from going on with a
  // null screen_.
  void SetUp() override {
    LobbyTest::SetUp();
    Shared::AppSettings::Get().host = "http://127.0.0.1:1";
    engine::world().load_scene("MainScene");
    frame();
    account_ = find("MyAccountPanelHolder")->GetComponent<MyAccountScript>();
    find("MyAccountPanel")->SetActive(true);
    account_->OnClickReceivablesScreen();
    frame();
    screen_ = Accountscript::ReceivableScreen::instance.get();
    ASSERT_NE(screen_, nullptr);
  }
  static Receivable::Notification entry(const std::string& id, engine::json point = 10) {
    Receivable::Notification n;
    n.id = id;
    n.status = "pending";
    n.FromAccountName = "From " + id;
    n.point = std::move(point);
    return n;
  }
  // A null count stands for the true list size; any other value is passed as given, so a test can
  // make the count disagree with the list or send it as text.
  static Receivable::ReceivableData reply(const std::vector<std::string>& ids, engine::json count = nullptr) {
    Receivable::ReceivableData d;
    for (const auto& id : ids) d.notification.push_back(entry(id));
    d.notification_count = count.is_null() ? engine::json(ids.size()) : count;
    return d;
  }
  // Null entries are skipped, so the result holds the ids of live rows in list order.
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (const auto& r : screen_->cloneofRecevables)
      if (r) out.push_back(r->identify);
    return out;
  }
  MyAccountScript* account_ = nullptr;
  Accountscript::ReceivableScreen* screen_ = nullptr;
};

using Ids = std::vector<std::string>;

// The steps run on one list, so each expected result builds on the step before. Rows that stay
// keep their place and new ones go to the end: 1, 2, 3 merged with 3, 4, 1 gives 1, 3, 4. The
// count limits how much of the reply is read: with 4, 8, 9 and a count of 2, the 9 is ignored and
// 1 and 3 go. A count above the list size is harmless, and zero or less empties the list.
TEST_F(AccountPanel, MergesRemoveWhatIsGoneAndAppendWhatIsNew) {
  const struct {
    const char* what;
    Receivable::ReceivableData in;
    std::string status;
    Ids rows;
  } steps[] = {
      {"three on an empty list", reply({"1", "2", "3"}), "200", {"1", "2", "3"}},
      {"one gone, one new", reply({"3", "4", "1"}), "200", {"1", "3", "4"}},
      {"the same id twice", reply({"4", "4", "1", "3"}), "200", {"1", "3", "4"}},
      {"not 200 keeps every row", reply({"9"}), "401", {"1", "3", "4"}},
      {"count below the list", reply({"4", "8", "9"}, 2), "200", {"4", "8"}},
      {"count beyond the list", reply({"4"}, 50), "200", {"4"}},
      {"count as text", reply({"4", "5"}, "2"), "200", {"4", "5"}},
      {"count 0 clears the list", reply({"9"}, 0), "200", {}},
      {"filled again", reply({"6", "5"}), "200", {"6", "5"}},
      {"negative count clears it", reply({"7"}, -3), "200", {}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    screen_->GetReceivableData(s.in, s.status);
    frame();  // destroyed rows go at the end of the frame
    EXPECT_EQ(rows(), s.rows);
    // The scene's children are counted too, since a row dropped from the list but left in the
    // scene would still be on show.
    EXPECT_EQ(find("ReceivablesContent")->child_count(), s.rows.size());
  }
}

// The selection must not keep a row that a merge has destroyed. Both rows are selected through the
// "all" toggle, then a reply without id 1 has to leave just id 2 in the list and in the selection.
TEST_F(AccountPanel, ARowTakenAwayLeavesTheSelectionToo) {
  screen_->GetReceivableData(reply({"1", "2"}), "200");
  widget<engine::Toggle>("ReceivablesAll")->click();
  ASSERT_EQ(screen_->SelectedList.size(), 2u);
  screen_->GetReceivableData(reply({"2"}), "200");
  frame();
  ASSERT_EQ(screen_->SelectedList.size(), 1u);
  EXPECT_EQ(screen_->SelectedList[0]->identify, "2");
  // A row's own accept without a transfer taken sends nothing (no null id on the wire).
  auto* row = widget<ReceivablePrefab>("Received2");
  row->acceptbutton();
  EXPECT_TRUE(log_.contains("row accept: no transfer taken yet; nothing sent"));
}

// Five screens share four headers, so the PIN tab is tested apart from the loop. The loop ends on
// the password tab, which is why header 3 is still the coloured one after the PIN tab is clicked.
TEST_F(AccountPanel, TabsShowOneScreenAndColourTheirHeader) {
  const char* screens[] = {"PointTransferScreen", "ReceivablesScreen", "TransferablesScreen", "ChangePasswordScreen",
                           "ChangePinScreen"};
  const char* tabs[] = {"PointTransferTab", "ReceivablesTab", "TransferablesTab", "ChangePasswordTab"};
  auto header_on = [&](int i) { return account_->headers[static_cast<std::size_t>(i)]->color() == MyAccountScript::kSelected; };
  for (int t = 0; t < 4; ++t) {
    click(tabs[t]);
    for (int s = 0; s < 5; ++s) EXPECT_EQ(visible(screens[s]), s == t) << tabs[t] << " " << screens[s];
    for (int h = 0; h < 4; ++h) EXPECT_EQ(header_on(h), h == t);
  }
  click("ChangePinTab");
  EXPECT_TRUE(visible("ChangePinScreen"));
  EXPECT_FALSE(visible("ChangePasswordScreen"));
  EXPECT_TRUE(header_on(3));  // the PIN tab leaves the colours as they were
  // The balance label follows the stored points on the next frame, with no server reply involved.
  prefs().set_float("points", 1234.5f);
  frame();
  EXPECT_EQ(text_of("MyAccountBalance"), "1234.5");
}

TEST_F(AccountPanel, TheWatchdogToastsAndQuitsWhenTheLinkDrops) {
  net::SocketSettings s;
  s.host = backend_.host();
  s.access_token = backend_.token();
  net::SocketClient client(s);
  engine::GameObject* obj = engine::world().create_object("Watchdog");
  auto* watch = obj->AddComponent<ServerResponse>();
  watch->socket = &client;
  // The client handles its events when polled, so this hook pumps it once a frame while the test
  // waits.
  const auto hook = engine::world().add_hook(engine::FramePhase::Poll, [&client] { client.poll(); });
  frame();  // its Start registers the handlers before the link can report "open"
  client.connect();
  // Frames here do not wait on real time: the real-time bound of run_until is what counts.
  ASSERT_TRUE(run_until([&] { return client.is_link_up() && log_.contains("connected"); }, 600));
  EXPECT_FALSE(engine::platform().quit_requested());
  // The server side cuts the link, so the client sees a drop it did not ask for.
  backend_.drop("latest", "terminate");
  ASSERT_TRUE(run_until([&] { return engine::platform().quit_requested(); }, 600));
  EXPECT_EQ(platform_->toast_texts().back(), "Disconnected ");
  // Its handlers go with it.
  engine::world().destroy(obj);
  frame();
  // A handler left behind would point at the destroyed component.
  EXPECT_EQ(client.handler_count("disconnect"), 0u);
  // The hook holds a reference to the local client, so it has to go before the client leaves
  // scope.
  engine::world().remove_hook(hook);
}

}  // namespace
}  // namespace lobby_test
