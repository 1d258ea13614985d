// One diamond offer tile: price, quantity and picture; pressing the tile's own button
// makes it the chosen offer of the diamond panel. Owned by its tile; main thread only.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/ui.h"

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

  // The price as a whole number above 0; none when the offer's text is not one.
  const std::optional<std::int32_t>& price() const { return price_; }

 private:
  std::optional<std::int32_t> price_;
};
