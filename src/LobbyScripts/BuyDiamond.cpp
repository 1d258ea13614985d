/*
 * Fills an offer tile and carries its price to the diamond panel. SetBuyDetails parses the price
 * text and binds it to the tile's button; a press runs OnBuyButtonClick, which shows the price in
 * AddGems and rebinds the panel's shared add button to OnAddGemsClick. That button therefore holds
 * one choice at a time, from the tile pressed last.
 */
#include "BuyDiamond.h"

#include <algorithm>
#include <limits>

#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "LobbyScripts/DiamondOffer.h"
#include "Shared/WebRequest.h"
#include "engine/log.h"
#include "engine/number_text.h"

// A new tile brings no choice with it, so the panel's add button is off until an affordable offer
// is pressed.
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
  // The upper bound keeps the narrowing cast below exact: 2147483647 is accepted, 2147483648 turns
  // the tile off.
  if (!parsed || *parsed <= 0 || *parsed > std::numeric_limits<std::int32_t>::max()) {
    engine::log_error("Diamond offer price '" + buy_amt_text + "' is not a whole number above 0; the tile is off");
    price_.reset();
    if (button) button->set_interactable(false);
    return;
  }
  price_ = static_cast<std::int32_t>(*parsed);
  if (button) {
    // Filling the same tile twice must not leave the earlier price's listener, or one press would
    // run both.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this, v = *price_] { OnBuyButtonClick(v); });
  }
}

void BuyDiamond::OnBuyButtonClick(std::int32_t val) {
  DiamondOffer* panel = DiamondOffer::Instance.get();
  if (!panel) return;
  // The price must be strictly below the balance: with 500 chips, 499 can be chosen and 500 is
  // refused. OnAddGemsClick tests again, since the balance may change between the two presses.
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

engine::Routine BuyDiamond::DownloadOfferUI(std::string url) {
  co_await engine::next_frame();
  const auto sent = Shared::WebRequest::Get(url);
  const net::HttpResult& reply = co_await sent;
  // A request that got no usable reply logs its error text; a reply with status 400 or above logs
  // the code.
  if (!reply.ok() || reply.status >= 400) {
    engine::log_error((reply.ok() ? "HTTP " + std::to_string(reply.status) : reply.error_text) + ": " + reply.body);
    co_return;
  }
  if (DiamondImage) DiamondImage->set_sprite(url);
}

std::string BuyDiamond::authenticate(std::string_view username, std::string_view password) {
  // ISO-8859-1 bytes: code points up to U+00FF as themselves, any other as '?'.
  const std::string text = std::string(username) + ":" + std::string(password);
  std::string latin1;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the UTF-8 length. A stray continuation byte, or a sequence cut off by
    // the end of the text, counts as one byte and becomes '?'.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + len > text.size()) len = 1;
    if (len == 2) {
      // Bytes C3 A9 give (3 << 6) | 0x29 = 0xE9, which fits in one byte and is kept.
      const unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      latin1 += cp <= 0xFF ? static_cast<char>(cp) : '?';
    } else {
      latin1 += len == 1 && c < 0x80 ? static_cast<char>(c) : '?';
    }
    i += len;
  }
  static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out = "Basic ";
  for (std::size_t i = 0; i < latin1.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, latin1.size() - i);
    unsigned v = 0;
    // Base64: three bytes make a 24-bit value, cut into four 6-bit digits. "a:b" becomes "YTpi"; a
    // single leftover byte yields two digits and "==".
    for (std::size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? static_cast<unsigned char>(latin1[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? digits[(v >> (18 - 6 * k)) & 0x3Fu] : '=';
  }
  return out;
}
