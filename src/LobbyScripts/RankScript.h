// The rank list panel of "MainScene": posts the user's id to the rank address and builds
// one row per entry of the reply, crowns on ranks 1 to 3. Owned by its panel's holder;
// main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/json_record.h"
#include "engine/scene.h"
#include "engine/weak.h"

struct RankForm {
  std::string user_id;
  ENGINE_RECORD(RankForm, user_id)
};

struct RankData {
  engine::json rank;  // 1, 2 and 3 get a crown; read tolerantly
  std::string username;
  engine::json chip_balance;  // a points figure, read by the one reader of them
  ENGINE_RECORD(RankData, rank, username, chip_balance)
};

struct RankResponse {
  bool status = false;
  std::string message;
  std::vector<RankData> data;
  ENGINE_RECORD(RankResponse, status, message, data)
};

struct RankDataResponce {
  RankResponse response;
  ENGINE_RECORD(RankDataResponce, response)
};

class RankScript : public engine::Component {
 public:
  static inline engine::Weak<RankScript> Instance;

  // Set by the scene.
  engine::GameObject* RankPanel = nullptr;
  std::string RankURL;
  std::string BG, BG1, BG2, BG3;        // row sprites: ordinary, ranks 1 to 3
  std::string Crown1, Crown2, Crown3;   // crown sprites
  // A row: its own image; children 0 (left alone), 1 the crown, 2 the name, 3 a holder
  // whose child 0 is the points text.
  engine::Prefab PlayerPrefab;
  engine::GameObject* Basement = nullptr;

  void Awake() override;
  void OnDestroy() override;

  void ShowRankUI();
  void CloseRankUI();
  void OnRankRequestProcessed(const std::string& json, bool success);
};
