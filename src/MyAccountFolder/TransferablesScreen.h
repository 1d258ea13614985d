// The sent-transfers tab of My Account: loads the player's sent transfers over HTTP when
// shown and after every transfer, merges them into rows keyed by id, and cancels the
// selected ones. Owned by its scene object; main thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "MyAccountFolder/ReceivablePrefab.h"
#include "engine/component.h"
#include "engine/json_record.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "engine/weak.h"

class TransferablesScreen : public engine::Component {
 public:
  // The "/user/transferPoint" reply.
  struct Transactiondetails {
    std::string id;
    std::string from;
    std::string to;
    engine::json amount;  // a whole number, read tolerantly
    std::string status;
    std::string date;
    ENGINE_RECORD(Transactiondetails, id, from, to, amount, status, date)
  };
  struct classdetails {
    std::vector<Transactiondetails> transferRecord;
    ENGINE_RECORD(classdetails, transferRecord)
  };
  struct Histroyclass {
    std::int32_t status = 0;
    std::string message;
    std::optional<classdetails> data;
    ENGINE_RECORD(Histroyclass, status, message, data)
  };
  // The "/user/rejectPoint1" reply.
  struct baseclassa {
    std::int32_t status = 0;
    std::string message;
    ENGINE_RECORD(baseclassa, status, message)
  };
  struct User {
    std::string playerId;
    ENGINE_RECORD(User, playerId)
  };

  static inline engine::Weak<TransferablesScreen> instance;

  // Set by the scene.
  engine::Prefab TransferablePrefab;  // builds one row (with its ReceivablePrefab) under a parent
  engine::GameObject* content = nullptr;
  engine::Text* mainBalance = nullptr;
  engine::Toggle* all = nullptr;
  engine::GameObject* RejectBtn = nullptr;
  engine::Button* backBtn = nullptr;

  std::vector<engine::Weak<ReceivablePrefab>> SelectedList;
  std::vector<engine::Weak<ReceivablePrefab>> clonelist;
  std::string transferableurl;  // MAINURL + "/user/transferPoint"
  std::string trasferreject;    // MAINURL + "/user/rejectPoint1"
  std::string playerId;
  bool isDataLoaded = false;
  std::vector<engine::GameObject*> prefabs;
  engine::GameObject* parent = nullptr;
  bool hasrecords = false;
  std::string id;

  void Awake() override;
  void Start() override;
  void OnEnable() override;  // shown again: the list is loaded afresh
  void OnDestroy() override;

  // (Re)loads the list; while the screen is hidden it waits until it is shown.
  void callforhistory();
  void DisplayHistory(const std::string& text);
  void SelectAll();
  void TurnOffTransferableSelectAll();
  void rejecttransfer();
  void UpdateBalane();
  void DestroyAllChildren(engine::GameObject* of);

  bool RemoveRow(const std::string& transfer);
  ReceivablePrefab* RowOf(const std::string& transfer) const;

 private:
  engine::Routine LoadHistory();
  engine::Routine CancelTransfer(std::string transfer);
  bool started_ = false;
};
