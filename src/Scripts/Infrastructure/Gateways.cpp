/*
 * Draws the winning number, works out what the round pays, and saves and loads the player record.
 * The gateways hand back a OneShot for the caller to chain on; the draw and the payment are
 * finished before it is returned, while saving and loading happen in routines that signal the
 * OneShot when they are done. PaymentHandler holds the sums and changes no table state. Totals are
 * added in 64 bits or through the points helpers, so large stakes are limited instead of wrapping
 * round.
 */
#include "Scripts/Infrastructure/Gateways.h"

#include <algorithm>
#include <string>

#include "Common/TableRoulette/GameManager.h"
#include "Scripts/Assets.h"
#include "Scripts/Components/Table.h"
#include "engine/data_folder.h"
#include "engine/file_writer.h"
#include "engine/files.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"

namespace Infrastructure {
namespace {

// Runs r on host; without one, on the manager, or on a kept object of the module's own.
void run_on(engine::Component* host, engine::Routine r) {
  if (!host) host = Managers::GameManager::Instance.get();
  if (!host) {
    // Held weakly, so the object is made again if it was ever destroyed. It is kept across loads
    // so that a scene change does not cut off a save in progress.
    static engine::Weak<engine::Component> tasks;
    if (!tasks) {
      auto* obj = engine::world().create_object("TableRouletteTasks");
      engine::world().keep_across_loads(obj);
      tasks = obj->AddComponent<engine::Component>();
    }
    host = tasks.get();
  }
  host->StartCoroutine(std::move(r));
}

engine::Color slot_colour(int r) {
  const auto& red = Scripts::assets().red_numbers();
  const auto& black = Scripts::assets().black_numbers();
  if (r == 0) return engine::Color::green();
  if (std::find(red.begin(), red.end(), r) != red.end()) return engine::Color::red();
  if (std::find(black.begin(), black.end(), r) != black.end()) return engine::Color::black();
  // Reached only for a number that is not 0 and stands in neither list.
  return engine::Color::white();
}

}  // namespace

// The number is settled during this call, not when the returned OneShot runs; that one only writes
// the log line. Forced results are used up first, in order, and limited to 0 to 36, so a forced 40
// becomes 36.
engine::OneShot PlayRoundGateway::PlayTurn() {
  if (!forced_results.empty()) {
    randomNumber_ = std::clamp(forced_results.front(), 0, 36);
    forced_results.erase(forced_results.begin());
  } else {
    randomNumber_ = engine::random_range(0, 37);
  }
  LastFive(randomNumber_);
  // The lambda takes a copy, so it needs nothing from the gateway when it runs later.
  const int n = randomNumber_;
  return engine::OneShot().then(
      [n] { engine::log_info("Generating number " + std::to_string(n) + " for the roullete game round!"); });
}

void PlayRoundGateway::LastFive(int r) {
  auto* gm = Managers::GameManager::Instance.get();
  if (gm) {
    if (auto* w = gm->Winner.get()) w->set_text(std::to_string(r));
    if (i >= 0 && i < static_cast<int>(gm->LastFive.size())) {
      if (auto* t = gm->LastFive[static_cast<std::size_t>(i)].get()) {
        t->set_text(std::to_string(r));
        t->set_color(slot_colour(r));
      }
    }
  }
  engine::log_info("i = " + std::to_string(i));
  // The five text slots are used in a circle: 0 to 4, then 0 again, where the newest number
  // replaces the oldest. The index moves on even when there is no manager to show it.
  i = (i + 1) % 5;
}

SaveRoundGateway::SaveRoundGateway(engine::Component* host) : host_(host) {}

std::filesystem::path SaveRoundGateway::file_path() { return engine::data_folder() / "Saves" / FILE_NAME; }

namespace {

engine::Routine save_routine(ViewModel::Round rec, engine::OneShot::Fire done) {
  const std::string text = engine::dump_ordered(rec);
  const std::filesystem::path path = SaveRoundGateway::file_path();
  std::error_code ec;
  // The error code form does not throw; if the folder cannot be made, the failure shows up in the
  // writer's callback below.
  std::filesystem::create_directories(path.parent_path(), ec);
  // The writer thread takes the disk's time; from here on a load reads this text.
  engine::write_file_queued(path, text, engine::owner_read_write, [](bool ok) {
    if (!ok) engine::log_error("table roulette: the player record was not saved; the file keeps its last state");
  });
  engine::log_info("Saved data JSON with the table " + rec.idPlayer + " with " + text);
  const std::string where = path.string();
  while (!engine::file_exists(where)) co_await engine::next_frame();
  done();
}

// Signals done only after the record has been read and stored in out. On a missing or unreadable
// file it ends without the signal, so steps chained on a successful load do not run on an empty
// record. The shared pointer keeps out alive while the routine runs.
engine::Routine load_routine(std::shared_ptr<ViewModel::Round> out, engine::OneShot::Fire done) {
  const std::optional<std::string> text = engine::read_file(SaveRoundGateway::file_path());
  if (!text) {
    engine::log_error("table roulette: no player record to load at " + SaveRoundGateway::file_path().string());
    co_return;
  }
  std::string error;
  std::optional<ViewModel::Round> rec = engine::parse_record<ViewModel::Round>(*text, &error);
  if (!rec) {
    engine::log_error("table roulette: the player record is unreadable (" + error + "); it is kept as it is");
    co_return;
  }
  if (rec->playerMoney < 0) {
    // No play takes the money below 0: such a record was damaged, and the player starts from nothing.
    engine::log_error("table roulette: the player record holds the money " + std::to_string(rec->playerMoney) +
                      "; read as 0");
    rec->playerMoney = 0;
  }
  *out = std::move(*rec);
  engine::log_info("Loaded data JSON with the table " + out->idPlayer + " with " + *text);
  done();
}

}  // namespace

engine::OneShot SaveRoundGateway::RoundSequentialSave(ViewModel::Round round) {
  engine::Component* host = host_.get();
  // The record is held inside the action, so changes the caller makes to its own copy afterwards
  // do not reach the file.
  return engine::OneShot([host, round = std::move(round)](engine::OneShot::Fire fire) {
    run_on(host, save_routine(round, std::move(fire)));
  });
}

engine::OneShot SaveRoundGateway::RoundSequentialLoad() {
  engine::Component* host = host_.get();
  // The routine shares ownership of the record, so it can still write to it if this gateway is
  // gone by then.
  auto data = roundData_;
  return engine::OneShot([host, data](engine::OneShot::Fire fire) { run_on(host, load_routine(data, std::move(fire))); });
}

// Compares the chips on the table with table.lastNumber, which must be set beforehand. With 100 on
// a winning button that covers one number and 50 on a losing one, the win is 100, the loss 50 and
// _payment 50. The money itself is not touched here, only the manager's balance.
engine::OneShot PaymnentGateway::PaymentSystem(ViewModel::CharacterTable& table) {
  engine::log_info("Payment system is being executed in " + table.tableName);
  _payment = 0;
  _number = table.lastNumber;
  std::vector<Components::ChipGame*> winners, losers;
  for (auto& w : table.currentTable)
    if (auto* chip = w.get()) (chip->HasNumber(_number) ? winners : losers).push_back(chip);
  const int paymentWin = PaymentHandler::CalculateEarnedPayment(winners);
  const int paymentLost = PaymentHandler::GetPaymentBack(losers);
  const int paymentChipsReturn = PaymentHandler::GetPaymentBack(winners);
  // Every stake left the money when it was placed: the round changes the money by the win
  // less the losing stakes, and that one figure is what the banner and the balance show.
  _payment = ViewModel::clamp_points(std::int64_t{paymentWin} - paymentLost);
  engine::log_info("Win - " + std::to_string(paymentWin));
  engine::log_info("Lost - " + std::to_string(paymentLost));
  engine::log_info("Chips - " + std::to_string(paymentChipsReturn));
  if (auto* gm = Managers::GameManager::Instance.get()) {
    gm->balance = ViewModel::add_points(gm->balance, _payment);
    if (_payment < 0)
      if (auto* t = gm->BalanceTxt.get()) t->set_text(std::to_string(gm->balance));
  }
  const int p = _payment;
  return engine::OneShot().then([paymentWin, paymentLost, paymentChipsReturn, p] {
    engine::log_info("Win: " + std::to_string(paymentWin) + ", Lost: " + std::to_string(paymentLost) +
                     ", Chips: " + std::to_string(paymentChipsReturn));
    engine::log_info("The roullete pay: " + std::to_string(p));
  });
}

int PaymentHandler::GetPaymentBack(const std::vector<Components::ChipGame*>& chips) {
  // Summed in 64 bits and limited once at the end, so many large stakes cannot overflow on the
  // way.
  std::int64_t sum = 0;
  for (auto* c : chips) sum += c->value();
  return ViewModel::clamp_points(sum);
}

int PaymentHandler::GetPaymentChips(const std::vector<Components::ChipGame*>& chips) {
  std::int64_t sum = 0;
  // One factor is widened first, so the product is already computed in 64 bits.
  for (auto* c : chips) sum += std::int64_t{c->covered()} * c->value();
  return ViewModel::clamp_points(sum);
}

// Both groups are paid by the same rule, numbers covered times stake; they are summed and limited
// separately and then joined with add_points.
int PaymentHandler::CalculateEarnedPayment(const std::vector<Components::ChipGame*>& chips) {
  std::vector<Components::ChipGame*> pleno, other;
  for (auto* c : chips) (c->isPleno() ? pleno : other).push_back(c);
  return ViewModel::add_points(GetPaymentChips(pleno), GetPaymentChips(other));
}

// Gives the two figures that settle a round: all stakes in play, and the credit, which is the
// winners' stakes plus their win. With 100 winning on one number and 50 lost, stakes is 150 and
// credit 200, a net gain of 50 that matches PaymentSystem. Chips that no longer exist are left out
// of both.
ViewModel::RoundSettlement PaymentHandler::Settle(const std::vector<engine::Weak<Components::ChipGame>>& table,
                                                  int number) {
  std::vector<Components::ChipGame*> all, winners;
  for (auto& w : table)
    if (auto* chip = w.get()) {
      all.push_back(chip);
      if (chip->HasNumber(number)) winners.push_back(chip);
    }
  ViewModel::RoundSettlement s;
  s.stakes = GetPaymentBack(all);
  s.credit = ViewModel::add_points(GetPaymentBack(winners), CalculateEarnedPayment(winners));
  return s;
}

}  // namespace Infrastructure
