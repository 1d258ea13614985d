/*
 * Tests the received and sent transfer lists of the account panel over a live socket link.
 * Transfers are staged on the server, a tab is shown, and a poll running every 5 s of game time
 * brings the received rows in and merges them by transfer id. Accepting or rejecting then has to
 * change the rows, the buttons, the toasts and the balances on both sides. Widgets are found by
 * names built from the transfer id, so a test needs the id before it can press a row's button.
 * Where poll replies would disturb a result, the test first silences them on the server.
 */
#include "MyAccountFolder/ReceivableScreen.h"

#include <gtest/gtest.h>

#include "tests/MyAccountFolder/account_fixture.h"

namespace lobby_test {
namespace {

class Lists : public AccountTest {
 protected:
  Accountscript::ReceivableScreen* received() { return Accountscript::ReceivableScreen::instance.get(); }
  void show_received() {
    click("ReceivablesTab");
    frame();
    ASSERT_TRUE(visible("ReceivablesScreen"));
  }
  // The ids of the rows shown, in order.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    // Before the screen exists the result is an empty list, and entries that no longer refer to a
    // row are skipped, so this can be polled at any moment.
    if (auto* r = received())
      for (const auto& row : r->cloneofRecevables)
        if (row) out.push_back(row->identify);
    return out;
  }
  std::vector<std::string> sent_rows() {
    std::vector<std::string> out;
    if (auto* t = TransferablesScreen::instance.get())
      for (const auto& row : t->clonelist)
        if (row) out.push_back(row->identify);
    return out;
  }
  // Counts replies the client has received, by their log lines. The fixture's
  // seen("notifications") counts requests at the server instead, and the two differ while a poll
  // is unanswered.
  std::size_t replies() {
    std::size_t n = 0;
    for (const auto& l : log_.lines()) n += l.starts_with("received event OnNotification");
    return n;
  }
  // Frames until the next poll reply has been handled (the period is 5 s of game time).
  bool next_poll() {
    const std::size_t before = replies();
    // The 8 s limit exceeds the 5 s period, so a poll falls inside it wherever in the cycle the
    // wait begins.
    return run_until([&] { return replies() > before; }, 8);
  }
  bool usable(const std::string& button) {
    auto* b = widget<engine::Button>(button);
    // A button that is not there counts as unusable.
    return b && b->usable();
  }
  void cancel_as_sender(const std::string& id) {
    // The sender takes it back, as the server sees it.
    ASSERT_EQ(backend_.post("/api/accounttest/canned", {{"event", "none"}}).status, 200);
    // The request goes straight to the server under the second account's name, so this client's
    // list is not told and keeps its row until a poll.
    net::FormFields f;
    f.emplace_back("id", id);
    f.emplace_back("emailId", kSecond);
    auto done = Shared::WebRequest::PostForm(backend_.base_url() + "/api/user/rejectPoint1", f);
    ASSERT_TRUE(run_until([&] { return done.done(); }, 5));
  }
};

using Strings = std::vector<std::string>;

TEST_F(Lists, ThePollMergesByIdKeepingOrderAndAppendingNewTransfers) {
  const std::string a = stage_transfer(kSecond, kDemo, 10);
  const std::string b = stage_transfer(kSecond, kDemo, 20);
  const std::string c = stage_transfer(kSecond, kDemo, 30);
  open_account();
  show_received();
  ASSERT_TRUE(run_until([&] { return rows().size() == 3; }, 4));
  EXPECT_EQ(rows(), (Strings{a, b, c}));
  EXPECT_EQ(widget<ReceivablePrefab>("Received" + b)->Amount->text(), "20");
  EXPECT_EQ(widget<ReceivablePrefab>("Received" + b)->From->text(), "Second Player");
  EXPECT_TRUE(usable("ReceivablesAcceptBtn"));
  // Removal and addition are both staged before the wait. The merge must drop b, leave a and c in
  // their order and put d last.
  cancel_as_sender(b);
  const std::string d = stage_transfer(kSecond, kDemo, 40);
  ASSERT_TRUE(next_poll());
  EXPECT_EQ(rows(), (Strings{a, c, d}));
  // The row's object must be gone from the scene as well, not just its entry in the list.
  EXPECT_EQ(find("Received" + b), nullptr);
}

TEST_F(Lists, ThePollNeverPilesUpAndStartsAgainWhenTheTabIsShownAgain) {
  open_account();
  // Silencing comes before the tab is shown, so that the very first poll is the one left
  // unanswered.
  account_control("silent", {{"event", "OnNotification"}, {"on", true}});
  show_received();
  ASSERT_TRUE(run_until([&] { return seen("notifications") == 1; }, 4));
  run_for(16);  // three more periods: the unanswered poll is not joined by others
  EXPECT_EQ(seen("notifications"), 1u);
  // Nothing may pile up on the client either: one handler is waiting, not one per period.
  EXPECT_EQ(socket_->handler_count("OnNotification"), 1u);

  account_control("silent", {{"event", "OnNotification"}, {"on", false}});
  Shared::SocketReplyLines::reset();  // forget the unanswered one
  Account_SocketRequest::instance->socket = socket_.get();
  ASSERT_TRUE(next_poll());
  const std::size_t before = seen("notifications");
  click("PointTransferTab");
  // 11 s would hold two polls if the hidden tab still polled.
  run_for(11);
  EXPECT_EQ(seen("notifications"), before);  // hidden: no polls
  // Taken before the tab is shown, because the reply to its immediate poll may arrive during the
  // next frames.
  const std::size_t answered = replies();
  show_received();
  ASSERT_TRUE(run_until([&] { return replies() > answered; }, 2));  // at once, not 5 s later
  EXPECT_EQ(seen("notifications"), before + 1);
  for (std::size_t more : {2u, 3u}) {
    ASSERT_TRUE(next_poll());
    // Counted from before the tab was hidden: the immediate poll was the first, so one loop gives
    // 2 and then 3. A second loop would add two per period.
    EXPECT_EQ(seen("notifications"), before + more);  // one loop, not two
  }
}

TEST_F(Lists, AcceptAndRejectOfTheSelectionEachGetTheirOwnReply) {
  const std::string a = stage_transfer(kSecond, kDemo, 10);
  const std::string b = stage_transfer(kSecond, kDemo, 20);
  const std::string c = stage_transfer(kSecond, kDemo, 30);
  open_account();
  show_received();
  ASSERT_TRUE(run_until([&] { return rows().size() == 3; }, 4));
  // No poll reply from now on: polls re-enable the buttons too.
  account_control("silent", {{"event", "OnNotification"}, {"on", true}});

  // Select all, then one row off: two are accepted.
  widget<engine::Toggle>("ReceivablesAll")->click();
  EXPECT_EQ(received()->SelectedList.size(), 3u);
  widget<engine::Toggle>("Received" + c + "Select")->click();
  EXPECT_EQ(received()->SelectedList.size(), 2u);
  click("ReceivablesAcceptBtn");
  // The selection is emptied and the buttons are locked in the click itself, before any reply, so
  // a second press cannot send the same transfers again.
  EXPECT_TRUE(received()->SelectedList.empty());
  EXPECT_FALSE(usable("ReceivablesAcceptBtn"));
  EXPECT_FALSE(usable("ReceivablesRejectBtn"));
  ASSERT_TRUE(run_until([&] { return rows() == Strings{c}; }, 4));
  // The buttons come back 2 s after the last accept's reply.
  EXPECT_FALSE(run_until([&] { return usable("ReceivablesRejectBtn"); }, 1.9));
  EXPECT_TRUE(run_until([&] { return usable("ReceivablesRejectBtn"); }, 0.2));
  const auto accepts = account_state()["accepts"];
  // The accepts reach the server in row order, and the deselected c is not among them.
  EXPECT_EQ(accepts[0]["notifyId"], a);
  EXPECT_EQ(accepts[1]["notifyId"], b);
  EXPECT_EQ(toasts_of("Points accepted"), 2u);
  // 5000 at the start plus the accepted 10 and 20.
  EXPECT_EQ(server_balance(kDemo), 5030);
  ASSERT_TRUE(run_until([&] { return text_of("ReceivablesMainBalance") == "5030"; }, 4));
  ASSERT_TRUE(run_until([&] { return prefs().get_float("points") == 5030.f; }, 4));

  // Reject the last one: the sender gets it back; the buttons return 0.5 s later.
  widget<engine::Toggle>("Received" + c + "Select")->click();
  click("ReceivablesRejectBtn");
  ASSERT_TRUE(run_until([&] { return rows().empty(); }, 4));
  EXPECT_FALSE(run_until([&] { return usable("ReceivablesRejectBtn"); }, 0.4));
  EXPECT_TRUE(run_until([&] { return usable("ReceivablesRejectBtn"); }, 0.2));
  EXPECT_TRUE(toasted("Points rejected"));
  // Staging took 10 + 20 + 30 = 60 from the sender's 2500, and the rejected 30 came back, which
  // leaves 2470.
  EXPECT_EQ(server_balance(kSecond), 2500 - 60 + 30);
}

TEST_F(Lists, AFailedAcceptChangesNoRowAndToastsTheServersError) {
  const std::string a = stage_transfer(kSecond, kDemo, 10);
  open_account();
  show_received();
  ASSERT_TRUE(run_until([&] { return rows().size() == 1; }, 4));
  // The client still offers the row, so the accept below names a transfer that the server no
  // longer has.
  cancel_as_sender(a);  // gone on the server, still shown here
  widget<engine::Toggle>("Received" + a + "Select")->click();
  click("ReceivablesAcceptBtn");
  ASSERT_TRUE(run_until([&] { return toasted("Transfer not found"); }, 4));
  // The refused accept must not credit anything, so the balance is still the starting one.
  EXPECT_EQ(server_balance(kDemo), 5000);
}

TEST_F(Lists, ARowsOwnButtonsSettleItsTransfer) {
  const std::string a = stage_transfer(kSecond, kDemo, 10);
  const std::string b = stage_transfer(kSecond, kDemo, 20);
  open_account();
  show_received();
  ASSERT_TRUE(run_until([&] { return rows().size() == 2; }, 4));
  click("Received" + a + "Accept");
  ASSERT_TRUE(run_until([&] { return toasted("Points accepted"); }, 4));
  // The short limit tells a removal caused by the reply from one that a later poll would make.
  EXPECT_TRUE(run_until([&] { return rows() == Strings{b}; }, 0.2));  // 0.1 s after the reply
  EXPECT_EQ(account_state()["accepts"][0]["notifyId"], a);
  // Both balances follow the server's at once, not at the next Refresh.
  ASSERT_TRUE(run_until([&] { return text_of("ReceivablesMainBalance") == "5010"; }, 4));
  ASSERT_TRUE(run_until([&] { return text_of("MyAccountBalance") == "5010"; }, 4)) << text_of("MyAccountBalance");
  click("Received" + b + "Reject");
  ASSERT_TRUE(run_until([&] { return toasted("Points rejected"); }, 4));
  EXPECT_EQ(server_balance(kDemo), 5010);
  // Staging took 30 from the sender and rejecting b returned 20, so only a's 10 is missing.
  EXPECT_EQ(server_balance(kSecond), 2500 - 10);
  // The row's own reject leaves the row to the next poll, which no longer lists it.
  ASSERT_TRUE(run_until([&] { return rows().empty(); }, 6));
}

TEST_F(Lists, SelectionIsSingleUnlessAllIsSwitched) {
  for (int amount : {1, 2, 3}) stage_transfer(kSecond, kDemo, amount);
  open_account();
  show_received();
  ASSERT_TRUE(run_until([&] { return rows().size() == 3; }, 4));
  const Strings ids = rows();
  auto toggle = [&](const std::string& id) { return widget<engine::Toggle>("Received" + id + "Select"); };
  auto selected = [&] {
    Strings out;
    for (const auto& r : received()->SelectedList)
      if (r) out.push_back(r->identify);
    return out;
  };
  toggle(ids[0])->click();
  toggle(ids[1])->click();
  // Selecting the second row must drop the first from the list and also switch its toggle off, or
  // the screen would show a choice that is not acted on.
  EXPECT_EQ(selected(), Strings{ids[1]});
  EXPECT_FALSE(toggle(ids[0])->is_on());
  toggle(ids[1])->click();
  EXPECT_TRUE(selected().empty());
  widget<engine::Toggle>("ReceivablesAll")->click();
  // Selecting all fills the list in row order, which is the order the accepts are sent in.
  EXPECT_EQ(selected(), ids);
  widget<engine::Toggle>("ReceivablesAll")->click();
  EXPECT_TRUE(selected().empty());
  for (const auto& id : ids) EXPECT_FALSE(toggle(id)->is_on());
}

TEST_F(Lists, OddPollRepliesLeaveTheRowsAsTheyAreOrAreReadWithinBounds) {
  const std::string a = stage_transfer(kSecond, kDemo, 10);
  open_account();
  show_received();
  ASSERT_TRUE(run_until([&] { return rows().size() == 1; }, 4));
  const nlohmann::json entry = {{"status", "pending"}, {"id", "900"}, {"FromAccountName", "X"},
                                {"ToAccountName", "Y"}, {"point", "75.0"}, {"createdat", "2026-12-27 13:05:09"}};
  // Order matters in this table. The first three replies must leave row a alone, so they come
  // before those that replace it. The count caps how many entries are read: 7 with one entry gives
  // one row, "1" with two entries gives one, and 0 gives none although an entry is present.
  const struct {
    const char* what;
    nlohmann::json reply;
    Strings rows;
  } cases[] = {
      {"invalid user", {{"status", "401"}, {"data", {{"notification", nlohmann::json::array()}, {"notification_count", 0}}}}, {a}},
      {"unreadable", {{"status", "200"}, {"data", {{"notification", "nope"}}}}, {a}},
      {"no data", {{"status", "200"}}, {a}},
      {"count beyond the list", {{"status", "200"}, {"data", {{"notification", {entry}}, {"notification_count", 7}}}}, {"900"}},
      {"count as text", {{"status", 200}, {"data", {{"notification", {entry, entry}}, {"notification_count", "1"}}}}, {"900"}},
      {"count 0", {{"status", "200"}, {"data", {{"notification", {entry}}, {"notification_count", 0}}}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One canned reply is staged per case and one poll awaited, so each result belongs to its own
    // reply.
    account_control("canned", {{"event", "OnNotification"}, {"replies", {c.reply}}});
    ASSERT_TRUE(next_poll());
    EXPECT_EQ(rows(), c.rows);
    if (c.rows == Strings{"900"}) {
      // The point text "75.0" is shown without its empty fraction.
      EXPECT_EQ(widget<ReceivablePrefab>("Received900")->Amount->text(), "75");
      // The time 13:05:09 turns into 1:05:09 PM, and the date is written month first.
      EXPECT_EQ(widget<ReceivablePrefab>("Received900")->Date->text(), "12/27/2026 1:05:09 PM");
    }
  }
  EXPECT_TRUE(log_.contains("OnNotification: reply unreadable; the rows stay as they are"));
}

TEST_F(Lists, TheSentListShowsATransferAndCancelsIt) {
  open_account();
  click("TransferablesTab");
  // An empty list looks the same as one not loaded yet, so the log line is awaited before the
  // button is checked.
  ASSERT_TRUE(run_until([&] { return log_.contains("Transferable Response :"); }, 4));
  EXPECT_FALSE(visible("TransferablesRejectBtn"));  // nothing to cancel yet

  click("PointTransferTab");
  transfer("1234567891", kDemoPin, "100");
  click("TransferablesTab");
  ASSERT_TRUE(run_until([&] { return sent_rows().size() == 1; }, 4));
  // The server assigns the id, so it is read from the row to build the widget names below.
  const std::string id = sent_rows()[0];
  EXPECT_TRUE(visible("TransferablesRejectBtn"));
  // The sender can only take a transfer back, so its row shows no accept button.
  EXPECT_FALSE(visible("Sent" + id + "Accept"));
  EXPECT_EQ(widget<ReceivablePrefab>("Sent" + id)->To->text(), "Second Player");

  widget<engine::Toggle>("TransferablesAll")->click();
  click("TransferablesRejectBtn");
  ASSERT_TRUE(run_until([&] { return sent_rows().empty(); }, 4));
  // The 100 sent above has returned, which restores the starting balance.
  EXPECT_EQ(server_balance(kDemo), 5000);
  EXPECT_EQ(account_state()["cancels"][0]["id"], id);
  ASSERT_TRUE(run_until([&] { return text_of("TransferablesMainBalance") == "5000"; }, 4));
  EXPECT_TRUE(visible("TransferablesRejectBtn"));  // shown once, not hidden again
}

}  // namespace
}  // namespace lobby_test
