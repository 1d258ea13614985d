/*
 * Runs one row of the received or sent transfer list: its selection toggle and its accept and
 * reject buttons. SetData fills the row and stores the transfer id in identify, which selection
 * and requests then work by. A button click first calls showdata, which copies that id into
 * reference, and then sends the request. Replies can outlive the row, so callbacks hold it weakly
 * and reach the list screen through its instance.
 */
#include "MyAccountFolder/ReceivablePrefab.h"

#include "LobbyScripts/HomeScript.h"

#include <algorithm>
#include <vector>

#include "MyAccountFolder/Account_SocketRequest.h"
#include "MyAccountFolder/AccountRecords.h"
#include "MyAccountFolder/ReceivableScreen.h"
#include "MyAccountFolder/TransferablesScreen.h"
#include "MyAccountFolder/storage.h"
#include "Shared/AndroidToastMsg.h"
#include "Shared/BackendNames.h"
#include "Shared/Constant.h"
#include "Shared/GetObjectOfType.h"
#include "engine/log.h"
#include "engine/number_text.h"

namespace {

using Names = Shared::detail::BackendNames;
using SelectionList = std::vector<engine::Weak<ReceivablePrefab>>;

// Any kind other than kReceived means the sent list. The pointer leads into the screen object and
// is null without one, so it is fetched again after calls that may run other handlers.
SelectionList* selection_of(std::int32_t kind) {
  if (kind == ReceivablePrefab::kReceived) {
    auto* s = Accountscript::ReceivableScreen::instance.get();
    return s ? &s->SelectedList : nullptr;
  }
  auto* s = TransferablesScreen::instance.get();
  return s ? &s->SelectedList : nullptr;
}

bool listed(const SelectionList& list, const std::string& id) {
  // Entries are weak, so a destroyed row tests false and is passed over.
  return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r && r->identify == id; });
}

// Erases the first match only; SetSelection checks listed() before adding, so it enters an id
// once.
void take_out(SelectionList& list, const std::string& id) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r && r->identify == id; });
  if (it != list.end()) list.erase(it);
}

// The server's message for a row's request, or its error when the message is empty.
void toast_status(const std::string& text) {
  const auto st = Shared::GetObjectOfType<Status>(text);
  if (!st) {
    AndroidToastMsg::ShowAndroidDefaltMessage();
    return;
  }
  // With an empty message and the error "expired", the toast reads "expired".
  AndroidToastMsg::ShowAndroidToastMessage(st->message.empty() ? st->error : st->message);
}

}  // namespace

void ReceivablePrefab::Awake() {
  if (togglebtn) togglebtn->onValueChanged.connect([this](bool) { SetSelection(); });
  if (Accept) Accept->onClick.connect([this] {
    // Must come first: acceptbutton sends reference, which is empty until showdata has run, and
    // refuses an empty one.
    showdata();
    acceptbutton();
  });
  if (Reject) Reject->onClick.connect([this] {
    showdata();
    rejectbutton(reference);
  });
}

void ReceivablePrefab::SetData(const std::string& from, const std::string& to, const std::string& amount_text,
                               const std::string& date, const std::string& notification, std::int32_t settheval,
                               const std::string& info) {
  if (From) From->set_text(from);
  if (To) To->set_text(to);
  if (Amount) Amount->set_text(amount_text);
  if (Date) Date->set_text(date);
  if (Status) Status->set_text(info);
  identify = notification;
  // Selects the list that SetSelection edits, so it has to be set before the toggle is used.
  isReceivable = settheval;
  // A sent transfer is cancelled from the list's own button, not accepted on its row.
  for (auto* b : {Accept, Reject})
    if (b && b->gameObject()) b->gameObject()->SetActive(settheval == kReceived);
}

// Brings the screen's selected list in line with this row's toggle. With IsSelectAll on, rows are
// added and removed independently; otherwise ticking one row replaces the whole selection.
void ReceivablePrefab::SetSelection() {
  SelectionList* list = selection_of(isReceivable);
  if (!list || !togglebtn) return;
  // Rows destroyed since the last click are dropped first, so no empty entries pile up.
  std::erase_if(*list, [](const auto& r) { return !r; });
  const bool on = togglebtn->is_on();
  if (Dez::Ezezed::Frontend::Data::Constant::IsSelectAll) {
    if (on) {
      if (!listed(*list, identify)) list->push_back(this);
    } else {
      take_out(*list, identify);
    }
    return;
  }
  if (!on) {
    take_out(*list, identify);
    return;
  }
  // Single selection: every other row goes off and out of the list.
  const SelectionList copy = *list;
  for (const auto& r : copy) {
    ReceivablePrefab* other = r.get();
    if (!other || other->identify == identify) continue;
    if (other->togglebtn) other->togglebtn->set_is_on(false);
    // Harmless if the other row has already removed itself, as take_out ignores an id it cannot
    // find.
    if (SelectionList* again = selection_of(isReceivable)) take_out(*again, other->identify);
  }
  // The list is looked up again, since the handlers run in the loop may have changed things.
  if (SelectionList* again = selection_of(isReceivable); again && !listed(*again, identify)) again->push_back(this);
}

