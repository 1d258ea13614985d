// The table roulette's commands: one-use objects a factory builds, run once with Execute()
// and dropped. A command that needs chance, payment or storage gets a fresh gateway from its
// factory. Main thread only.
#pragma once
#include <memory>
#include <string>

#include "Scripts/Infrastructure/Gateways.h"
#include "Scripts/ViewModel/ViewModel.h"
#include "engine/component.h"
#include "engine/object.h"

namespace Components {
class MagnetDestroyerDisplay;
}

namespace Commands {

class ICommand {
 public:
  virtual ~ICommand() = default;
  virtual void Execute() = 0;
};
using Cmd = std::unique_ptr<ICommand>;

// Places the new chip object on a bet button with the chip kind selected when it was built.
class ButtonPushChipTableCmd : public ICommand {
 public:
  ButtonPushChipTableCmd(ViewModel::CharacterTable& table, engine::GameObject* chip, ViewModel::ButtonTable& button);
  void Execute() override;
  bool accepted() const { return accepted_; }

 private:
  ViewModel::CharacterTable& table_;
  engine::Weak<engine::GameObject> chipInstance_;
  ViewModel::ButtonTable& buttonData_;
  const ViewModel::Chip* chipData_;
  bool accepted_ = false;
};

class ChipSelectCmd : public ICommand {
 public:
  ChipSelectCmd(ViewModel::CharacterTable& table, const ViewModel::Chip* chip) : table_(table), chipData_(chip) {}
  void Execute() override;

 private:
  ViewModel::CharacterTable& table_;
  const ViewModel::Chip* chipData_;
};

// Starts a spin when the table holds chips and the round takes it; the spin routine runs on
// the host and belongs to the round, which stops it when the table closes under it.
class PlayTurnCmd : public ICommand {
 public:
  PlayTurnCmd(engine::Component* host, ViewModel::CharacterTable& table, ViewModel::GameRoullete& roullete,
              std::shared_ptr<Infrastructure::IRound> round, std::shared_ptr<IPayment> payment);
  void Execute() override;
  static engine::Routine RoulleteGame(int num, ViewModel::CharacterTable& table, ViewModel::GameRoullete& roullete,
                                      std::shared_ptr<IPayment> payment);
  // Shows the round's result and puts the round in play into the money.
  static void OnPayment(int value);

 private:
  engine::Weak<engine::Component> host_;
  ViewModel::CharacterTable& table_;
  ViewModel::GameRoullete& roullete_;
  std::shared_ptr<Infrastructure::IRound> roundGateway_;
  std::shared_ptr<IPayment> paymentGateway_;
};

class MusicTurnCmd : public ICommand {
 public:
  MusicTurnCmd(ViewModel::GameSound& sound, bool on) : sound_(sound), on_(on) {}
  void Execute() override { sound_.isMusicOn = on_; }

 private:
  ViewModel::GameSound& sound_;
  bool on_;
};

class ResetTurnCmd : public ICommand {
 public:
  ResetTurnCmd(Components::MagnetDestroyerDisplay* magnet, ViewModel::CharacterTable& table, int delayTime);
  void Execute() override;
  static engine::Routine ResetRoundProcess(Components::MagnetDestroyerDisplay* magnet, int delayTime, float seg);

 private:
  engine::Weak<Components::MagnetDestroyerDisplay> magnet_;
  ViewModel::CharacterTable& table_;
  int delayTime_;
};

class UndoTurnCmd : public ICommand {
 public:
  explicit UndoTurnCmd(ViewModel::CharacterTable& table) : table_(table) {}
  void Execute() override;

 private:
  ViewModel::CharacterTable& table_;
};

class RestoreTurnCmd : public ICommand {
 public:
  explicit RestoreTurnCmd(ViewModel::CharacterTable& table) : table_(table) {}
  void Execute() override;

 private:
  ViewModel::CharacterTable& table_;
};

class RewardSceneOpenCmd : public ICommand {
 public:
  explicit RewardSceneOpenCmd(std::string scene) : rewardScene(std::move(scene)) {}
  void Execute() override;
  std::string rewardScene;
};

class FortunePlayCmd : public ICommand {
 public:
  explicit FortunePlayCmd(ViewModel::RewardFortune& reward) : reward_(reward) {}
  void Execute() override;

 private:
  ViewModel::RewardFortune& reward_;
};

class CharacterCmdFactory;

class FortunePaymentCmd : public ICommand {
 public:
  FortunePaymentCmd(ViewModel::CharacterTable& table, ViewModel::RewardFortune& reward, int finalPosition)
      : table_(table), reward_(reward), finalPosition_(finalPosition) {}
  void Execute() override;
  static engine::Routine OpenScene(int payment);

 private:
  ViewModel::CharacterTable& table_;
  ViewModel::RewardFortune& reward_;
  int finalPosition_;
};

class SaveRoundCmd : public ICommand {
 public:
  SaveRoundCmd(ViewModel::CharacterTable& table, std::shared_ptr<Infrastructure::ISaveRound> gateway)
      : table_(table), gateway_(std::move(gateway)) {}
  void Execute() override;
  static ViewModel::Round make_round(const ViewModel::CharacterTable& table,
                                     const ViewModel::TableRound* round = nullptr);

 private:
  ViewModel::CharacterTable& table_;
  std::shared_ptr<Infrastructure::ISaveRound> gateway_;
};

class LoadRoundCmd : public ICommand {
 public:
  LoadRoundCmd(ViewModel::CharacterTable& table, std::shared_ptr<Infrastructure::ISaveRound> gateway)
      : table_(table), gateway_(std::move(gateway)) {}
  void Execute() override;

 private:
  ViewModel::CharacterTable& table_;
  std::shared_ptr<Infrastructure::ISaveRound> gateway_;
};

// The reward payout into the saved record.
class SaveCashTurnCmd : public ICommand {
 public:
  SaveCashTurnCmd(ViewModel::CharacterTable& table, int payment, std::shared_ptr<Infrastructure::ISaveRound> gateway)
      : table_(table), payment_(payment), gateway_(std::move(gateway)) {}
  void Execute() override;

 private:
  ViewModel::CharacterTable& table_;
  int payment_;
  std::shared_ptr<Infrastructure::ISaveRound> gateway_;
};

// The factories carry no state; gateways' routines run on the manager, which outlives scenes.
class GameCmdFactory {
 public:
  static Cmd ButtonTableTurn(ViewModel::CharacterTable& table, engine::GameObject* chip, ViewModel::ButtonTable& b);
  static Cmd ChipSelect(ViewModel::CharacterTable& table, const ViewModel::Chip* chip);
  static Cmd PlayTurn(ViewModel::CharacterTable& table, ViewModel::GameRoullete& roullete);
  static Cmd MusicTurn(ViewModel::GameSound& sound, bool on);
  static Cmd ResetTableTurn(Components::MagnetDestroyerDisplay* magnet, ViewModel::CharacterTable& table, int delay);
  static Cmd UndoTableTurn(ViewModel::CharacterTable& table);
  static Cmd RestoreTableTurn(ViewModel::CharacterTable& table);
  static Cmd RewardTurn(std::string scene);
  static Cmd FortuneTurn(ViewModel::CharacterTable& table, ViewModel::RewardFortune& reward, int section);
  static Cmd FortuneRewardTurn(ViewModel::RewardFortune& reward);
};

class CharacterCmdFactory {
 public:
  static Cmd LoadPlayer(ViewModel::CharacterTable& table);
  static Cmd SavePlayer(ViewModel::CharacterTable& table);
  static Cmd SaveCash(ViewModel::CharacterTable& table, int payment);
};

}  // namespace Commands
