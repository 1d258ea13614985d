/*
 * Keeps the list of received transfers in step with the server and sends the player's accept or
 * reject for the selected ones. Poll drives SendPoll, whose reply goes to GetReceivableData, which
 * drops rows that are no longer listed and builds rows for new ids. Accepting or rejecting
 * switches both buttons off first, and a reply with status 200 removes the row, asks for the new
 * balance and brings the buttons back after a short delay. cloneofRecevables and SelectedList hold
 * weak handles keyed by transfer id, and RemoveRow takes a row out of both before destroying its
 * object.
 */
#include "MyAccountFolder/ReceivableScreen.h"

#include <algorithm>
#include <set>
#include <utility>

#include "LobbyScripts/HomeScript.h"
#include "LobbyScripts/ServerNumber.h"
#include "MyAccountFolder/Account_SocketRequest.h"
#include "MyAccountFolder/AccountRecords.h"
#include "MyAccountFolder/storage.h"
#include "Shared/AndroidToastMsg.h"
#include "Shared/BackEndData.h"
#include "Shared/BackendNames.h"
#include "Shared/Constant.h"
#include "Shared/GetObjectOfType.h"
#include "engine/log.h"
#include "engine/world.h"

namespace Accountscript {
namespace {

using Names = Shared::detail::BackendNames;
using NotificationReply = Dez::Ezezed::Frontend::Data::BackEndData<std::optional<Receivable::ReceivableData>>;

// An unreadable reply gives the default message; a readable one shows message, or error when
// message is empty, so a refusal reaches the player as well as a success.
void toast_status(const std::optional<Status>& st) {
  if (!st) {
    AndroidToastMsg::ShowAndroidDefaltMessage();
    return;
  }
  AndroidToastMsg::ShowAndroidToastMessage(st->message.empty() ? st->error : st->message);
}

}  // namespace

void ReceivableScreen::Start() {
  instance = this;
  if (all) all->onValueChanged.connect([this](bool on) {
    whole = on;
    selectall();
  });
  // started_ goes up only here, so an OnEnable that runs before Start does nothing and the first
  // poll is not started twice.
  started_ = true;
  StartPoll();
}

void ReceivableScreen::OnEnable() {
  if (started_) StartPoll();
}

void ReceivableScreen::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void ReceivableScreen::StartPoll() {
  // Hiding the screen stopped the previous loop with its routines; one loop runs at a time.
  if (poll_) StopCoroutine(poll_);
  poll_ = StartCoroutine(Poll());
}

engine::Routine ReceivableScreen::Poll() {
  for (;;) {
    SendPoll();
    co_await engine::wait(kPollPeriod);
  }
}

void ReceivableScreen::SendPoll() {
  playerId = MyAccount::PlayerId();
  prefabs.clear();
  auto* wrapper = Account_SocketRequest::instance.get();
  if (!wrapper) return;
  // A poll whose reply has not come yet is not joined by another: nothing piles up.
  if (wrapper->Waiting(Names::OnNotification) > 0) {
    engine::log_info("OnNotification: the last poll has no reply yet; this one is skipped");
    return;
  }
  // The reply can come after the screen is destroyed, so the handler holds a weak handle and gives
  // up when it is empty.
  engine::Weak<ReceivableScreen> self(this);
  wrapper->SendEvent(Names::OnNotification, engine::json{{"playerId", playerId}}, [self](const std::string& text) {
    auto* s = self.get();
    if (!s) return;
    const auto reply = Shared::GetObjectOfType<NotificationReply>(text);
    if (!reply) {
      engine::log_error("OnNotification: reply unreadable; the rows stay as they are");
      return;
    }
    if (!reply->data) {
      engine::log_error("OnNotification: reply without data; the rows stay as they are");
      return;
    }
    s->GetReceivableData(*reply->data, reply->status);
  });
}

void ReceivableScreen::GetReceivableData(const Receivable::ReceivableData& data, const std::string& status) {
  // The poll's status is text, unlike the number in accept and reject replies; anything but "200"
  // leaves the rows untouched.
  if (status != "200") {
    engine::log_info("something went wrong while receiving data");
    return;
  }
  engine::log_info("nof " + (data.notification_count.is_null() ? std::string("0") : engine::dump(data.notification_count)));
  // The count is the server's word on how many entries matter; it never reaches past the list.
  const auto count_read = LobbyScripts::ServerInt32(data.notification_count);
  // A count that cannot be read, or is zero or negative, becomes 0. With two entries, a count of 5
  // gives 2, and a count of 1 gives 1, so just the first entry is used.
  const std::size_t count =
      count_read && *count_read > 0 ? std::min<std::size_t>(static_cast<std::size_t>(*count_read), data.notification.size())
                                    : 0;
  if (count_read && *count_read > 0 && static_cast<std::size_t>(*count_read) > data.notification.size()) {
    engine::log_error("OnNotification: notification_count " + std::to_string(*count_read) + " but " +
                      std::to_string(data.notification.size()) + " entries; the entries are used");
  }
  // What the server no longer lists goes, also when it lists nothing at all: no row of a
  // settled transfer stays on offer.
  std::set<std::string> ids;
  for (std::size_t i = 0; i < count; ++i) ids.insert(data.notification[i].id);
  // RemoveRow erases from cloneofRecevables, so the ids to drop are gathered first; removing
  // inside this loop would invalidate its iterator. They are copies, since the row's own string
  // goes with the row.
  std::vector<std::string> gone;
  for (const auto& row : cloneofRecevables)
    if (row && !ids.contains(row->identify)) gone.push_back(row->identify);
  for (const auto& id : gone) RemoveRow(id);
  if (count == 0) return;
  isDataLoaded = true;
  reenable();

  for (std::size_t i = 0; i < count; ++i) {
    const Receivable::Notification& n = data.notification[i];
    // Rows already shown keep their texts. If an id comes twice in one reply, the second entry
    // finds the row that the first one pushed and is skipped; an entry without an id has no key
    // and is left out.
    if (n.id.empty() || RowOf(n.id)) continue;
    if (!receivablePrefab || !content) {
      engine::log_error("received list: no row template; transfer " + n.id + " not shown");
      continue;
    }
    engine::GameObject* obj = engine::world().instantiate(receivablePrefab, content);
    auto* row = obj ? obj->GetComponent<ReceivablePrefab>() : nullptr;
    if (!row) {
      engine::log_error("received list: the row template has no row component");
      if (obj) engine::world().destroy(obj);
      continue;
    }
    row->NameRow("Received" + n.id);
    cloneofRecevables.push_back(row);
    row->SetData(n.FromAccountName, n.ToAccountName, MyAccount::WholeNumberText(n.point, "OnNotification point"),
                 MyAccount::GeneralDateTime(n.createdat), n.id, ReceivablePrefab::kReceived, n.status);
    obj->SetActive(true);
  }
}

ReceivablePrefab* ReceivableScreen::RowOf(const std::string& id) const {
  for (const auto& r : cloneofRecevables)
    if (r && r->identify == id) return r.get();
  return nullptr;
}

// Looks the row up before erasing, because afterwards neither list leads to it. The erasures also
// drop handles of rows already gone, so both lists are tidied even when the result is false.
bool ReceivableScreen::RemoveRow(const std::string& id) {
  ReceivablePrefab* row = RowOf(id);
  std::erase_if(cloneofRecevables, [&](const auto& r) { return !r || r->identify == id; });
  std::erase_if(SelectedList, [&](const auto& r) { return !r || r->identify == id; });
  if (!row) return false;
  engine::world().destroy(row->gameObject());
  return true;
}

void ReceivableScreen::newAccept() {
  // The selection is moved out first: RemoveRow edits SelectedList, and a second press sends
  // nothing until rows are selected again. Each chosen row still alive gets its own request.
  const auto chosen = std::exchange(SelectedList, {});
  for (const auto& r : chosen)
    if (auto* row = r.get()) acceptance(row->identify, row);
}

void ReceivableScreen::newReject() {
  const auto chosen = std::exchange(SelectedList, {});
  for (const auto& r : chosen)
    if (auto* row = r.get()) rejectbutton(row->identify, row);
}

void ReceivableScreen::EnableButtons(bool on) {
  // A request going out outranks the come-back of an earlier one.
  if (!on && reenable_) StopCoroutine(std::exchange(reenable_, 0));
  for (auto* b : {received, reject})
    if (b) b->set_interactable(on);
}

// The request names the transfer by notiid, and the row is left in place until the server answers
// with status 200. After another answer the row stays, and the buttons wait for the next call to
// reenable, for instance from a poll reply that lists entries.
void ReceivableScreen::acceptance(const std::string& notiid, ReceivablePrefab* /*obj*/) {
  engine::log_info("Clicked on Receive");
  engine::log_info("acceptance was called" + storage::notification + "and the amount is" +
                   std::to_string(storage::amount));
  auto* wrapper = Account_SocketRequest::instance.get();
  if (!wrapper) return;
  EnableButtons(false);
  engine::Weak<ReceivableScreen> self(this);
  wrapper->SendEvent(Names::OnAcceptPoints, engine::json{{"notifyId", notiid}, {"playerId", MyAccount::PlayerId()}},
                     [self, notiid](const std::string& text) {
                       engine::log_error("  OnAcceptPoints   " + text);
                       const auto st = Shared::GetObjectOfType<Status>(text);
                       auto* s = self.get();
                       if (st && st->status == 200 && s) {
                         s->RemoveRow(notiid);
                         s->UpdateBalane();
                         storage::amount = 0;
                         storage::notification.clear();
                         s->ReenableAfter(engine::Seconds(2.0));
                         if (auto* home = HomeScript::Instance.get()) home->refreshbutton();
                       }
                       // Sits outside the check, so the player sees the outcome even when the
                       // screen is gone.
                       toast_status(st);
                     });
}

// Takes the same path as acceptance, but leaves storage and the lobby alone, and the buttons
// return after half a second instead of two.
void ReceivableScreen::rejectbutton(const std::string& notiid, ReceivablePrefab* /*obj*/) {
  auto* wrapper = Account_SocketRequest::instance.get();
  if (!wrapper) return;
  EnableButtons(false);
  engine::Weak<ReceivableScreen> self(this);
  wrapper->SendEvent(Names::OnRejectPoints, engine::json{{"notifyId", notiid}, {"playerId", MyAccount::PlayerId()}},
                     [self, notiid](const std::string& text) {
                       engine::log_error("  OnRejectPoints   " + text);
                       const auto st = Shared::GetObjectOfType<Status>(text);
                       auto* s = self.get();
                       if (st && st->status == 200 && s) {
                         s->UpdateBalane();
                         s->RemoveRow(notiid);
                         s->ReenableAfter(engine::Seconds(0.5));
                       }
                       toast_status(st);
                     });
}

void ReceivableScreen::ReenableAfter(engine::Seconds delay) {
  // Only one timer is kept: with several replies in a row, each stops the last timer and starts
  // its own, so the delay counts from the latest.
  if (reenable_) StopCoroutine(std::exchange(reenable_, 0));
  // Hidden meanwhile: no timer runs there, and the buttons are back when it is shown.
  if (!isActiveAndEnabled()) return reenable();
  reenable_ = Invoke([this] { reenable(); }, delay);
}

void ReceivableScreen::selectall() {
  // IsSelectAll stays true for just the length of the loop; an early return added in between would
  // leave it set.
  Dez::Ezezed::Frontend::Data::Constant::IsSelectAll = true;
  const bool on = all && all->is_on();
  // Iterates over a copy, so a toggle handler that changes cloneofRecevables cannot upset the
  // loop.
  const auto rows = cloneofRecevables;
  for (const auto& r : rows)
    if (auto* row = r.get(); row && row->togglebtn) row->togglebtn->set_is_on(on);
  Dez::Ezezed::Frontend::Data::Constant::IsSelectAll = false;
}

void ReceivableScreen::TurnOffReceivableSelectAll() {
  if (all) all->set_is_on(false);
}

void ReceivableScreen::reenable() {
  for (auto* b : {received, reject}) {
    if (!b) continue;
    if (b->gameObject()) b->gameObject()->SetActive(true);
    b->set_interactable(true);
  }
}

void ReceivableScreen::UpdateBalane() {
  auto* wrapper = Account_SocketRequest::instance.get();
  if (!wrapper) return;
  engine::Weak<ReceivableScreen> self(this);
  wrapper->SendEvent(Names::OnUserProfile, engine::json{{"playerId", MyAccount::PlayerId()}},
                     [self](const std::string& text) {
                       engine::log_error("coins   " + text);
                       auto* s = self.get();
                       if (!s) return;
                       if (const auto coins = MyAccount::CoinsText(text, "OnUserProfile"); coins && s->mainBalance)
                         s->mainBalance->set_text(*coins);
                     });
}

void ReceivableScreen::DestroyAllChildren(engine::GameObject* parent) {
  if (!parent) return;
  for (const auto& child : parent->children()) {
    const std::string id = [&] {
      auto* row = child->GetComponent<ReceivablePrefab>();
      return row ? row->identify : std::string();
    }();
    // A row goes out of the lists with its object.
    if (!id.empty() && RowOf(id)) RemoveRow(id);
    else engine::world().destroy(child.get());
  }
}

void ReceivableScreen::LoremIpsum() { engine::log_info("Lorem Ipsum"); }

}  // namespace Accountscript
