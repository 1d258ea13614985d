// The received and sent transfer lists of the My Account panel: two tab screens with their
// row templates, select-all toggles and accept, reject and cancel buttons.
#include <string>

#include "MyAccountFolder/MyAccountScript.h"
#include "MyAccountFolder/ReceivablePrefab.h"
#include "MyAccountFolder/ReceivableScreen.h"
#include "MyAccountFolder/TransferablesScreen.h"
#include "engine/ui.h"
#include "scenes/main_scene_panels.h"
#include "scenes/scene_kit.h"

namespace scenes {
namespace {

constexpr Box kScreenBox{0, -80, 1700, 760};

engine::Toggle* toggle(engine::GameObject* parent, const std::string& name, const std::string& label, Box box) {
  engine::GameObject* o = panel(parent, name, box, true, "toggle");
  text(o, "Label", label, {0, 0, box.w, box.h}, 28);
  return o->AddComponent<engine::Toggle>();
}

// One row: from, to, amount, date and status texts, its toggle and, in the received list,
// its own accept and reject buttons. Named by the list once its transfer is known; the
// children carry the row's name so each can be reached alone.
engine::Prefab row_template(std::string prefix) {
  return [prefix](engine::GameObject* parent) -> engine::GameObject* {
    const float y = -static_cast<float>(parent->child_count()) * 90.f;
    engine::GameObject* o = panel(parent, prefix + "Row", {0, 200 + y, 1600, 80}, false, "row");
    auto* row = o->AddComponent<ReceivablePrefab>();
    row->From = text(o, "From", "", {-620, 0, 280, 70}, 28);
    row->To = text(o, "To", "", {-340, 0, 280, 70}, 28);
    row->Amount = text(o, "Amount", "", {-100, 0, 180, 70}, 28);
    row->Date = text(o, "Date", "", {180, 0, 360, 70}, 26);
    row->Status = text(o, "Status", "", {420, 0, 140, 70}, 26);
    row->togglebtn = toggle(o, "Select", "", {-760, 0, 60, 60});
    row->Accept = button(o, "Accept", "Accept", {580, 0, 140, 70});
    row->Reject = button(o, "Reject", "Reject", {730, 0, 140, 70});
    row->temp = o;
    return o;
  };
}

}  // namespace

void build_transfer_lists(engine::GameObject* p) {
  engine::GameObject* holder = p->parent() ? p->parent() : p;
  auto* account = holder->GetComponent<MyAccountScript>();

  engine::GameObject* rec = panel(p, "ReceivablesScreen", kScreenBox, false);
  auto* r = rec->AddComponent<Accountscript::ReceivableScreen>();
  text(rec, "ReceivablesTitle", "RECEIVED", {-500, 320, 500, 70}, 44);
  r->mainBalance = text(rec, "ReceivablesMainBalance", "", {300, 320, 400, 60}, 34);
  r->all = toggle(rec, "ReceivablesAll", "All", {-760, 250, 120, 60});
  r->content = panel(rec, "ReceivablesContent", {0, -20, 1640, 480});
  r->receivablePrefab = row_template("Received");
  r->received = button(rec, "ReceivablesAcceptBtn", "Accept", {-200, -320, 280, 90}, [r] { r->newAccept(); });
  r->reject = button(rec, "ReceivablesRejectBtn", "Reject", {200, -320, 280, 90}, [r] { r->newReject(); });
  r->received->gameObject()->SetActive(false);
  r->reject->gameObject()->SetActive(false);

  engine::GameObject* sent = panel(p, "TransferablesScreen", kScreenBox, false);
  auto* t = sent->AddComponent<TransferablesScreen>();
  text(sent, "TransferablesTitle", "SENT", {-500, 320, 500, 70}, 44);
  t->mainBalance = text(sent, "TransferablesMainBalance", "", {300, 320, 400, 60}, 34);
  t->all = toggle(sent, "TransferablesAll", "All", {-760, 250, 120, 60});
  t->content = panel(sent, "TransferablesContent", {0, -20, 1640, 480});
  t->TransferablePrefab = row_template("Sent");
  t->RejectBtn = button(sent, "TransferablesRejectBtn", "Cancel Selected", {0, -320, 360, 90}, [t] {
                   t->rejecttransfer();
                 })->gameObject();
  t->RejectBtn->SetActive(false);

  if (account) {
    account->ReceivablesScreen = rec;
    account->TransferablesScreen = sent;
  }
}

}  // namespace scenes
