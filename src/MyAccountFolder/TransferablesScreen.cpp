/*
 * Loads the sent transfers, shows one row for each id and cancels the ones the player selects.
 * Start and each later OnEnable go through callforhistory to LoadHistory, which posts the request
 * and hands the body to DisplayHistory; that merges the records into clonelist by id and then
 * refreshes the lobby. rejecttransfer starts one CancelTransfer for each selected row, and the row
 * goes once the server answers 200. Both lists hold weak handles, and RemoveRow is where a row
 * leaves them.
 */
#include "MyAccountFolder/TransferablesScreen.h"

#include <algorithm>
#include <set>

#include "LobbyScripts/Constants.h"
#include "LobbyScripts/HomeScript.h"
#include "MyAccountFolder/Account_SocketRequest.h"
#include "MyAccountFolder/AccountRecords.h"
#include "Shared/BackendNames.h"
#include "Shared/Constant.h"
#include "Shared/GetObjectOfType.h"
#include "Shared/WebRequest.h"
#include "engine/log.h"
#include "engine/world.h"
#include "net/http_client.h"

namespace {

void refresh_lobby_balance() {
  if (auto* home = HomeScript::Instance.get()) home->refreshbutton();
}

}  // namespace

// Both addresses must be ready before Start, whose first load already posts to transferableurl.
void TransferablesScreen::Awake() {
  instance = this;
  transferableurl = LobbyScripts::Constants::MAINURL + "/user/transferPoint";
  trasferreject = LobbyScripts::Constants::MAINURL + "/user/rejectPoint1";
}

void TransferablesScreen::Start() {
  playerId = MyAccount::PlayerId();
  prefabs.clear();
  if (all) all->onValueChanged.connect([this](bool) { SelectAll(); });
  started_ = true;
  callforhistory();
}

void TransferablesScreen::OnEnable() {
  // Before Start has run there is nothing to do: Start makes the first load itself, and another
  // one here would double the request.
  if (started_) callforhistory();
}

void TransferablesScreen::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void TransferablesScreen::callforhistory() {
  if (!isActiveAndEnabled()) {
    engine::log_info("sent list hidden; it loads when shown");
    return;
  }
  StartCoroutine(LoadHistory());
}

engine::Routine TransferablesScreen::LoadHistory() {
  net::FormFields fields;
  fields.emplace_back("emailId", MyAccount::PlayerId());
  auto sent = Shared::WebRequest::PostForm(transferableurl, fields);
  const net::HttpResult& reply = co_await sent;
  if (!reply.ok()) {
    engine::log_error(reply.error_text);
    co_return;
  }
  engine::log_info("Transferable Response :" + reply.body);
  DisplayHistory(reply.body);
}

void TransferablesScreen::DisplayHistory(const std::string& text) {
  const auto history = Shared::GetObjectOfType<Histroyclass>(text);
  if (!history) {
    engine::log_error("sent list: reply unreadable; the rows stay as they are");
    return;
  }
  if (history->status != 200) {
    engine::log_info("something went wrong while receiving data");
    return;
  }
  // A reply with status 200 but no data counts as an empty list, so the rows shown are removed.
  // none is a named local because records only refers to it.
  const std::vector<Transactiondetails> none;
  const auto& records = history->data ? history->data->transferRecord : none;
  isDataLoaded = true;
  hasrecords = !records.empty();
  if (!records.empty() && RejectBtn) RejectBtn->SetActive(true);

  std::set<std::string> ids;
  for (const auto& r : records) ids.insert(r.id);
  // The ids are collected before removal, as RemoveRow erases from the very list this loop walks.
  std::vector<std::string> gone;
  for (const auto& row : clonelist)
    if (row && !ids.contains(row->identify)) gone.push_back(row->identify);
  for (const auto& g : gone) RemoveRow(g);

  for (const auto& r : records) {
    // A record whose id is already shown is skipped without touching the row, so its texts stay as
    // first filled.
    if (r.id.empty() || RowOf(r.id)) continue;
    if (!TransferablePrefab || !content) {
      engine::log_error("sent list: no row template; transfer " + r.id + " not shown");
      continue;
    }
    engine::GameObject* obj = engine::world().instantiate(TransferablePrefab, content);
    auto* row = obj ? obj->GetComponent<ReceivablePrefab>() : nullptr;
    if (!row) {
      engine::log_error("sent list: the row template has no row component");
      if (obj) engine::world().destroy(obj);
      continue;
    }
    row->NameRow("Sent" + r.id);
    clonelist.push_back(row);
    row->SetData(r.from, r.to, MyAccount::WholeNumberText(r.amount, "transferPoint amount"), r.date, r.id,
                 ReceivablePrefab::kSent, r.status);
    obj->SetActive(true);
  }
  refresh_lobby_balance();
}

