// The received-transfers tab of My Account: polls "OnNotification" every 5 s while shown,
// merges each reply into rows keyed by transfer id, and accepts or rejects the selected
// rows. Owned by its scene object; main thread only.
#pragma once
#include <string>
#include <vector>

#include "MyAccountFolder/ReceivablePrefab.h"
#include "MyAccountFolder/TransferRecords.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace Accountscript {

class ReceivableScreen : public engine::Component {
 public:
  static inline engine::Weak<ReceivableScreen> instance;

  // Set by the scene.
  engine::Prefab receivablePrefab;  // builds one row (with its ReceivablePrefab) under a parent
  engine::GameObject* content = nullptr;
  engine::Button* received = nullptr;
  engine::Button* reject = nullptr;
  engine::Text* mainBalance = nullptr;
  engine::Toggle* all = nullptr;
  engine::Button* backBtn = nullptr;
  engine::Button* childcounter = nullptr;

  bool whole = false;
  std::vector<engine::Weak<ReceivablePrefab>> SelectedList;
  std::vector<engine::Weak<ReceivablePrefab>> cloneofRecevables;
  std::vector<engine::GameObject*> prefabs;
  bool isDataLoaded = false;
  std::string playerId;

  static constexpr engine::Seconds kPollPeriod{5.0};

  void Start() override;   // the first poll
  void OnEnable() override;  // shown again: the poll starts again
  void OnDestroy() override;

  void newAccept();
  void newReject();
  void acceptance(const std::string& notiid, ReceivablePrefab* obj);
  void rejectbutton(const std::string& notiid, ReceivablePrefab* obj);
  void selectall();
  void TurnOffReceivableSelectAll();
  void reenable();
  void UpdateBalane();
  void GetReceivableData(const Receivable::ReceivableData& data, const std::string& status);
  void DestroyAllChildren(engine::GameObject* parent);
  void LoremIpsum();

  // Takes the row of the transfer out of both lists and destroys it; false when no row
  // shows it.
  bool RemoveRow(const std::string& id);
  ReceivablePrefab* RowOf(const std::string& id) const;

 private:
  engine::Routine Poll();
  void SendPoll();
  void StartPoll();
  void EnableButtons(bool on);
  void ReenableAfter(engine::Seconds delay);
  engine::RoutineId poll_ = 0;
  engine::RoutineId reenable_ = 0;
  bool started_ = false;
};

}  // namespace Accountscript
