#include "BuyDiamond.h"

#include <limits>

#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "LobbyScripts/DiamondOffer.h"
#include "engine/log.h"
#include "engine/number_text.h"

void BuyDiamond::Start() {
  if (auto* panel = DiamondOffer::Instance.get(); panel && panel->AddGemsButton) {
    panel->AddGemsButton->set_interactable(false);
  }
}

void BuyDiamond::SetBuyDetails(const std::string& buy_amt_text, std::int32_t qty_value, const std::string& url) {
  if (buy_amt) buy_amt->set_text(buy_amt_text);
  if (qty) qty->set_text(std::to_string(qty_value));
  if (DiamondImage) DiamondImage->set_sprite(url);
  const auto parsed = engine::parse_int_tolerant(buy_amt_text);
  auto* button = gameObject() ? gameObject()->GetComponent<engine::Button>() : nullptr;
  if (!parsed || *parsed <= 0 || *parsed > std::numeric_limits<std::int32_t>::max()) {
    engine::log_error("Diamond offer price '" + buy_amt_text + "' is not a whole number above 0; the tile is off");
    price_.reset();
    if (button) button->set_interactable(false);
    return;
  }
  price_ = static_cast<std::int32_t>(*parsed);
  if (button) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this, v = *price_] { OnBuyButtonClick(v); });
  }
}

void BuyDiamond::OnBuyButtonClick(std::int32_t val) {
  DiamondOffer* panel = DiamondOffer::Instance.get();
  if (!panel) return;
  if (val < UserDetail::Balance) {
    if (panel->AddGems) panel->AddGems->set_text(std::to_string(val));
    if (panel->AddGemsButton) {
      panel->AddGemsButton->set_interactable(true);
      // The latest choice replaces any earlier one.
      panel->AddGemsButton->onClick.RemoveAllListeners();
      panel->AddGemsButton->onClick.AddListener([panel, val] { panel->OnAddGemsClick(val); });
    }
  } else {
    if (panel->AddGems) panel->AddGems->set_text("Insufficient Balance");
    if (panel->AddGemsButton) panel->AddGemsButton->set_interactable(false);
  }
}
