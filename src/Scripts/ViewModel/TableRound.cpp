/*
 * Runs the table's round as a state machine over phase_. Inputs are checked by fits() and ask(),
 * which change nothing, while the transitions check the phase they start from and move it through
 * go(). A round goes begin_spin, end_spin, settle, finish_clearing, and the settlement handed over
 * at the spin is held until settle() adds its credit to the money. The timed step behind a phase
 * is remembered here too, so that close() can stop it.
 */
#include "Scripts/ViewModel/TableRound.h"

#include <algorithm>
#include <limits>
#include <string>

#include "Scripts/ViewModel/ViewModel.h"
#include "engine/component.h"
#include "engine/log.h"

namespace ViewModel {

std::string_view phase_name(TablePhase p) {
  switch (p) {
    case TablePhase::Closed: return "closed";
    case TablePhase::Reward: return "at the reward";
    case TablePhase::Opening: return "opening";
    case TablePhase::Betting: return "betting";
    case TablePhase::Spinning: return "spinning";
    case TablePhase::Settling: return "settling";
    case TablePhase::Clearing: return "clearing";
  }
  return "?";
}

std::string_view input_name(TableInput in) {
  switch (in) {
    case TableInput::Open: return "Open";
    case TableInput::Resume: return "Resume";
    case TableInput::Pause: return "Pause";
    case TableInput::Close: return "Close";
    case TableInput::Reward: return "Reward";
    case TableInput::ReturnFromReward: return "ReturnFromReward";
    case TableInput::Bet: return "Bet";
    case TableInput::SelectChip: return "SelectChip";
    case TableInput::Undo: return "Undo";
    case TableInput::Restore: return "Restore";
    case TableInput::Delete: return "Delete";
    case TableInput::Spin: return "Spin";
    case TableInput::Save: return "Save";
  }
  return "?";
}

// The caller sums in 64 bits first: 2147483647 + 1 arrives as 2147483648 and leaves as 2147483647
// instead of overflowing.
int clamp_points(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool TableRound::fits(TablePhase phase, TableInput in) {
  using P = TablePhase;
  // Opening counts as open, so a table still restoring its chips can already be paused or closed,
  // though not bet on or saved.
  const bool open = phase != P::Closed && phase != P::Reward;
  switch (in) {
    case TableInput::Open: return phase == P::Closed;
    case TableInput::ReturnFromReward: return phase == P::Reward;
    // An open table only: a closed one has nothing to resume, pause or close again.
    case TableInput::Resume:
    case TableInput::Pause:
    case TableInput::Close:
    case TableInput::Reward: return open;
    case TableInput::Bet:
    case TableInput::SelectChip:
    case TableInput::Undo:
    case TableInput::Restore:
    case TableInput::Delete:
    case TableInput::Spin: return phase == P::Betting;
    // Closed or opening, the record on file is the table: there is nothing live to write.
    case TableInput::Save: return open && phase != P::Opening;
  }
  return false;
}

bool TableRound::ask(TableInput in) {
  if (allows(in)) return true;
  engine::log_info("table roulette: " + std::string(input_name(in)) + " refused while the table is " +
                   std::string(phase_name(phase())));
  return false;
}

// In play, the credit stands in for the stakes. With money 900, stakes 100 and credit 360 this
// gives 1000 while betting and 1260 from the spin on, the same sum settle() leaves.
int TableRound::holdings() const {
  if (!table || !table->characterMoney) return 0;
  const CharacterMoney& m = *table->characterMoney;
  return add_points(m.characterMoney.value(), in_play() ? settlement_.credit : m.characterBet.value());
}

// Guards the transitions. A miss is logged as an error, unlike the info line of ask(), because
// here the calling code is out of step, not the player.
bool TableRound::from(std::initializer_list<TablePhase> phases, std::string_view what) const {
  if (std::find(phases.begin(), phases.end(), phase()) != phases.end()) return true;
  engine::log_error("table roulette: " + std::string(what) + " while the table is " + std::string(phase_name(phase())) +
                    "; nothing changes");
  return false;
}

// The phase is written before currentTableActive, so code reacting to the flag already reads the
// new phase.
void TableRound::go(TablePhase to) {
  phase_ = to;
  // The bet buttons and the selector follow this value; only the round sets it.
  if (table) table->currentTableActive = to == TablePhase::Betting;
}

void TableRound::begin_opening() {
  if (from({TablePhase::Closed, TablePhase::Reward}, "an opening")) go(TablePhase::Opening);
}

void TableRound::open_betting() {
  if (from({TablePhase::Opening}, "betting opened")) go(TablePhase::Betting);
}

// Number and settlement are stored before the phase changes, so whoever reacts to Spinning finds
// this round's values in number() and holdings().
void TableRound::begin_spin(int number, RoundSettlement s) {
  if (!from({TablePhase::Betting}, "a spin")) return;
  number_ = number;
  settlement_ = s;
  go(TablePhase::Spinning);
}

void TableRound::end_spin() {
  if (from({TablePhase::Spinning}, "the end of a spin")) go(TablePhase::Settling);
}

// Accepts Spinning as well, so a round can be settled before its wheel stops. A refused call
// returns zeros and pays nothing; a second call is refused because the phase is Clearing by then.
RoundSettlement TableRound::settle() {
  if (!from({TablePhase::Spinning, TablePhase::Settling}, "a settlement")) return {};
  const RoundSettlement s = settlement_;
  if (table && table->characterMoney) {
    table->characterMoney->PaymentSystem(s.credit);
    table->currentTableCount = 0;
    table->currentTableInGame.clear();
  }
  settlement_ = {};
  go(TablePhase::Clearing);
  return s;
}

// While Settling, the phase stays as it is: settle() still has to run from there and makes the
// move to Clearing itself.
bool TableRound::begin_sweep() {
  if (phase() == TablePhase::Settling) return true;  // the round's own sweep; it ends once settled
  if (!from({TablePhase::Betting}, "a sweep")) return false;
  go(TablePhase::Clearing);
  return true;
}

void TableRound::finish_clearing() {
  if (from({TablePhase::Clearing}, "the end of a sweep")) go(TablePhase::Betting);
}

// A target other than Reward counts as Closed. The pending settlement is dropped unpaid, so a
// round in play must go through settle() before this.
void TableRound::close(TablePhase to) {
  if (!is_open()) {
    engine::log_error("table roulette: a close while the table is " + std::string(phase_name(phase())) +
                      "; nothing changes");
    return;
  }
  stop_routine();
  settlement_ = {};
  go(to == TablePhase::Reward ? TablePhase::Reward : TablePhase::Closed);
}

// Only remembers the pair; a routine recorded earlier is replaced, not stopped.
void TableRound::own_routine(engine::Component* host, engine::RoutineId id) {
  host_ = host;
  routine_ = id;
}

// The host is held weakly: once it is gone there is nothing to stop. Both fields are reset, so
// repeated calls do nothing.
void TableRound::stop_routine() {
  if (auto* h = host_.get(); h && routine_) h->StopCoroutine(routine_);
  host_ = nullptr;
  routine_ = 0;
}

}  // namespace ViewModel
