// The table roulette's gateways for chance, payment and storage, behind three small
// interfaces, and the payment helpers. A gateway lives as long as the command that made it
// and the signal chain it started. Main thread only.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "Scripts/ViewModel/TableRound.h"
#include "Scripts/ViewModel/ViewModel.h"
#include "engine/component.h"
#include "engine/reactive.h"

namespace Components {
class ChipGame;
}

namespace Infrastructure {

class IRound {
 public:
  virtual ~IRound() = default;
  virtual engine::OneShot PlayTurn() = 0;
  virtual int randomNumber() const = 0;
  virtual void set_randomNumber(int n) = 0;
};

class ISaveRound {
 public:
  virtual ~ISaveRound() = default;
  virtual engine::OneShot RoundSequentialSave(ViewModel::Round round) = 0;
  virtual engine::OneShot RoundSequentialLoad() = 0;
  virtual const ViewModel::Round& roundData() const = 0;
  virtual void set_roundData(ViewModel::Round r) = 0;
};

// Draws the result on the device and writes it into the last-five row.
class PlayRoundGateway : public IRound {
 public:
  engine::OneShot PlayTurn() override;
  int randomNumber() const override { return randomNumber_; }
  void set_randomNumber(int n) override { randomNumber_ = n; }
  void LastFive(int r);
  static inline int i = 0;  // the next slot of the last-five row, for the whole run
  // Tests fix the next draws (each entry is used once, then the generator again).
  static inline std::vector<int> forced_results;

 private:
  int randomNumber_ = 0;
};

// The save file: "/Saves/" + "player" in the data folder, one JSON object.
class SaveRoundGateway : public ISaveRound {
 public:
  static constexpr const char* FILE_NAME = "player";
  // Routines run on host (the manager, which outlives the table scene); none: at once.
  explicit SaveRoundGateway(engine::Component* host = nullptr);
  engine::OneShot RoundSequentialSave(ViewModel::Round round) override;
  engine::OneShot RoundSequentialLoad() override;
  const ViewModel::Round& roundData() const override { return *roundData_; }
  void set_roundData(ViewModel::Round r) override { *roundData_ = std::move(r); }
  static std::filesystem::path file_path();

 private:
  engine::Weak<engine::Component> host_;
  std::shared_ptr<ViewModel::Round> roundData_ = std::make_shared<ViewModel::Round>();
};

// Sums are taken wide and kept in the range of the money.
struct PaymentHandler {
  static int CalculateEarnedPayment(const std::vector<Components::ChipGame*>& chips);
  static int GetPaymentBack(const std::vector<Components::ChipGame*>& chips);
  static int GetPaymentChips(const std::vector<Components::ChipGame*>& chips);
  // What the chips on the table give at this result.
  static ViewModel::RoundSettlement Settle(const std::vector<engine::Weak<Components::ChipGame>>& table, int number);
};

}  // namespace Infrastructure

class IPayment {
 public:
  virtual ~IPayment() = default;
  virtual engine::OneShot PaymentSystem(ViewModel::CharacterTable& table) = 0;
  virtual int PaymentValue() const = 0;
  virtual void set_PaymentValue(int v) = 0;
};

namespace Infrastructure {

class PaymnentGateway : public IPayment {
 public:
  engine::OneShot PaymentSystem(ViewModel::CharacterTable& table) override;
  int PaymentValue() const override { return _payment; }
  void set_PaymentValue(int v) override { _payment = v; }

 private:
  int _payment = 0;  // the money's change over the round: the win less the losing stakes
  int _number = 0;
  ViewModel::CharacterMoney* cm = nullptr;
};

}  // namespace Infrastructure
