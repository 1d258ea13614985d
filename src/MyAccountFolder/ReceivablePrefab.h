// One row of the received or sent transfer list, keyed by the transfer's id: its texts,
// its selection toggle and its own accept and reject controls. Owned by the row object
// its list creates; main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/ui.h"
#include "engine/weak.h"

class ReceivablePrefab : public engine::Component {
 public:
  static constexpr std::int32_t kReceived = 200;
  static constexpr std::int32_t kSent = 400;

  // Set by the row template.
  engine::Text* From = nullptr;
  engine::Text* To = nullptr;
  engine::Text* Date = nullptr;
  engine::Text* Amount = nullptr;
  engine::Text* Status = nullptr;
  engine::Toggle* togglebtn = nullptr;
  engine::Button* Accept = nullptr;
  engine::Button* Reject = nullptr;
  engine::GameObject* temp = nullptr;

  std::int32_t isReceivable = 0;  // kReceived or kSent
  std::string identify;           // the transfer's id
  const std::string& referfenceid() const { return identify; }
  std::string reference;
  std::string ids;
  static inline std::int32_t amount = 0;
  std::int32_t childNumber = 0;
  std::int32_t finalamount = 0;

  void Awake() override;  // follows its toggle

  void SetData(const std::string& from, const std::string& to, const std::string& amount_text,
               const std::string& date, const std::string& notification, std::int32_t settheval,
               const std::string& info);
  void SetSelection();
  void showdata();
  // The row's own accept and reject of the transfer last taken by showdata.
  void acceptbutton();
  void rejectbutton(const std::string& notification);
  void UpdateBalane();

  // Names the row object and its toggle and buttons after it ("Received7", "Received7Select").
  void NameRow(const std::string& name);
};
