/*
 * Plays the other players at the table. The manager turns a bots payload into one throw index per
 * seat; a seat looks that index up in its recorded throws, waits a random delay, lowers its shown
 * balance and asks the chip controller for the chip, while a short shake runs alongside. Seats
 * also show name, avatar and a win text that flies to the avatar. The online players' seat works
 * the same way but keeps no balance. Motion runs in coroutines that advance once per frame.
 */
#include "AndarBahar/Gameplay/AndarBahar_BotsManager.h"

#include <chrono>
#include <cmath>

#include "AndarBahar/Gameplay/AndarBahar_ChipController.h"
#include "AndarBahar/Gameplay/AndarBahar_Timer.h"
#include "AndarBahar/UI/AndarBahar_UiHandler.h"
#include "AndarBahar/Utility/Fuction.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"

namespace AndarBahar::Gameplay {
namespace {

float random_between(float lo, float hi) { return static_cast<float>(engine::random_real(lo, hi)); }

// One step of at most max_step toward `to` in x and y; z goes to 0.
engine::Vec3 step_toward(engine::Vec3 at, engine::Vec3 to, float max_step) {
  const float dx = to.x - at.x, dy = to.y - at.y;
  const float d = std::sqrt(dx * dx + dy * dy);
  // Lands exactly on the target when it is within reach, so callers' distance loops end instead of
  // overshooting; a zero distance also returns here before the division. From (0,0) to (3,4) with
  // a step of 2, d is 5 and the result is (1.2, 1.6).
  if (d <= max_step || d == 0) return {to.x, to.y, 0};
  return {at.x + dx / d * max_step, at.y + dy / d * max_step, 0};
}

// Ignores z, matching step_toward, which flattens z to 0; counting depth could keep a loop from
// ever arriving.
float planar_distance(engine::Vec3 a, engine::Vec3 b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Bots manager

void AndarBahar_BotsManager::Start() {
  if (auto* t = timer.get()) {
    // The listener ids are kept because OnDestroy needs them to disconnect; the lambdas capture
    // this and mustn't outlive the manager.
    upId_ = t->onTimeUp.AddListener([this] { isTimeUp = true; });
    startId_ = t->onTimerStart.AddListener([this] { isTimeUp = false; });
  }
}

void AndarBahar_BotsManager::OnDestroy() {
  if (auto* t = timer.get()) {
    t->onTimeUp.disconnect(upId_);
    t->onTimerStart.disconnect(startId_);
  }
}

void AndarBahar_BotsManager::AddBotsBets(const std::string& payload) {
  // Bets are ignored during the first round. With no clock linked they go through.
  if (auto* t = timer.get(); t && t->is_a_FirstRound) return;
  auto round = Utility::Fuction::GetObjectOfType<CurrentRoundChipsData>(payload);
  if (!round) return;
  // Entries and seats are paired by position and the shorter list sets the limit: six entries for
  // four seats leave the last two unused.
  for (std::size_t i = 0; i < round->botsBets.size() && i < bots.size(); ++i)
    if (auto* seat = bots[i].get()) seat->AddBet(round->botsBets[i].dataIndex);
}

void AndarBahar_BotsManager::UpdateBotData(const std::string& payload) {
  if (auto d = Utility::Fuction::GetObjectOfType<OnDrawResulData>(payload))
    engine::log_info("bots " + std::to_string(d->botsBetsDetails.size()));
}

void AndarBahar_BotsManager::OnDrawResult(const std::string& payload) {
  (void)Utility::Fuction::GetObjectOfType<Utility::DrawResultData>(payload);
}

// ---------------------------------------------------------------------------------------
// A seat

void AndarBahar_Bots::Start() {
  if (auto* unit = mainUnite.get()) {
    chipController_ = unit->GetComponent<AndarBahar_ChipController>();
    timer_ = unit->GetComponent<AndarBahar_Timer>();
  }
  // Hidden until a win, and its place is recorded as the point it returns to after flying. The
  // shake's first leg is measured from the same intialPos.
  if (auto* w = winTxt.get()) {
    w->SetActive(false);
    intialPos = w->world_position();
  }
  if (auto* a = avatar.get()) finalPos = a->gameObject()->world_position();
}

void AndarBahar_Bots::AddBet(int dataNo) {
  // A row outside the recorded list skips this seat's throw (and its shake).
  if (!betSpots || dataNo < 0 || static_cast<std::size_t>(dataNo) >= betSpots->bots.size()) {
    engine::log_info("index " + std::to_string(dataNo) + " is not a recorded throw; seat " + std::to_string(botNo) +
                     " skips it");
    return;
  }
  // The random delay spreads the seats' chips over time; the shake starts right away and doesn't
  // wait for the chip.
  StartCoroutine(CreateChip(random_between(min, max), dataNo));
  StartCoroutine(ShakeAnimation());
}

engine::Routine AndarBahar_Bots::CreateChip(float delay, int index) {
  co_await engine::wait(engine::Seconds(delay));
  // Checked again because the list may have changed during the wait.
  if (!betSpots || index < 0 || static_cast<std::size_t>(index) >= betSpots->bots.size()) {
    engine::log_error("index " + std::to_string(index) + " is outside the recorded throws");
    co_return;
  }
  const Utility::Bot row = betSpots->bots[static_cast<std::size_t>(index)];
  // The balance is lowered locally by the chip's value, even if no chip controller is there to
  // show the chip.
  _balance -= Shared::ChipValue(row.chip);
  UpdateBalance();
  if (auto* c = chipController_.get()) c->CreateChip(row.position, row.chip, row.spot, botNo);
}

void AndarBahar_Bots::UpdateBalance() {
  if (auto* b = balance.get()) b->set_text(std::to_string(_balance));
}

engine::Routine AndarBahar_Bots::ShakeAnimation() {
  engine::Weak<engine::GameObject> seat(gameObject());
  // Out to the right of where the seat started, then back by the same reach.
  for (int leg = 0; leg < 2 && seat.get(); ++leg) {
    // The second leg starts from where the first one ended. With a start x of 100 and an offset of
    // 10 the seat goes to 110 and back to 100.
    const engine::Vec3 at = seat->world_position();
    const engine::Vec3 target = leg == 0 ? engine::Vec3{intialPos.x + shakeOffset, at.y, 0}
                                         : engine::Vec3{at.x - shakeOffset, at.y, 0};
    // The weak handle is checked each frame, so the loop ends if the seat is destroyed during a
    // yield. Scaling the step by the frame time keeps the speed independent of the frame rate.
    while (seat.get() && planar_distance(seat->world_position(), target) > 0.01f) {
      seat->set_world_position(
          step_toward(seat->world_position(), target, shakeSpeed * static_cast<float>(engine::Time::deltaTime)));
      co_await engine::next_frame();
    }
  }
}

void AndarBahar_Bots::UpdateData(const Utility::BotsBets& data) {
  if (auto* t = id.get()) t->set_text(data.name);
  // Drops the sign and the fraction: -150.7 is shown as 150.
  _balance = static_cast<int>(std::fabs(data.balance));
  // An avatar number outside the list keeps the picture already shown.
  if (auto* a = avatar.get(); a && data.avatarNumber >= 0 && static_cast<std::size_t>(data.avatarNumber) < avatars.size())
    a->set_sprite(avatars[static_cast<std::size_t>(data.avatarNumber)]);
  UpdateBalance();
  // Name, avatar and balance are updated in any case; a zero result or the first round just shows
  // no win text.
  if (data.win == 0) return;
  if (auto* t = timer_.get(); t && t->is_a_FirstRound) return;
  auto* w = winTxt.get();
  if (!w) return;
  w->SetActive(true);
  if (auto* text = w->GetComponent<engine::Text>()) {
    // The sign is written by hand, so the amount goes through abs to avoid a second minus.
    text->set_text((data.win > 0 ? "+" : "-") + std::to_string(std::abs(data.win)));
    text->set_color(data.win > 0 ? engine::Color::green() : engine::Color::red());
  }
  StartCoroutine(MoveWinText());
}

// Moves the text toward the avatar, then hides it and puts it back at its start so the next win
// flies the same path. The handle is fetched anew each frame, and a destroyed text ends the
// routine.
engine::Routine AndarBahar_Bots::MoveWinText() {
  engine::Weak<engine::GameObject> text = winTxt;
  while (auto* w = text.get()) {
    if (planar_distance(w->world_position(), finalPos) <= 0.01f) {
      w->SetActive(false);
      w->set_world_position(intialPos);
      co_return;
    }
    w->set_world_position(step_toward(w->world_position(), finalPos, speed * static_cast<float>(engine::Time::deltaTime)));
    co_await engine::next_frame();
  }
}

// ---------------------------------------------------------------------------------------
// Online players' seat

void AndarBahar_OnlinePlayerBot::Start() {
  if (auto* unit = mainUnite.get()) chipController_ = unit->GetComponent<AndarBahar_ChipController>();
  const std::size_t count = betSpots ? betSpots->bots.size() : 0;
  engine::log_info("data limit " + std::to_string(count));
  engine::log_info("chipdata count: " + std::to_string(count));
}

void AndarBahar_OnlinePlayerBot::AddBet(int dataNo) {
  // With no recorded throws the count is 0, so the range check below turns down any index.
  const std::size_t count = betSpots ? betSpots->bots.size() : 0;
  engine::log_info("datano: " + std::to_string(dataNo));
  engine::log_info("chipdata count: " + std::to_string(count));
  if (dataNo < 0 || static_cast<std::size_t>(dataNo) >= count) return;
  StartCoroutine(CreateChip(random_between(min, max), dataNo));
}

engine::Routine AndarBahar_OnlinePlayerBot::CreateChip(float delay, int index) {
  co_await engine::wait(engine::Seconds(delay));
  if (!betSpots || index < 0 || static_cast<std::size_t>(index) >= betSpots->bots.size()) co_return;
  const Utility::Bot row = betSpots->bots[static_cast<std::size_t>(index)];
  auto* ui = ABUI.get();
  // Uses the chip currently selected in the UI, read after the delay, so a change made during the
  // wait counts. The recorded chip is used when no UI is linked; place and spot come from the
  // recording either way.
  const Shared::Chip chip = ui ? ui->currentChip : row.chip;
  engine::log_info("O : " + std::to_string(index));
  if (auto* c = chipController_.get()) c->CreateChip(row.position, chip, row.spot, botNo);
}

}  // namespace AndarBahar::Gameplay
