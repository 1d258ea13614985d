// One owner of the player's stakes in a live table's rounds, from the tap to the
// settlement, and of the balance the table shows. Every socket game asks it instead of
// keeping flags of its own. Plain object owned by a game's screen; main thread only.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Shared {

// A stake's one state. A refused stake is given back and leaves the owner; one whose reply
// timed out is given back too but kept as Unanswered until the round ends, so a late answer
// still finds it. A settled one is no stake of the new round, though its chip may stay shown
// until the take.
enum class StakeState { Placed, Sent, Accepted, Settled, Unanswered };

struct Stake {
  std::string spot;  // the game's own key of the spot, cell or box
  double amount = 0;
  StakeState state = StakeState::Placed;
  bool restored = false;  // put back from the server's copy: never debited in this visit
};

class RoundStakes {
 public:
  // ---- the balance
  // Any figure of the server's (a join, a bet reply, the balance request) replaces the
  // last one; wins credited since the last figure are held in it from now on.
  void Report(double server_balance);
  // A win the game has credited (a confirmed take, a win notice).
  void Credit(double win);
  // The last reported balance, less the stakes placed or sent and not yet accepted, plus
  // the wins credited since that report.
  double Shown() const;
  std::optional<double> Reported() const { return reported_; }

  // ---- a stake's life
  // Debits the shown balance; refused (false) when the amount is not positive or is more
  // than the shown balance.
  bool Place(std::string spot, double amount);
  // The last placed (never sent) stake of this round, given back; none when there is none.
  std::optional<Stake> Undo();
  // Every placed stake of this round given back; the sum, 0 when there were none.
  double Clear();
  // Placed -> sent: the stakes now in flight, in the order they were placed.
  std::vector<Stake> Send();
  // The server took the sent stakes. A reply's balance already holds them.
  void Accept(std::optional<double> server_balance = std::nullopt);
  // The server refused the sent stakes, or never answered: they are given back. The sum.
  double Refuse(std::optional<double> server_balance = std::nullopt);
  // No reply came in time: the sent stakes are given back, and kept as Unanswered for a
  // late answer. The sum.
  double TimeOut();
  // A late answer for the oldest unanswered stake: taken, it is the server's again (accepted,
  // never debited here: the caller asks the server's figure); not taken, it is forgotten.
  // That stake; none when none is unanswered.
  std::optional<Stake> AnswerLate(bool taken);
  // One reply for the oldest stake still in flight, where the server answers each stake on
  // its own: taken (accepted) or not (given back). That stake; none when none is in flight.
  std::optional<Stake> AnswerOldest(bool taken, std::optional<double> server_balance = std::nullopt);
  // The round closed: a placed stake that was never sent is given back at once. The sum.
  double CloseRound();
  // A stake the server already holds (a return in the same round, a resume): accepted,
  // never debited and never given back.
  void Restore(std::string spot, double amount);
  // The result is in: every accepted stake is settled by it; sent ones are left to their
  // reply. Placed ones are given back first (a result ends the betting).
  void Settle();
  // A new round opens: settled and unanswered stakes are forgotten.
  void NewRound(int round);
  // Everything forgotten (a new visit, the table cleared after a take).
  void Reset();

  // ---- questions the screens ask
  int Round() const { return round_; }
  double Total(StakeState s) const;
  double OpenTotal() const;     // placed + sent
  double RoundTotal() const;    // placed + sent + accepted: what this round has on the table
  double OnSpot(std::string_view spot) const;  // this round's stakes on one spot (not settled)
  bool Any(StakeState s) const;
  bool Sending() const { return Any(StakeState::Sent); }
  bool Confirmed() const { return Any(StakeState::Accepted); }
  bool HasPlaced() const { return Any(StakeState::Placed); }
  const std::vector<Stake>& Stakes() const { return stakes_; }
  std::vector<Stake> InState(StakeState s) const;

 private:
  template <class Pick>
  double Sum(Pick pick) const {
    double sum = 0;
    for (const auto& s : stakes_)
      if (pick(s)) sum += s.amount;
    return sum;
  }
  double GiveBack(StakeState s);

  std::vector<Stake> stakes_;
  std::optional<double> reported_;
  double credited_ = 0;
  int round_ = -1;
};

}  // namespace Shared
