// One diamond offer tile: price, quantity and picture; pressing the tile's own button
// makes it the chosen offer of the diamond panel. Owned by its tile; main thread only.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "net/http_client.h"

class BuyDiamond : public engine::Component {
 public:
  // Set by the tile template.
  engine::Text* buy_amt = nullptr;
  engine::Text* qty = nullptr;
  engine::Image* DiamondImage = nullptr;
  engine::Button* BuyButton = nullptr;  // not used: the tile's own button carries the choice
  std::string diamond_id;               // not used

  void Start() override;
  void SetBuyDetails(const std::string& buy_amt_text, std::int32_t qty_value, const std::string& url);
  void OnBuyButtonClick(std::int32_t val);

  // Helpers nothing calls: the offer's picture fetched from its address (a frame later; the
  // address stands in for the picture on success), and HTTP Basic credentials.
  engine::Routine DownloadOfferUI(std::string url);
  static std::string authenticate(std::string_view username, std::string_view password);
  // The whole body of a finished reply (the HTTP client already holds it whole).
  static std::string downloadFullData(const net::HttpResult& request) { return request.body; }

  // The price as a whole number above 0; none when the offer's text is not one.
  const std::optional<std::int32_t>& price() const { return price_; }

 private:
  std::optional<std::int32_t> price_;
};
