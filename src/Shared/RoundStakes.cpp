/*
 * Keeps the stakes in one list, oldest first, and moves each through its states instead of moving
 * money. The shown balance is worked out on demand from the last reported figure, the open stakes
 * and the credited wins, so changing a stake's state or erasing it is itself the debit or refund.
 * With 100 reported, placing 30 shows 70, and undoing it shows 100 again. Only where a stake is
 * accepted without a new server figure must the reported balance be lowered by hand.
 */
#include "Shared/RoundStakes.h"

#include <algorithm>

#include "engine/log.h"

namespace Shared {

namespace {
// Open stakes are those the reported balance does not hold yet; an accepted one is already in it
// and must not be subtracted twice.
bool IsOpen(const Stake& s) { return s.state == StakeState::Placed || s.state == StakeState::Sent; }
bool IsOfRound(const Stake& s) { return s.state != StakeState::Settled && s.state != StakeState::Unanswered; }
}  // namespace

void RoundStakes::Report(double server_balance) {
  reported_ = server_balance;
  credited_ = 0;
}

void RoundStakes::Credit(double win) {
  if (win > 0) credited_ += win;
}

// Before the first report the balance counts as 0, so Place refuses stakes until a figure or a win
// comes in.
double RoundStakes::Shown() const { return reported_.value_or(0) - OpenTotal() + credited_; }

bool RoundStakes::Place(std::string spot, double amount) {
  // Written as a negated test so that NaN is refused too. Shown already leaves out the open
  // stakes: with 100 reported and 80 placed, 20 more passes and 30 does not.
  if (!(amount > 0) || amount > Shown()) return false;
  stakes_.push_back({std::move(spot), amount, StakeState::Placed, false});
  return true;
}

std::optional<Stake> RoundStakes::Undo() {
  for (auto it = stakes_.rbegin(); it != stakes_.rend(); ++it) {
    if (it->state != StakeState::Placed) continue;
    Stake s = *it;
    // A reverse iterator's base is one element further on, so the next one's base is the stake
    // just copied.
    stakes_.erase(std::next(it).base());
    return s;
  }
  return std::nullopt;
}

// Erasing is the whole refund for an open stake, as it drops out of OpenTotal. An accepted stake
// would not come back this way, because its amount has already left the reported figure.
double RoundStakes::GiveBack(StakeState state) {
  double sum = 0;
  std::erase_if(stakes_, [&](const Stake& s) {
    if (s.state != state) return false;
    sum += s.amount;
    return true;
  });
  return sum;
}

double RoundStakes::Clear() { return GiveBack(StakeState::Placed); }

std::vector<Stake> RoundStakes::Send() {
  std::vector<Stake> out;
  for (auto& s : stakes_) {
    if (s.state != StakeState::Placed) continue;
    s.state = StakeState::Sent;
    out.push_back(s);
  }
  return out;
}

void RoundStakes::Accept(std::optional<double> server_balance) {
  // Without a figure, the stakes leave the open sum and enter the reported one by hand.
  const double sent = Total(StakeState::Sent);
  for (auto& s : stakes_)
    if (s.state == StakeState::Sent) s.state = StakeState::Accepted;
  if (server_balance) {
    Report(*server_balance);
  } else if (reported_) {
    *reported_ -= sent;
  }
}

double RoundStakes::Refuse(std::optional<double> server_balance) {
  const double back = GiveBack(StakeState::Sent);
  if (server_balance) Report(*server_balance);
  return back;
}

double RoundStakes::TimeOut() {
  double back = 0;
  for (auto& s : stakes_) {
    if (s.state != StakeState::Sent) continue;
    // Unanswered is not an open state, so the shown balance rises by the amount while the entry
    // stays for AnswerLate.
    s.state = StakeState::Unanswered;
    back += s.amount;
  }
  return back;
}

std::optional<Stake> RoundStakes::AnswerLate(bool taken) {
  const auto it =
      std::find_if(stakes_.begin(), stakes_.end(), [](const Stake& s) { return s.state == StakeState::Unanswered; });
  if (it == stakes_.end()) return std::nullopt;
  Stake answered = *it;
  // The reported balance is left alone here, so a taken stake shows as a debit only after the next
  // Report.
  if (taken) {
    it->state = answered.state = StakeState::Accepted;
    it->restored = answered.restored = true;
  } else {
    stakes_.erase(it);
  }
  return answered;
}

// Matches replies to stakes by order alone, so it relies on answers coming in the order of
// sending. With 100 reported and 10 and 20 sent, accepting the first without a figure reports 90
// and still shows 70.
std::optional<Stake> RoundStakes::AnswerOldest(bool taken, std::optional<double> server_balance) {
  const auto it = std::find_if(stakes_.begin(), stakes_.end(), [](const Stake& s) { return s.state == StakeState::Sent; });
  if (it == stakes_.end()) return std::nullopt;
  Stake answered = *it;
  if (taken) {
    it->state = StakeState::Accepted;
    answered.state = StakeState::Accepted;
    // Without a figure, this stake alone moves from the open sum into the reported one.
    if (!server_balance && reported_) *reported_ -= answered.amount;
  } else {
    stakes_.erase(it);
  }
  if (server_balance) Report(*server_balance);
  return answered;
}

double RoundStakes::CloseRound() {
  const double back = GiveBack(StakeState::Placed);
  if (back > 0) engine::log_info("stakes never sent given back at the round's close: " + std::to_string(back));
  return back;
}

void RoundStakes::Restore(std::string spot, double amount) {
  if (!(amount > 0)) return;
  stakes_.push_back({std::move(spot), amount, StakeState::Accepted, true});
}

void RoundStakes::Settle() {
  CloseRound();
  for (auto& s : stakes_)
    if (s.state == StakeState::Accepted) s.state = StakeState::Settled;
}

// Accepted stakes survive this call, so Settle has to run first for them to be forgotten; stakes
// still in flight stay for their reply.
void RoundStakes::NewRound(int round) {
  round_ = round;
  std::erase_if(stakes_, [](const Stake& s) { return s.state == StakeState::Settled || s.state == StakeState::Unanswered; });
}

// The reported balance and credited wins are kept; only stakes and the round number go.
void RoundStakes::Reset() {
  stakes_.clear();
  round_ = -1;
}

double RoundStakes::Total(StakeState state) const {
  return Sum([state](const Stake& s) { return s.state == state; });
}

double RoundStakes::OpenTotal() const { return Sum(IsOpen); }
double RoundStakes::RoundTotal() const { return Sum(IsOfRound); }

double RoundStakes::OnSpot(std::string_view spot) const {
  return Sum([spot](const Stake& s) { return IsOfRound(s) && s.spot == spot; });
}

bool RoundStakes::Any(StakeState state) const {
  return std::any_of(stakes_.begin(), stakes_.end(), [&](const Stake& s) { return s.state == state; });
}

std::vector<Stake> RoundStakes::InState(StakeState state) const {
  std::vector<Stake> out;
  for (const auto& s : stakes_)
    if (s.state == state) out.push_back(s);
  return out;
}

}  // namespace Shared
