// The diamond offers panel of "MainScene": asks whether the offer is open, fetches the
// offer list and shows one tile per offer; a chosen offer's price is traded from the chip
// balance with the add button. Owned by its panel's holder; main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/json_record.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "engine/weak.h"

class DiamondOffer : public engine::Component {
 public:
  // The panel's records; the reply envelopes' generic names stay inside the class.
  struct OfferFormData {
    std::string user_id;
    std::string diamond_id = "8";
    std::string free_fire_id = "123456789";
    ENGINE_RECORD(OfferFormData, user_id, diamond_id, free_fire_id)
  };

  struct OfferData {
    ENGINE_RECORD(OfferData)
  };

  struct OfferResponse {
    bool status = false;
    std::string message;
    engine::json data;  // no fields are read
    ENGINE_RECORD(OfferResponse, status, message, data)
  };

  struct OfferDaimondResponse {
    OfferResponse response;
    ENGINE_RECORD(OfferDaimondResponse, response)
  };

  struct DiamondFormData {
    std::string user_id;
    ENGINE_RECORD(DiamondFormData, user_id)
  };

  struct Data {
    engine::json diamond_id;
    std::string buy_amt;
    engine::json qty;  // read tolerantly
    std::string image;
    ENGINE_RECORD(Data, diamond_id, buy_amt, qty, image)
  };

  struct ResponseData {
    bool status = false;
    std::string message;
    std::vector<Data> data;
    ENGINE_RECORD(ResponseData, status, message, data)
  };

  struct OnDiamondOfferResponse {
    ResponseData response;
    ENGINE_RECORD(OnDiamondOfferResponse, response)
  };

  static inline engine::Weak<DiamondOffer> Instance;

  // Set by the scene.
  engine::GameObject* SafePanel = nullptr;  // the panel (the field bears this name)
  engine::Prefab BuyDiamondPrefab;          // a tile carrying BuyDiamond and a button
  engine::GameObject* Content = nullptr;
  engine::Text* BalanceCapital = nullptr;
  engine::Text* AddGems = nullptr;
  engine::Button* AddGemsButton = nullptr;
  engine::Text* OfferMessage = nullptr;
  std::string DiamondAddUrl;
  std::string DiamondOfferUrl;
  std::vector<std::string> DiamondImages;  // one sprite per offer position

  float currentTime = 0;
  std::vector<std::string> ImageLink;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowDiamondUI();
  void CloseDiamondUI();
  void AddDiamonds();
  void CheckTimeForOffer();
  void OnAddGemsClick(std::int32_t val);

  void OnDownloadComplete(const std::string& json, bool success);
  void OnDiamondRequestProcessed(const std::string& json, bool success);
};