// Copies this row's amount, id and object into the shared storage, where the last row clicked
// replaces the one before. A missing or unreadable amount counts as 0.
void ReceivablePrefab::showdata() {
  const auto n = engine::parse_int_tolerant(Amount ? Amount->text() : std::string());
  amount = n ? static_cast<std::int32_t>(*n) : 0;
  storage::amount = amount;
  reference = identify;
  storage::notification = identify;
  ids = identify;
  storage::temp = gameObject();
}

void ReceivablePrefab::acceptbutton() {
  auto* wrapper = Account_SocketRequest::instance.get();
  if (!wrapper) return;
  if (reference.empty()) {
    engine::log_error("row accept: no transfer taken yet; nothing sent");
    return;
  }
  // A copy travels with the callback, so the reply acts on the transfer that was sent even if the
  // row has since been refilled or destroyed.
  const std::string id = reference;
  wrapper->SendEvent(Names::OnAcceptPoints, engine::json{{"notifyId", id}, {"playerId", MyAccount::PlayerId()}},
                     [self = engine::Weak<ReceivablePrefab>(this), id](const std::string& text) {
                       engine::log_error("  OnAcceptPoints   " + text);
                       // The global qualifier is needed: inside this class plain Status names the
                       // row's text field, not the record.
                       const auto st = Shared::GetObjectOfType<::Status>(text);
                       if (st && st->status == 200) {
                         if (auto* row = self.get()) row->UpdateBalane();
                         // The row goes through its list, so no list keeps a destroyed row.
                         if (auto* screen = Accountscript::ReceivableScreen::instance.get()) {
                           screen->UpdateBalane();
                           // Removal goes by id and not by row pointer, as the row may already be
                           // gone when the delay of 0.1 seconds ends.
                           screen->Invoke([screen, id] { screen->RemoveRow(id); }, engine::Seconds(0.1));
                         }
                         // The accepted points are on the server: the stored figure follows.
                         if (auto* home = HomeScript::Instance.get()) home->refreshbutton();
                       }
                       // Runs for success, refusal and unreadable replies alike, so the user gets
                       // an answer in each case.
                       toast_status(text);
                     });
}

// Takes the id from its caller, unlike acceptbutton; the row's own button passes the reference
// that showdata has just set.
void ReceivablePrefab::rejectbutton(const std::string& notification) {
  auto* wrapper = Account_SocketRequest::instance.get();
  if (!wrapper) return;
  if (notification.empty()) {
    engine::log_error("row reject: no transfer taken yet; nothing sent");
    return;
  }
  wrapper->SendEvent(Names::OnRejectPoints,
                     engine::json{{"notifyId", notification}, {"playerId", MyAccount::PlayerId()}},
                     [self = engine::Weak<ReceivablePrefab>(this)](const std::string& text) {
                       engine::log_error("  OnRejectPoints   " + text);
                       const auto st = Shared::GetObjectOfType<::Status>(text);
                       if (st && st->status == 200)
                         if (auto* row = self.get()) row->UpdateBalane();
                       toast_status(text);
                     });
}

// Requests the profile but only logs the coins; no label changes here. The callback captures
// nothing, so it can run after the row is gone.
void ReceivablePrefab::UpdateBalane() {
  auto* wrapper = Account_SocketRequest::instance.get();
  if (!wrapper) return;
  wrapper->SendEvent(Names::OnUserProfile, engine::json{{"playerId", MyAccount::PlayerId()}},
                     [](const std::string& text) {
                       engine::log_error("coins   " + text);
                       if (const auto coins = MyAccount::CoinsText(text, "OnUserProfile"))
                         engine::log_info("the value of mainBalance" + *coins);
                     });
}

// Gives the row and its controls names built from one base, so each can be told apart in the
// scene: "Row3" yields "Row3Select", "Row3Accept" and "Row3Reject".
void ReceivablePrefab::NameRow(const std::string& name) {
  if (gameObject()) gameObject()->set_name(name);
  if (togglebtn && togglebtn->gameObject()) togglebtn->gameObject()->set_name(name + "Select");
  if (Accept && Accept->gameObject()) Accept->gameObject()->set_name(name + "Accept");
  if (Reject && Reject->gameObject()) Reject->gameObject()->set_name(name + "Reject");
}
