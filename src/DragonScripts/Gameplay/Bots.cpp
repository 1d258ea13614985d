/*
 * Animates the other seats from server messages. A bets message carries indexes, not chips: each
 * picks a placement from a seat's recorded list, and ReplayChip waits a random delay before
 * handing it to ChipController. UpdateBotData brings names, balances and wins, matched to the bot
 * seats by position. Chips and win labels are held back during the first round, while names and
 * balances show at once. Each seat's Start copies its recorded list, so an index finds nothing
 * before that.
 */
#include "DragonScripts/Gameplay/Bots.h"

#include <cmath>

#include "DragonScripts/Dragon.Utility/Utility.h"
#include "DragonScripts/Gameplay/Chips.h"
#include "DragonScripts/Gameplay/MainPlayer.h"
#include "DragonScripts/Gameplay/Timer.h"
#include "Shared/Points.h"
#include "engine/log.h"
#include "engine/random.h"

namespace Dragon::Gameplay {

namespace {

bool first_round() {
  // With no timer in the scene the round counts as the first, so replays and win labels stay off.
  auto* timer = Timer::Instance.get();
  return !timer || timer->is_a_FirstRound;
}

// A delay from lo to hi seconds, both ends included.
engine::Seconds delay_between(float lo, float hi) {
  // nextafter raises the bound by one double step, so hi itself lies inside the range even when
  // the upper bound is exclusive.
  return engine::Seconds(engine::random_real(lo, std::nextafter(static_cast<double>(hi), 1e9)));
}

// A recorded entry the server names by index, or none (logged) when there is no such entry.
const Shared::ChipDate* entry(const std::vector<Shared::ChipDate>& list, int index, const char* seat) {
  if (index >= 0 && static_cast<std::size_t>(index) < list.size()) return &list[static_cast<std::size_t>(index)];
  engine::log_error(std::string("OnBotsData: ") + seat + " has no recorded chip " + std::to_string(index) +
                    "; that chip is skipped");
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- bot seat

void Bot::Start() {
  chipData = betSpots.chipDetails;
  if (auto* label = winCanvas.get()) {
    label->SetActive(false);
    intialPos = label->world_position();
  }
  if (auto* a = avatar.get()) finalPos = a->gameObject()->world_position();
  // The resting place is taken once here; ShakeAndReturn puts the seat back on it.
  pos = gameObject()->world_position();
}

void Bot::ChipCreator(int index) {
  if (!entry(chipData, index, "a bot seat")) return;
  // The index is checked before the wait and not again after it, and the routine holds chipData by
  // reference and _balance by pointer. The list must therefore not shrink while a replay is
  // pending.
  StartCoroutine(ReplayChip(chipData, static_cast<std::size_t>(index), delay_between(min, max), std::nullopt, &_balance));
}

engine::Routine ReplayChip(const std::vector<Shared::ChipDate>& list, std::size_t index, engine::Seconds delay,
                           std::optional<int> spawn, double* balance) {
  co_await engine::wait(delay);
  const Shared::ChipDate& recorded = list[index];
  // The recorded entry is copied, not changed, so it can be replayed again. A bot passes no spawn
  // point and keeps the recorded one; the online seat passes 0.
  Shared::ChipDate d{recorded.target, recorded.chip, recorded.spot, spawn.value_or(recorded.spawnNo)};
  if (balance) *balance -= Shared::ChipValue(d.chip);
  if (auto* chips = ChipController::Instance.get()) chips->CreateBotsChips(d);
}

void Bot::UpdateData(const BotsBetsDetail& detail) {
  if (auto* t = id.get()) t->set_text(detail.name);
  // A refused or missing figure leaves the seat's balance as it shows.
  if (detail.balance) _balance = std::trunc(*detail.balance);
  if (detail.avatarNumber >= 0 && static_cast<std::size_t>(detail.avatarNumber) < avatars.size()) {
    if (auto* a = avatar.get()) a->set_sprite(avatars[static_cast<std::size_t>(detail.avatarNumber)]);
  } else {
    engine::log_error("bot " + detail.name + ": no avatar " + std::to_string(detail.avatarNumber) +
                      "; the picture stays");
  }
  // The label is redrawn even without a new figure, so it then shows what the replayed chips have
  // taken off _balance since the last update.
  UpdateBalance();
  if (!first_round() && detail.win && *detail.win != 0) WinAnimation(*detail.win);
}

void Bot::UpdateBalance() {
  if (auto* t = balance.get()) t->set_text(Shared::WholePointsText(_balance));
}

void Bot::WinAnimation(double amount) {
  // Two routines would move the same label at once, so the running one is stopped first.
  if (label_) StopCoroutine(label_);
  label_ = StartCoroutine(PlayWinLabel(winCanvas, intialPos, finalPos, speed, amount, false));
}

void Bot::StartShake() { StartCoroutine(ShakeAndReturn()); }

engine::Routine Bot::ShakeAndReturn() {
  co_await Shake(gameObject(), shakeOffset, shakeSpeed);
  // The shake may end off centre; setting the saved position keeps offsets from adding up over
  // repeated shakes.
  gameObject()->set_world_position(pos);
}

// ---------------------------------------------------------------- replay

void BetsHandler::Start() { Timer::FollowBetting(this, &BetsHandler::isTimeUp); }

void BetsHandler::AddBotsData(const std::string& payload) {
  // isTimeUp starts true, so nothing is replayed until the timer has reported betting open.
  if (isTimeUp || first_round()) return;
  const auto data = Utility::Utility::GetObjectOfType<CurrentRoundChipsData>(payload);
  if (!data) return;
  if (auto* online = OnlinePlayerBets::Intsance.get())
    for (int v : data->onlinePlayersBets) online->ChipCreator(v);
  for (const auto& b : data->botsBets) {
    Bot* bot = b.botIndex >= 0 && static_cast<std::size_t>(b.botIndex) < Bots.size()
                   ? Bots[static_cast<std::size_t>(b.botIndex)].get()
                   : nullptr;
    // A bad seat index, or a seat that is gone, costs only its own chip; the loop goes on with the
    // rest.
    if (!bot) {
      engine::log_error("OnBotsData: no bot seat " + std::to_string(b.botIndex) + "; its chip is skipped");
      continue;
    }
    bot->ChipCreator(b.dataIndex);
  }
}

void BotsManager::UpdateBotData(const std::string& payload) {
  const auto data = Utility::Utility::GetObjectOfType<RoundData>(payload);
  if (!data) return;
  for (std::size_t i = 0; i < bots.size(); ++i) {
    // With 4 details for 6 seats, seats 0 to 3 are updated and the loop stops at 4. Details beyond
    // the last seat are ignored.
    if (i >= data->botsBetsDetails.size()) {
      engine::log_error("bot details for " + std::to_string(data->botsBetsDetails.size()) + " of " +
                        std::to_string(bots.size()) + " seats; the others keep their data");
      return;
    }
    if (auto* bot = bots[i].get()) bot->UpdateData(data->botsBetsDetails[i]);
  }
}

// ---------------------------------------------------------------- online seat

void OnlinePlayerBets::Start() {
  chipData = betSpots.chipDetails;
  if (auto* label = winCanvas.get()) intialPos = label->world_position();
  if (auto* f = finalTransform.get()) finalPos = f->world_position();
}

void OnlinePlayerBets::ChipCreator(int index) {
  if (!entry(chipData, index, "the online seat")) return;
  // The online seat's chips all start from spawn point 0, and no balance is debited because the
  // seat keeps none.
  StartCoroutine(ReplayChip(chipData, static_cast<std::size_t>(index), delay_between(min, max), 0, nullptr));
}

void OnlinePlayerBets::OnWin(const std::string& payload) {
  if (first_round()) return;
  const auto data = Utility::Utility::GetObjectOfType<RoundData>(payload);
  if (!data) return;
  // This check comes before the old label is stopped, so a message without an amount leaves a
  // running label undisturbed.
  if (!data->RandomWinAmount) {
    engine::log_error("OnWinNo: no win for the online seat; its label stays as it was");
    return;
  }
  if (label_) StopCoroutine(label_);
  engine::log_info("here we are");
  // The seat keeps showing its last win.
  label_ = StartCoroutine(PlayWinLabel(winCanvas, intialPos, finalPos, speed, *data->RandomWinAmount, true));
}

}  // namespace Dragon::Gameplay
