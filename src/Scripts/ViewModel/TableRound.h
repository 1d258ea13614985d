// The table's round, from its opening to the clearing: the one owner that every input and
// scene change asks first, so what does not fit the moment is refused here, with a line.
// A shared asset beside the others: it lives for the whole run. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "engine/reactive.h"
#include "engine/routine.h"
#include "engine/weak.h"

namespace engine {
class Component;
}

namespace ViewModel {

struct CharacterTable;

enum class TablePhase {
  Closed,    // not open: before the first opening, and after leaving for the lobby
  Reward,    // closed while the reward wheel is up; its return opens the table once
  Opening,   // the record on file is the table until its chips are back
  Betting,   // takes chips
  Spinning,  // the result is drawn: the chips in play belong to it
  Settling,  // the wheel stopped; the payout shows 3 s later
  Clearing,  // settled (or deleted): the magnet sweeps the table
};
std::string_view phase_name(TablePhase p);

enum class TableInput {
  Open, Resume, Pause, Close, Reward, ReturnFromReward,
  Bet, SelectChip, Undo, Restore, Delete, Spin, Save,
};
std::string_view input_name(TableInput in);

// Points summed wide and kept in the range of the money.
int clamp_points(std::int64_t v);
inline int add_points(int a, std::int64_t b) { return clamp_points(std::int64_t{a} + b); }

// What the chips in play give at the drawn result.
struct RoundSettlement {
  int stakes = 0;  // every chip in play
  int credit = 0;  // back into the money: the winning stakes and their win
  // The money's change over the round: what the banner and the balance show.
  int result() const { return clamp_points(std::int64_t{credit} - stakes); }
};

class TableRound {
 public:
  CharacterTable* table = nullptr;  // the table asset whose activity this round drives

  TablePhase phase() const { return phase_.value(); }
  [[nodiscard]] engine::Subscription subscribe(std::function<void(const TablePhase&)> fn) {
    return phase_.subscribe(std::move(fn));
  }

  static bool fits(TablePhase phase, TableInput in);
  bool allows(TableInput in) const { return fits(phase(), in); }
  bool ask(TableInput in);  // allows it, or logs the refusal

  bool in_play() const { return phase() == TablePhase::Spinning || phase() == TablePhase::Settling; }
  bool is_open() const { return phase() != TablePhase::Closed && phase() != TablePhase::Reward; }
  int number() const { return number_; }
  const RoundSettlement& settlement() const { return settlement_; }
  // What the player holds: the money and the stakes, or the money with the round in play settled.
  int holdings() const;

  // Transitions; each names the phases it leaves and logs a line when called from another.
  void begin_opening();                            // Closed, Reward -> Opening
  void open_betting();                             // Opening -> Betting
  void begin_spin(int number, RoundSettlement s);  // Betting -> Spinning
  void end_spin();                                 // Spinning -> Settling
  // The round in play goes into the money: credit added, stakes off the table. -> Clearing
  RoundSettlement settle();
  // A sweep of the table: the delete's from Betting, or the round's own while it settles.
  bool begin_sweep();
  void finish_clearing();           // Clearing -> Betting
  void close(TablePhase to);        // an open table -> Closed or Reward

  // The timed step the phase waits on (the opening, the spin); stop_routine() ends it.
  void own_routine(engine::Component* host, engine::RoutineId id);
  void stop_routine();

 private:
  void go(TablePhase to);
  bool from(std::initializer_list<TablePhase> phases, std::string_view what) const;
  engine::ReactiveValue<TablePhase> phase_{TablePhase::Closed};
  int number_ = 0;
  RoundSettlement settlement_;
  engine::Weak<engine::Component> host_;
  engine::RoutineId routine_ = 0;
};

}  // namespace ViewModel
