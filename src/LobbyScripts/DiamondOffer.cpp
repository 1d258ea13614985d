/*
 * Runs the panel as a chain of two posts. Opening it calls CheckTimeForOffer, whose reply goes to
 * OnDownloadComplete; only an open offer sends the list request that ends in
 * OnDiamondRequestProcessed. The tiles built there find the panel through Instance and bind its
 * add button to OnAddGemsClick. A failed post or an unreadable reply ends the chain and leaves the
 * tiles already shown in place.
 */
#include "DiamondOffer.h"

#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "LobbyScripts/BuyDiamond.h"
#include "LobbyScripts/PanelOpeners.h"
#include "LobbyScripts/PanelPost.h"
#include "LobbyScripts/ServerNumber.h"
#include "Shared/AndroidToastMsg.h"
#include "Shared/GetObjectOfType.h"
#include "engine/log.h"
#include "engine/world.h"

void DiamondOffer::Awake() {
  Instance = this;
  LobbyScripts::SetPanelOpener("DiamondBtn", [] {
    if (auto* s = Instance.get()) s->ShowDiamondUI();
  });
}

void DiamondOffer::Start() {
  if (OfferMessage) OfferMessage->gameObject()->SetActive(false);
  if (BalanceCapital) BalanceCapital->set_text(std::to_string(UserDetail::Balance));
  if (AddGemsButton) AddGemsButton->set_interactable(false);
}

void DiamondOffer::OnDestroy() { LobbyScripts::ForgetInstance(Instance, this, "DiamondBtn"); }

void DiamondOffer::ShowDiamondUI() {
  if (SafePanel) SafePanel->SetActive(true);
  CheckTimeForOffer();
}

void DiamondOffer::CloseDiamondUI() {
  if (SafePanel) SafePanel->SetActive(false);
}

void DiamondOffer::AddDiamonds() { CheckTimeForOffer(); }

void DiamondOffer::CheckTimeForOffer() {
  // Refreshed at each check, because the balance may have changed since Start wrote it.
  if (BalanceCapital) BalanceCapital->set_text(std::to_string(UserDetail::Balance));
  OfferFormData form;
  // Only the user is filled in; diamond_id and free_fire_id go out with the record's default
  // values.
  form.user_id = std::to_string(UserDetail::UserId);
  LobbyScripts::PanelPost(*this, "Diamond offer check", DiamondAddUrl, engine::dump_ordered(form),
                          [this](const std::string& json, bool ok) { OnDownloadComplete(json, ok); });
}

void DiamondOffer::OnDownloadComplete(const std::string& json, bool success) {
  if (!success) return;
  const auto reply = Shared::GetObjectOfType<OfferDaimondResponse>(json);
  if (!reply) return;
  // A closed offer stops here: the server's message is shown, the list is not requested, and tiles
  // from an earlier opening remain.
  if (!reply->response.status) {
    if (OfferMessage) {
      OfferMessage->set_text(reply->response.message);
      OfferMessage->gameObject()->SetActive(true);
    }
    engine::log_error("Offer Not Valid " + reply->response.message);
    return;
  }
  if (OfferMessage) OfferMessage->gameObject()->SetActive(false);
  engine::log_info("Offer Valid " + reply->response.message);
  DiamondFormData form{std::to_string(UserDetail::UserId)};
  LobbyScripts::PanelPost(*this, "Diamond offer list", DiamondOfferUrl, engine::dump_ordered(form),
                          [this](const std::string& text, bool ok) { OnDiamondRequestProcessed(text, ok); });
}

void DiamondOffer::OnDiamondRequestProcessed(const std::string& json, bool success) {
  if (!success) return;
  const auto reply = Shared::GetObjectOfType<OnDiamondOfferResponse>(json);
  if (!reply) return;
  engine::log_info(std::string("responseData.response.status ") + (reply->response.status ? "True" : "False"));
  if (!reply->response.status) {
    AndroidToastMsg::ShowAndroidToastMessage(reply->response.message);
    return;
  }
  if (!Content || !BuyDiamondPrefab) {
    engine::log_error("Diamond offers have no tile template or parent; nothing shown");
    return;
  }
  // This list replaces the tiles of an earlier opening, and with them any chosen offer.
  for (const auto& tile : Content->children()) engine::world().destroy(tile.get());
  // The listener holds its price by value, so it would outlive the destroyed tiles and still pass
  // on an offer no longer listed.
  if (AddGemsButton) {
    AddGemsButton->onClick.RemoveAllListeners();
    AddGemsButton->set_interactable(false);
  }
  if (AddGems) AddGems->set_text("");

  // Counts tiles filled, not offers read, so a skipped offer uses up no picture. With two
  // pictures, the third tile gets an empty sprite and is still shown.
  std::size_t position = 0;
  for (const DiamondOffer::Data& offer : reply->response.data) {
    engine::GameObject* tile = engine::world().instantiate(BuyDiamondPrefab, Content);
    auto* buy = tile ? tile->GetComponent<BuyDiamond>() : nullptr;
    if (!buy) {
      engine::log_error("Diamond tile template has no BuyDiamond; offer skipped");
      continue;
    }
    std::string sprite;
    if (position < DiamondImages.size()) {
      sprite = DiamondImages[position];
    } else {
      engine::log_error("No diamond picture for offer " + std::to_string(position) + "; shown without one");
    }
    // A quantity that cannot be read shows as 0 and the tile stays usable; the price goes on as
    // text because SetBuyDetails checks it and can turn the tile off.
    const auto qty = LobbyScripts::ServerInt32(offer.qty).value_or(0);
    buy->SetBuyDetails(offer.buy_amt, qty, sprite);
    engine::log_info(offer.image);
    ++position;
  }
}

void DiamondOffer::OnAddGemsClick(std::int32_t val) {
  // Tests the price against the balance of this moment: at 500, a price of 499 goes on, while 500
  // returns with the text and button untouched.
  if (val <= 0 || val >= UserDetail::Balance) return;
  // Nothing is sent for it and nothing is bought: the balance shown stays the server's.
  engine::log_info("Diamond offer of " + std::to_string(val) + " chosen; no purchase is made from this panel");
  // With the button off, a tile has to be pressed again before another choice can be confirmed.
  if (AddGemsButton) AddGemsButton->set_interactable(false);
  if (AddGems) AddGems->set_text("");
}
