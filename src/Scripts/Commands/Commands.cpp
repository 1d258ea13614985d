/*
 * Carries out the table's actions by asking the shared round for leave, then changing table data
 * or pushing events that the scene's displays act on. A turn goes from PlayTurnCmd through its
 * timed routine to payment, and ResetTurnCmd then sweeps the table and opens the next betting.
 * Saving and loading run as chained gateway steps that outlast the command, so those steps capture
 * the gateway and the table, not the command itself. The table, round and money they refer to must
 * therefore live longer than the work started here.
 */
#include "Scripts/Commands/Commands.h"

#include <string>

#include "Common/TableRoulette/GameManager.h"
#include "Scripts/Assets.h"
#include "Scripts/Components/Displays.h"
#include "Scripts/Components/Round.h"
#include "Scripts/Components/Table.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/world.h"

namespace Commands {
namespace {

ViewModel::GameSound& sound() { return Scripts::assets().sound; }
ViewModel::TableRound& round() { return Scripts::assets().round; }
// Null when there is no manager; PlayTurnCmd keeps it weakly and checks it again before the spin.
engine::Component* host() { return Managers::GameManager::Instance.get(); }

}  // namespace

// The chip kind is read here, so a later selection does not change a chip already on its way.
ButtonPushChipTableCmd::ButtonPushChipTableCmd(ViewModel::CharacterTable& table, engine::GameObject* chip,
                                               ViewModel::ButtonTable& button)
    : table_(table), chipInstance_(chip), buttonData_(button), chipData_(table.currentChipSelected) {}

// A chip object without a kind is destroyed, since nothing else would take it off the scene.
// accepted() stays false on both early returns.
void ButtonPushChipTableCmd::Execute() {
  engine::GameObject* chip = chipInstance_.get();
  if (!chip) return;
  if (!chipData_) {
    engine::log_error("table roulette: no chip kind selected; nothing is placed");
    engine::world().destroy(chip);
    return;
  }
  accepted_ = Components::push_chip(table_, buttonData_, chip, *chipData_);
}

void ChipSelectCmd::Execute() {
  sound().play(5);
  table_.currentChipSelected = chipData_;
}

PlayTurnCmd::PlayTurnCmd(engine::Component* h, ViewModel::CharacterTable& table, ViewModel::GameRoullete& roullete,
                         std::shared_ptr<Infrastructure::IRound> round, std::shared_ptr<IPayment> payment)
    : host_(h), table_(table), roullete_(roullete), roundGateway_(std::move(round)), paymentGateway_(std::move(payment)) {}

// An empty table stops the turn before the round is asked, and a missing host stops it before any
// number is drawn.
void PlayTurnCmd::Execute() {
  if (table_.currentTableCount <= 0) return;
  if (!round().ask(ViewModel::TableInput::Spin)) return;  // never a second spin over the same chips
  engine::Component* h = host_.get();
  if (!h) {
    engine::log_error("table roulette: no game manager to run the spin; nothing happens");
    return;
  }
  engine::log_info("The game roullete is executing in " + table_.tableName + " with " +
                   std::to_string(table_.currentTableCount) + " chips in table!");
  sound().play(7);
  // The command may be gone when the number arrives, so the callback holds its own shares of the
  // gateways and plain references to the table and wheel.
  auto round = roundGateway_;
  auto payment = paymentGateway_;
  auto& table = table_;
  auto& roullete = roullete_;
  engine::Weak<engine::Component> weak_host = h;
  round->PlayTurn()
      .then([round, payment, &table, &roullete, weak_host] {
        // The settlement is worked out and stored before the routine starts, so a save made during
        // the spin can already use its credit. Handing the routine to the round lets the round
        // stop it if the table closes.
        const int num = round->randomNumber();
        auto* hh = weak_host.get();
        if (!hh) return;
        // From here the chips in play belong to this result, whatever happens to the table.
        Commands::round().begin_spin(num, Infrastructure::PaymentHandler::Settle(table.currentTable, num));
        Commands::round().own_routine(hh, hh->StartCoroutine(RoulleteGame(num, table, roullete, payment)));
        table.lastNumber = num;
      })
      .subscribe();
  if (auto* anim = AnimationScript::instance.get()) anim->_startShift_Pos = false;
}

engine::Routine PlayTurnCmd::RoulleteGame(int num, ViewModel::CharacterTable& table, ViewModel::GameRoullete& roullete,
                                          std::shared_ptr<IPayment> payment) {
  using engine::Seconds;
  table.OnRound.push(true);  // betting closed with the round's start
  roullete.OnRotate.push(true);
  co_await engine::wait(Seconds(2));
  // The wheel's speeds after the first 2 s, each held for its time; the ball lands at 13.5 s.
  struct Step {
    float speed;
    double hold;
    bool fast_sound = false;
    bool ball_lands = false;
  };
  static constexpr Step kTimeline[] = {{75, 1},   {145, 0.5, true}, {240, 1.2}, {245, 2},
                                       {265, 3.8}, {245, 1.5},       {240, 1.5}, {145, 1.8, false, true},
                                       {75, 5}};
  for (const Step& step : kTimeline) {
    roullete.currentSpeed = step.speed;
    if (step.fast_sound) sound().play(9);
    // The number goes out at the start of this step, before its hold: 2 + 1 + 0.5 + 1.2 + 2 + 3.8
    // + 1.5 + 1.5 = 13.5 s.
    if (step.ball_lands) roullete.OnNumber.push(num);
    co_await engine::wait(Seconds(step.hold));
  }
  roullete.currentSpeed = roullete.defaultSpeed;
  // The spin ends before listeners hear that the round is over, but the round is settled only in
  // OnPayment(), after the payment and the 3 s pause.
  round().end_spin();
  table.OnRound.push(false);
  payment->PaymentSystem(table).subscribe();
  co_await engine::wait_realtime(Seconds(3));
  OnPayment(payment->PaymentValue());
  table.OnWinButton.push(num);
}

// The payment is stored before the round settles, and a sweep waiting in ResetRoundProcess() can
// go on once the round is no longer in play.
void PlayTurnCmd::OnPayment(int value) {
  Scripts::assets().money.currentPayment = value;
  round().settle();
}

ResetTurnCmd::ResetTurnCmd(Components::MagnetDestroyerDisplay* magnet, ViewModel::CharacterTable& table, int delayTime)
    : magnet_(magnet), table_(table), delayTime_(delayTime) {}

void ResetTurnCmd::Execute() {
  sound().play(5);
  // The round's own sweep runs even over an empty table: its end opens the next betting.
  const bool round_end = round().phase() == ViewModel::TablePhase::Settling;
  if (table_.currentTableCount <= 0 && !round_end) return;
  auto* magnet = magnet_.get();
  if (!magnet) {
    engine::log_error("table roulette: no magnet in the scene; the table is not cleared");
    return;
  }
  // Taken last, after the magnet check: the routine below is what finishes a sweep, so one begun
  // without a magnet would never be closed.
  if (!round().begin_sweep()) return;  // one sweep at a time
  if (table_.currentTableCount > 0) engine::log_info("Destroying chips of the table!");
  magnet->StartCoroutine(ResetRoundProcess(magnet, delayTime_, magnet->magnetTime));
}

// The delay and sweep time are passed by value because the command is dropped while this still
// waits. With a delay of 2 and a seg of 1.5 the magnet shows after 2 s and hides at 3.5 s.
engine::Routine ResetTurnCmd::ResetRoundProcess(Components::MagnetDestroyerDisplay* magnet, int delayTime, float seg) {
  engine::log_info("Magnet On");
  co_await engine::wait(engine::Seconds(delayTime));
  engine::GameObject* m = magnet->magnetDestroyer.get();
  if (m) {
    m->rect().position = magnet->sweepFrom;
    m->SetActive(true);
    engine::tween::move_local(m, magnet->sweepTo, engine::Seconds(seg)).ease(engine::Ease::Linear);
  }
  co_await engine::wait(engine::Seconds(seg));
  if (m) m->SetActive(false);
  // The table opens again only once the round in play is in the money.
  if (round().in_play()) co_await engine::wait_while([] { return round().in_play(); });
  // Clearing is finished before the timer starts, so the new countdown belongs to a table that is
  // open again. The shift flag set here is the one PlayTurnCmd turned off.
  round().finish_clearing();
  if (auto* timer = Scripts::RouletteTimer::instance.get()) timer->Timer(Scripts::RouletteTimer::kRoundSeconds);
  if (auto* anim = AnimationScript::instance.get()) anim->_startShift_Pos = true;
}

void UndoTurnCmd::Execute() {
  sound().play(4);
  if (!round().ask(ViewModel::TableInput::Undo)) return;
  table_.OnDestroyLastChip.push(true);
}

// The last table comes back only onto an empty one; otherwise its chips would be added to those
// already lying there.
void RestoreTurnCmd::Execute() {
  sound().play(5);
  if (!round().ask(ViewModel::TableInput::Restore)) return;
  if (table_.currentTableCount > 0) return;
  ViewModel::Table t;
  t.TableChips = table_.lastTable;
  table_.OnRestoreTable.push(t);
}

// The scene is loaded last, after the manager has agreed to close the table, so a refusal leaves
// the player where they are.
void RewardSceneOpenCmd::Execute() {
  sound().play(5);
  engine::log_info("Opening game reward to get more money!");
  auto* gm = Managers::GameManager::Instance.get();
  if (!gm) {
    engine::log_error("table roulette: no game manager to close the table; the reward stays shut");
    return;
  }
  // A second tap finds the table already closed for the reward: nothing saved or loaded twice.
  if (!gm->ToggleRewardSystem()) return;
  engine::world().load_scene(rewardScene);
}

void FortunePlayCmd::Execute() {
  reward_.OnFortune.push(true);
  reward_.OpenReward();
}

// The position is an index into the payment list: with the configured list, 3 pays 1000. A
// position outside the list pays 0 but still goes through the save and the return to the table.
void FortunePaymentCmd::Execute() {
  const int p = finalPosition_ >= 0 && finalPosition_ < static_cast<int>(reward_.payment.size())
                    ? reward_.payment[static_cast<std::size_t>(finalPosition_)]
                    : 0;
  engine::log_info("You win: $" + std::to_string(p));
  CharacterCmdFactory::SaveCash(table_, p)->Execute();
  reward_.isPlay = false;
  reward_.isPayment = false;
  if (auto* gm = Managers::GameManager::Instance.get()) gm->StartCoroutine(OpenScene(p));
}

// Waits 2 s on the manager, then looks the manager up again, as it may have gone meanwhile.
engine::Routine FortunePaymentCmd::OpenScene(int payment) {
  co_await engine::wait_realtime(engine::Seconds(2));
  // Shown by the table's banner whichever way the player went back (this or the close).
  Scripts::assets().money.currentPayment = payment;
  if (auto* gm = Managers::GameManager::Instance.get()) gm->ReturnToTable(engine::Seconds(2));
}

// With cash 400 and bets 100, add_points() gets 400 and 100 and the chips are saved with them.
// During a spin with a credit of 360 it gets 400 and 360, and the chip list stays empty. A null
// round counts as not in play.
ViewModel::Round SaveRoundCmd::make_round(const ViewModel::CharacterTable& table, const ViewModel::TableRound* round) {
  ViewModel::Round r;
  r.idPlayer = table.tableName;
  const auto& money = *table.characterMoney;
  // A round in play is saved as its result settles it: no chip comes back to be played again.
  const bool in_play = round && round->in_play();
  r.playerMoney = ViewModel::add_points(money.characterMoney.value(),
                                        in_play ? round->settlement().credit : money.characterBet.value());
  ViewModel::Table t;
  if (!in_play) t.TableChips = table.currentTableInGame;
  r.playerTable = engine::dump_ordered(t);
  return r;
}

void SaveRoundCmd::Execute() { gateway_->RoundSequentialSave(make_round(table_, &round())).subscribe(); }

namespace {
// An unreadable record leaves the table as it is; the money, loaded in the step before, stays.
void load_table(ViewModel::CharacterTable& table, const std::string& text) {
  std::string error;
  auto t = engine::parse_record<ViewModel::Table>(text, &error);
  if (!t) {
    engine::log_error("table roulette: the saved table is unreadable (" + error + "); no chip is put back");
    return;
  }
  engine::log_info("Loading current player table " + text);
  table.OnRestoreTable.push(*t);
}
}  // namespace

// The money is set before the chips are pushed, so listeners that put them back see the loaded
// amount. Each step holds the gateway, whose roundData() they share.
void LoadRoundCmd::Execute() {
  auto gw = gateway_;
  auto& table = table_;
  gw->RoundSequentialLoad()
      .then([gw, &table] { table.characterMoney->characterMoney = gw->roundData().playerMoney; })
      .then([gw, &table] { load_table(table, gw->roundData().playerTable); })
      .subscribe();
}

// Loads the record, pays into it and saves it again. The saved chips pass through
// currentTableInGame because make_round() writes that list; without this step the save would lose
// them.
void SaveCashTurnCmd::Execute() {
  auto gw = gateway_;
  auto& table = table_;
  const int payment = payment_;
  gw->RoundSequentialLoad()
      .then([gw, &table] { table.characterMoney->characterMoney = gw->roundData().playerMoney; })
      .then([gw, &table, payment] {
        auto t = engine::parse_record<ViewModel::Table>(gw->roundData().playerTable);
        table.currentTableInGame = t ? t->TableChips : std::vector<ViewModel::TableChips>{};
        table.characterMoney->PaymentSystem(payment);
      })
      .then([&table] { CharacterCmdFactory::SavePlayer(table)->Execute(); })
      .then([&table] { table.currentTableInGame.clear(); })
      .subscribe();
}

Cmd GameCmdFactory::ButtonTableTurn(ViewModel::CharacterTable& table, engine::GameObject* chip, ViewModel::ButtonTable& b) {
  return std::make_unique<ButtonPushChipTableCmd>(table, chip, b);
}
Cmd GameCmdFactory::ChipSelect(ViewModel::CharacterTable& table, const ViewModel::Chip* chip) {
  return std::make_unique<ChipSelectCmd>(table, chip);
}
// Each turn gets its own gateways, so one turn's number and payment value are not shared with
// another's.
Cmd GameCmdFactory::PlayTurn(ViewModel::CharacterTable& table, ViewModel::GameRoullete& roullete) {
  return std::make_unique<PlayTurnCmd>(host(), table, roullete, std::make_shared<Infrastructure::PlayRoundGateway>(),
                                       std::make_shared<Infrastructure::PaymnentGateway>());
}
Cmd GameCmdFactory::MusicTurn(ViewModel::GameSound& s, bool on) { return std::make_unique<MusicTurnCmd>(s, on); }
Cmd GameCmdFactory::ResetTableTurn(Components::MagnetDestroyerDisplay* magnet, ViewModel::CharacterTable& table,
                                   int delay) {
  return std::make_unique<ResetTurnCmd>(magnet, table, delay);
}
Cmd GameCmdFactory::UndoTableTurn(ViewModel::CharacterTable& table) { return std::make_unique<UndoTurnCmd>(table); }
Cmd GameCmdFactory::RestoreTableTurn(ViewModel::CharacterTable& table) { return std::make_unique<RestoreTurnCmd>(table); }
Cmd GameCmdFactory::RewardTurn(std::string scene) { return std::make_unique<RewardSceneOpenCmd>(std::move(scene)); }
Cmd GameCmdFactory::FortuneTurn(ViewModel::CharacterTable& table, ViewModel::RewardFortune& reward, int section) {
  return std::make_unique<FortunePaymentCmd>(table, reward, section);
}
Cmd GameCmdFactory::FortuneRewardTurn(ViewModel::RewardFortune& reward) { return std::make_unique<FortunePlayCmd>(reward); }

Cmd CharacterCmdFactory::LoadPlayer(ViewModel::CharacterTable& table) {
  return std::make_unique<LoadRoundCmd>(table, std::make_shared<Infrastructure::SaveRoundGateway>(host()));
}
Cmd CharacterCmdFactory::SavePlayer(ViewModel::CharacterTable& table) {
  return std::make_unique<SaveRoundCmd>(table, std::make_shared<Infrastructure::SaveRoundGateway>(host()));
}
// The host is looked up when the command is built, so build it while the manager is there.
Cmd CharacterCmdFactory::SaveCash(ViewModel::CharacterTable& table, int payment) {
  return std::make_unique<SaveCashTurnCmd>(table, payment, std::make_shared<Infrastructure::SaveRoundGateway>(host()));
}

}  // namespace Commands
