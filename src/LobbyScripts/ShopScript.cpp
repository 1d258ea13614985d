/*
 * Runs a chip purchase from choosing an amount to showing the settled balance. ShowShopUI resets
 * the choices, SelectChip sets the amount, and AddChips opens the payment page under a new order
 * id. CloseShopUI then posts that order with the amount, and OnShopRequestProcessed takes the new
 * balance from the reply. orderId_ links these steps: it is empty until a page has been opened,
 * and emptied again once its order is posted.
 */
#include "ShopScript.h"

#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "LobbyScripts/HomeScript.h"
#include "LobbyScripts/PanelOpeners.h"
#include "LobbyScripts/PanelPost.h"
#include "LobbyScripts/ServerNumber.h"
#include "Common/Screen.h"
#include "Shared/AndroidToastMsg.h"
#include "Shared/GetObjectOfType.h"
#include "engine/log.h"
#include "engine/random.h"

void ShopScript::Awake() {
  Instance = this;
  LobbyScripts::SetPanelOpener("ShopBtn", [] {
    if (auto* s = Instance.get()) s->ShowShopUI();
  });
}

void ShopScript::OnDestroy() {
  ClosePaymentPage();
  LobbyScripts::ForgetInstance(Instance, this, "ShopBtn");
}

void ShopScript::ShowShopUI() {
  CardSelectionBtn(0);
  if (TotalChips) TotalChips->set_text(std::to_string(UserDetail::Balance));
  if (ShopPanel) ShopPanel->SetActive(true);
  Chips = "10";
  if (ChipTxt) ChipTxt->set_text("Chips : " + Chips);
  // An order left from an earlier opening is dropped, so closing the shop without a new payment
  // page posts nothing.
  orderId_.clear();
}

void ShopScript::CardSelectionBtn(int ind) {
  // Every mark is cleared before the index is checked, so an index outside the list leaves no card
  // marked.
  for (auto* mark : CardSelectionImage)
    if (mark) mark->SetActive(false);
  if (ind < 0 || static_cast<std::size_t>(ind) >= CardSelectionImage.size()) {
    engine::log_error("Payment card " + std::to_string(ind) + " does not exist; none is marked");
    return;
  }
  if (auto* mark = CardSelectionImage[static_cast<std::size_t>(ind)]) mark->SetActive(true);
}

void ShopScript::SelectChip(engine::Text* Value) {
  if (!Value) return;
  // The label's text is taken as it stands and goes unchanged into both the payment address and
  // the purchase form, so it must hold the bare amount.
  Chips = Value->text();
  if (ChipTxt) ChipTxt->set_text("Chips : " + Chips);
}

void ShopScript::EBipcbtn() {
  if (EBipc) EBipc->set_sprite(active);
  if (EBrb) EBrb->set_sprite(deactive);
}

void ShopScript::EBrbbtn() {
  if (EBipc) EBipc->set_sprite(deactive);
  if (EBrb) EBrb->set_sprite(active);
}

int ShopScript::OrderIdRandomNumber(int min, int max) { return engine::random_range(min, max); }

void ShopScript::AddChips() {
  // The order id is the user's ID followed by a random number: ID "A7" and 48213 give "A748213".
  const std::string order = UserDetail::ID + std::to_string(engine::random_range(10000, 99999));
  const std::string address =
      PaymentUrlPrefix + std::to_string(UserDetail::UserId) + "&amount=" + Chips + "&order_id=" + order;
  OnFinishCallback = [this] { Payment(); };
  engine::log_info("0");
  engine::log_info("1");
  // A page still open from an earlier press is closed first, so webView_ holds one page at most.
  ClosePaymentPage();
  webView_ = engine::platform().open_web_view(address);
  if (!webView_) {
    engine::log_error("No web view for the payment page; opening it outside the app");
    engine::platform().open_url(address);
  } else {
    webView_->set_frame({0, 0, Screen::width, Screen::height});
    webView_->show();
  }
  // Kept for the outside page too, so closing the shop posts the order whichever way the page was
  // opened.
  orderId_ = order;
}

void ShopScript::ClosePaymentPage() {
  if (webView_) webView_->close();
  webView_.reset();
}

void ShopScript::CloseShopUI() {
  engine::log_info("Playment Success...");
  ClosePaymentPage();
  // Only a payment page opened since the shop was shown can have bought anything.
  if (!orderId_.empty()) {
    ShopForm form{std::to_string(UserDetail::UserId), Chips, orderId_};
    // Emptied once the form has its copy, so a second close does not post the same order again.
    orderId_.clear();
    LobbyScripts::PanelPost(*this, "Shop purchase", ShopURL, engine::dump_ordered(form),
                            [this](const std::string& json, bool ok) { OnShopRequestProcessed(json, ok); });
  }
  if (ShopPanel) ShopPanel->SetActive(false);
}

void ShopScript::OnShopRequestProcessed(const std::string& json, bool success) {
  if (!success) {
    engine::log_error("Shop purchase failed: " + json);
    return;
  }
  const auto reply = Shared::GetObjectOfType<ShopRes>(json);
  if (!reply) return;
  const ShopResponse& r = reply->response;
  // Only a reply with a true status can change the balance; the message, the total and the home
  // screen below are refreshed for a refused purchase as well.
  if (r.status) {
    const auto total = LobbyScripts::ServerChips(r.data.total_chip_balance, "Shop reply");
    if (total) {
      UserDetail::Balance = *total;
    } else {
      engine::log_error("Shop reply without a usable chip balance; the balance stays");
    }
  }
  // The server's own words: a purchase is shown as it was settled, never as the client guessed.
  if (!r.message.empty()) AndroidToastMsg::ShowAndroidToastMessage(r.message);
  if (TotalChips) TotalChips->set_text(std::to_string(UserDetail::Balance));
  if (auto* home = HomeScript::Instance.get()) home->ShowHomeUI();
}
