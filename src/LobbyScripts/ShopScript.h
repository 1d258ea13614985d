// The shop panel of "MainScene": a chip amount and a payment option, the payment page in
// the embedded web view, and on closing the purchase posted to the shop address, whose
// reply alone decides the chips credited. Owned by its panel's holder; main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/json_record.h"
#include "engine/platform.h"
#include "engine/ui.h"
#include "engine/weak.h"

struct ShopForm {
  std::string user_id;
  std::string chip_amount;
  std::string order_id;  // the payment page's order, so the server credits what was paid there
  ENGINE_RECORD(ShopForm, user_id, chip_amount, order_id)
};

struct ShopData {
  engine::json user_id;
  engine::json total_chip_balance;  // read tolerantly; applied only when it is a usable number
  ENGINE_RECORD(ShopData, user_id, total_chip_balance)
};

struct ShopResponse {
  bool status = false;
  std::string message;
  ShopData data;
  ENGINE_RECORD(ShopResponse, status, message, data)
};

struct ShopRes {
  ShopResponse response;
  ENGINE_RECORD(ShopRes, response)
};

class ShopScript : public engine::Component {
 public:
  static inline engine::Weak<ShopScript> Instance;

  // Set by the scene.
  engine::GameObject* ShopPanel = nullptr;
  engine::Text* ChipTxt = nullptr;
  engine::Text* TotalChips = nullptr;
  std::vector<engine::GameObject*> CardSelectionImage;
  engine::Image* EBipc = nullptr;
  engine::Image* EBrb = nullptr;
  std::string active = "option_active";
  std::string deactive = "option_inactive";
  std::string ShopURL;
  std::string PaymentUrlPrefix;

  std::string Chips = "10";
  std::function<void()> OnFinishCallback;

  void Awake() override;
  void OnDestroy() override;

  void ShowShopUI();
  void CardSelectionBtn(int ind);
  void SelectChip(engine::Text* Value);
  void EBipcbtn();
  void EBrbbtn();
  void AddChips();
  void CloseShopUI();
  static int OrderIdRandomNumber(int min, int max);
  void Payment() {}

  void OnShopRequestProcessed(const std::string& json, bool success);

  // The payment page of this opening, while it is open.
  const std::shared_ptr<engine::WebView>& web_view() const { return webView_; }
  const std::string& order_id() const { return orderId_; }

 private:
  void ClosePaymentPage();

  std::shared_ptr<engine::WebView> webView_;
  std::string orderId_;  // the last payment page's order; empty: nothing to claim
};
