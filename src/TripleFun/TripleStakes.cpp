/*
 * Carries a round's stakes from betting to settlement and works out which round a send belongs to.
 * Send records the round it goes for, Result records the last round with a result, and Accept
 * compares the two, so a reply that comes after its result settles at once. Open uses the same
 * settling step for stakes left from an earlier round.
 */
#include "TripleFun/TripleStakes.h"

#include <charconv>

#include "engine/log.h"

namespace TripleChance::GamePlay {

std::string TripleStakes::Spot(int kind, int number) {
  const char* prefix = kind == 1 ? "s" : kind == 2 ? "d" : "t";
  return prefix + std::to_string(number);
}

// The whole tail must be a number: "d45" gives {2, 45}, while "x3", "s-1" and "s3x" give {0, 0}.
std::pair<int, int> TripleStakes::Parse(const std::string& spot) {
  if (spot.size() < 2) return {0, 0};
  const int kind = spot[0] == 's' ? 1 : spot[0] == 'd' ? 2 : spot[0] == 't' ? 3 : 0;
  int number = -1;
  const auto r = std::from_chars(spot.data() + 1, spot.data() + spot.size(), number);
  if (kind == 0 || r.ec != std::errc() || r.ptr != spot.data() + spot.size() || number < 0) return {0, 0};
  return {kind, number};
}

void TripleStakes::Open(int round, bool betting) {
  // Stakes sent after round 7's result carry sentFor_ 8, so Open(8) leaves them alone.
  if (round > stakes_.Round() && sentFor_ < round && stakes_.Confirmed()) {
    engine::log_info("stakes of a round whose result was missed: settled with it");
    SettleAccepted();
  }
  stakes_.NewRound(round);
  phase_ = betting ? Phase::Betting : Phase::Closed;
}

double TripleStakes::CloseBetting() {
  phase_ = Phase::Closed;
  return stakes_.CloseRound();
}

void TripleStakes::Result() {
  stakes_.Settle();
  resulted_ = stakes_.Round();
  phase_ = Phase::Between;
}

std::vector<Shared::Stake> TripleStakes::Send() {
  sentFor_ = phase_ == Phase::Between ? stakes_.Round() + 1 : stakes_.Round();
  return stakes_.Send();
}

void TripleStakes::Accept(std::optional<double> server_balance) {
  const bool late = stakes_.Sending() && sentFor_ <= resulted_;
  if (server_balance) ++reports_;
  stakes_.Accept(server_balance);
  if (!late) return;
  engine::log_info("bets accepted after their round's result: settled with it");
  SettleAccepted();
}

void TripleStakes::SettleAccepted() {
  // Placed stakes are copied out before Clear and put back after Settle, so they are not settled
  // with the accepted ones.
  const auto placed = stakes_.InState(Shared::StakeState::Placed);
  stakes_.Clear();
  stakes_.Settle();
  for (const auto& s : placed) stakes_.Place(s.spot, s.amount);
}

double TripleStakes::GiveBackNumber(int number) {
  const auto placed = stakes_.InState(Shared::StakeState::Placed);
  double back = 0;
  stakes_.Clear();
  for (const auto& s : placed) {
    if (Parse(s.spot).second == number) back += s.amount;
    else stakes_.Place(s.spot, s.amount);
  }
  return back;
}

}  // namespace TripleChance::GamePlay
