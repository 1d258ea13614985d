// Triple Chance's hold on the shared stake owner: the round's betting phase, and which round
// a send in flight goes for (a board sent after a result is the next round's). Owned by the
// round screen; main thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Shared/RoundStakes.h"

namespace TripleChance::GamePlay {

class TripleStakes {
 public:
  // Betting: the countdown is above its cut-off. Closed: from the cut-off to the result.
  // Between: the result is in; chips placed now go to the next round.
  enum class Phase { Betting, Closed, Between };

  // A stake's spot: "s3" (single), "d45" (double), "t123" (triple).
  static std::string Spot(int kind, int number);
  // The kind (1, 2, 3) and number of a spot; kind 0 for a spot of no board.
  static std::pair<int, int> Parse(const std::string& spot);

  const Shared::RoundStakes& own() const { return stakes_; }
  Phase phase() const { return phase_; }

  void Report(double server_balance) {
    ++reports_;
    stakes_.Report(server_balance);
  }
  // Figures reported so far: a figure asked for is stale when another came while it was asked.
  int Reports() const { return reports_; }
  void Credit(double win) { stakes_.Credit(win); }
  double Shown() const { return stakes_.Shown(); }
  bool Place(int kind, int number, double amount) { return stakes_.Place(Spot(kind, number), amount); }

  // A round starts (a join too): the settled round leaves the table, and so do stakes taken
  // for an earlier round whose result never reached the table (it came while the link was down).
  void Open(int round, bool betting);
  // The cut-off, or a join past it: stakes never sent are given back. The sum.
  double CloseBetting();
  // The result is in: accepted stakes are settled; chips may go on for the next round.
  void Result();
  // The placed stakes go out, for this round while it takes bets, else for the next.
  std::vector<Shared::Stake> Send();
  // The result of the round the send in flight went for is in.
  bool ResultIn() const { return sentFor_ <= resulted_; }
  // The reply took the send. One that comes after its round's result settles it at once.
  void Accept(std::optional<double> server_balance);
  double Refuse(std::optional<double> server_balance) {
    if (server_balance) ++reports_;
    return stakes_.Refuse(server_balance);
  }
  // Every placed stake on `number`, whichever board: clear-specific's entry. The sum.
  double GiveBackNumber(int number);
  double GiveBackAll() { return stakes_.Clear(); }
  // Stakes the server already holds (a return in the same round).
  void Restore(int kind, int number, double amount) { stakes_.Restore(Spot(kind, number), amount); }
  // Restored stakes of a round whose result is in (shown until the win is taken): settled,
  // the placed ones kept.
  void SettleAccepted();
  // The board is reset after a result or a take: settled stakes are forgotten.
  void ForgetSettled() { stakes_.NewRound(stakes_.Round()); }

  // The round's bets are with the server, or on their way: the board is closed for them.
  bool Confirmed() const { return stakes_.Sending() || stakes_.Confirmed(); }
  bool Sending() const { return stakes_.Sending(); }
  bool HasPlaced() const { return stakes_.HasPlaced(); }
  // Placed, sent and accepted: what this round has on the table.
  double RoundTotal() const { return stakes_.RoundTotal(); }

 private:
  Shared::RoundStakes stakes_;
  Phase phase_ = Phase::Closed;
  int sentFor_ = -1;   // the round the send in flight goes for
  int resulted_ = -1;  // the last round whose result is in
  int reports_ = 0;
};

}  // namespace TripleChance::GamePlay