ReceivablePrefab* TransferablesScreen::RowOf(const std::string& transfer) const {
  for (const auto& r : clonelist)
    if (r && r->identify == transfer) return r.get();
  return nullptr;
}

bool TransferablesScreen::RemoveRow(const std::string& transfer) {
  // transfer can be the row's own identify, as DestroyAllChildren passes it, so destroy must come
  // last: the string may go with the row.
  ReceivablePrefab* row = RowOf(transfer);
  std::erase_if(clonelist, [&](const auto& r) { return !r || r->identify == transfer; });
  std::erase_if(SelectedList, [&](const auto& r) { return !r || r->identify == transfer; });
  if (!row) return false;
  engine::world().destroy(row->gameObject());
  return true;
}

void TransferablesScreen::SelectAll() {
  Dez::Ezezed::Frontend::Data::Constant::IsSelectAll = true;
  const bool on = all && all->is_on();
  const auto rows = clonelist;
  for (const auto& r : rows)
    if (auto* row = r.get(); row && row->togglebtn) row->togglebtn->set_is_on(on);
  Dez::Ezezed::Frontend::Data::Constant::IsSelectAll = false;
}

void TransferablesScreen::TurnOffTransferableSelectAll() {
  if (all) all->set_is_on(false);
}

void TransferablesScreen::rejecttransfer() {
  // Emptying the selection before sending means a second press does not cancel the same rows again
  // unless they are reselected. Three selected rows start three independent requests.
  const auto chosen = std::exchange(SelectedList, {});
  for (const auto& r : chosen) {
    auto* row = r.get();
    if (!row) continue;
    engine::log_info("Sending id is : " + row->identify);
    StartCoroutine(CancelTransfer(row->identify));
  }
}

// Takes the id by value: a routine keeps its own copy across the wait, while a reference into the
// row would dangle if a history reload removed that row meanwhile.
engine::Routine TransferablesScreen::CancelTransfer(std::string transfer) {
  net::FormFields fields;
  fields.emplace_back("id", transfer);
  fields.emplace_back("emailId", MyAccount::PlayerId());
  auto sent = Shared::WebRequest::PostForm(trasferreject, fields);
  const net::HttpResult& reply = co_await sent;
  if (!reply.ok()) {
    engine::log_error(reply.error_text);
    co_return;
  }
  engine::log_info("delete everything responce " + reply.body);
  const auto result = Shared::GetObjectOfType<baseclassa>(reply.body);
  if (result && result->status == 200) {
    UpdateBalane();
    RemoveRow(transfer);
  }
  // Reached after an answer of any status, but not after a failed request, which has already
  // returned.
  refresh_lobby_balance();
}

void TransferablesScreen::UpdateBalane() {
  auto* wrapper = Account_SocketRequest::instance.get();
  if (!wrapper) return;
  engine::Weak<TransferablesScreen> self(this);
  wrapper->SendEvent(Shared::detail::BackendNames::OnUserProfile, engine::json{{"user_id", MyAccount::PlayerId()}},
                     [self](const std::string& text) {
                       auto* s = self.get();
                       if (!s) return;
                       if (const auto coins = MyAccount::CoinsText(text, "OnUserProfile"); coins && s->mainBalance)
                         s->mainBalance->set_text(*coins);
                     });
}

void TransferablesScreen::DestroyAllChildren(engine::GameObject* of) {
  if (!of) return;
  for (const auto& child : of->children()) {
    auto* row = child->GetComponent<ReceivablePrefab>();
    // A listed row goes through RemoveRow so that no handle to it stays behind; other children are
    // just destroyed.
    if (row && RowOf(row->identify)) RemoveRow(row->identify);
    else engine::world().destroy(child.get());
  }
}
