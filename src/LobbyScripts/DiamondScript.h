// The add-diamond request: the stored "EmailId" (or the device's id) with fixed diamond
// and game ids, posted to the add-diamond address; the reply is only logged. Owned by its
// scene object; main thread only.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/json_record.h"
#include "engine/weak.h"

class DiamondScript : public engine::Component {
 public:
  struct AddDiamond {
    std::string user_id;
    std::string diamond_id = "8";
    std::string free_fire_id = "123456789";
    ENGINE_RECORD(AddDiamond, user_id, diamond_id, free_fire_id)
  };
  struct Data {
    ENGINE_RECORD(Data)
  };
  struct Response {
    bool status = false;
    std::string message;
    engine::json data;
    ENGINE_RECORD(Response, status, message, data)
  };
  struct AddDaimondResponse {
    Response response;
    ENGINE_RECORD(AddDaimondResponse, response)
  };

  static inline engine::Weak<DiamondScript> Instance;

  // Set by the scene.
  engine::GameObject* SafePanel = nullptr;
  std::string AddDiamondURL;

  void Awake() override { Instance = this; }
  void OnDestroy() override;

  void AddDiamonds();
  void ShowDiamondUI();
  void CloseDiamondUI();
  void OnAddDiamondCompleted(const std::string& json, bool success);
};
