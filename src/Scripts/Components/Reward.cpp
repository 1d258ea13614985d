/*
 * Runs the reward from cooldown to payout. RewardController polls the handler every frame, and the
 * handler compares a stored tick count with the clock and publishes the label and the ready flag,
 * which the table scene shows and which gate the click. In the wheel scene a command is run after
 * a short wait, and OnFortune starts the spin. The flags isPlay and isPayment link the spin to the
 * pointer: payment is armed when the spin starts and can be taken only once isPlay is false again.
 */
#include "Scripts/Components/Reward.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "Common/TableRoulette/GameManager.h"
#include "Scripts/Assets.h"
#include "Scripts/Commands/Commands.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/world.h"

namespace Components {
namespace {

std::string two(std::int64_t v) {
  // Large enough for any 64-bit value: at most 20 characters with the sign, plus the terminator.
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
  return buf;
}

// Nearest integer, halves to even.
std::int64_t round_even(double v) { return static_cast<std::int64_t>(std::nearbyint(v)); }

}  // namespace

std::uint64_t RewardHandler::LastChestOpen() {
  const std::string text = engine::Preferences::instance().get_string("LastRewardOpen");
  std::uint64_t v = 0;
  // The whole text must be a number; digits followed by anything else count as unreadable.
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size()) {
    // Unreadable: counts as opened now, so the cooldown starts again rather than paying out.
    return ViewModel::now_ticks();
  }
  return v;
}

std::int64_t RewardHandler::elapsed_seconds() {
  const std::uint64_t last = LastChestOpen();
  const std::uint64_t now = ViewModel::now_ticks();
  // A clock set back before the stored moment is not a reason to pay out.
  if (now < last) return 0;
  // One second is 10,000,000 ticks, and the division rounds down: 25,000,000 ticks give 2. The
  // earlier comparison matters because the unsigned subtraction would otherwise wrap to a huge
  // value.
  return static_cast<std::int64_t>((now - last) / 10000000ULL);
}

// More than a query: it also sets the ready flag and, when ready, replaces the countdown with the
// reward label.
bool RewardHandler::IsRewardReady(ViewModel::RewardFortune& fortune, float secondsToWait) {
  const double remaining = secondsToWait - static_cast<double>(elapsed_seconds());
  // Strictly below zero: with a wait of 120 seconds, 120 elapsed is not yet ready and 121 is.
  if (remaining < 0) {
    fortune.rewardTimer.set(std::string(fortune.rewardLabel));
    fortune.isRewardPossible = true;
    return true;
  }
  fortune.isRewardPossible = false;
  return false;
}

// Drops fractions of the wait and stops at zero. A wait of 120 with 50 elapsed leaves 70 and gives
// "0h:01m:10s".
std::string RewardHandler::CalculateTimer(float secondsToWait) {
  std::int64_t remaining = static_cast<std::int64_t>(secondsToWait) - elapsed_seconds();
  if (remaining < 0) remaining = 0;
  const std::int64_t hours = remaining / 3600;
  remaining -= hours * 3600;
  const std::int64_t minutes = remaining / 60;
  const std::int64_t seconds = remaining % 60;
  return std::to_string(hours) + "h:" + two(minutes) + "m:" + two(seconds) + "s";
}

// The handler must sit on the same object; without one, Update does nothing.
void RewardController::Awake() {
  _rewardTimer = gameObject()->GetComponent<RewardHandler>();
  if (!rewardFortuneData) rewardFortuneData = &Scripts::assets().reward;
}

void RewardController::Start() { StartCoroutine(Begin()); }

engine::Routine RewardController::Begin() {
  co_await engine::wait_realtime(engine::Seconds(2));
  // The field's present value is the fallback, so 120 stays in force when no setting is stored.
  secondsToWait = engine::Preferences::instance().get_float("SecondsToWaitReward", secondsToWait);
  rewardFortuneData->isPlay = false;
  if (_rewardTimer) _rewardTimer->IsRewardReady(*rewardFortuneData, secondsToWait);
  ready_ = true;
}

void RewardController::Update() {
  if (!_rewardTimer) return;
  // When ready, the handler has already written the reward label; returning here keeps the
  // countdown from overwriting it.
  if (_rewardTimer->IsRewardReady(*rewardFortuneData, secondsToWait)) return;
  if (!rewardFortuneData->isRewardPossible.value() && !_rewardTimer->IsRewardReady(*rewardFortuneData, secondsToWait))
    rewardFortuneData->rewardTimer.set(_rewardTimer->CalculateTimer(secondsToWait));
}

void GameRewardDisplay::Start() {
  if (!rewardFortune) rewardFortune = &Scripts::assets().reward;
  subs_ += rewardFortune->rewardTimer.subscribe([this](const std::string& t) {
    if (auto* l = timerLabel.get()) l->set_text(t);
  });
  subs_ += rewardFortune->isRewardPossible.subscribe([this](bool on) {
    if (auto* b = rewardButton.get()) b->set_interactable(on);
  });
}

void GameRewardInput::OnClick(const std::string& scene) {
  // Checked again at the click, so the command depends on the current flag and not only on the
  // button's state.
  if (!Scripts::assets().reward.isRewardPossible.value()) return;
  Commands::GameCmdFactory::RewardTurn(scene)->Execute();
}

void GameRewardCloseInput::OnClick() {
  // The table opens once: a second tap, or the payment's own return, is refused by the round.
  if (auto* gm = Managers::GameManager::Instance.get()) {
    gm->ReturnToTable(engine::Seconds(0));
    return;
  }
  engine::world().load_scene("Game");  // a fresh start opens it
}

// Also started from Start, so the command runs 3 seconds after the component starts, without a
// tap.
engine::Routine FortunePlayInput::OnClick() {
  if (!rewardFortune) rewardFortune = &Scripts::assets().reward;
  co_await engine::wait(engine::Seconds(3));
  Commands::GameCmdFactory::FortuneRewardTurn(*rewardFortune)->Execute();
}

void FortuneRewardDisplay::Start() {
  if (!rewardFortune) rewardFortune = &Scripts::assets().reward;
  // Both flags are cleared so that nothing is paid before a spin has begun.
  rewardFortune->isPlay = rewardFortune->isPayment = false;
  // Guards the division below; a count of zero or less is treated as one section.
  const int sections = rewardFortune->sectionCount > 0 ? rewardFortune->sectionCount : 1;
  // Integer division: 8 sections give 45 degrees, 7 give 51.
  _totalAngle = static_cast<float>(360 / sections);
  sub_ = rewardFortune->OnFortune.subscribe([this](bool on) { OnFortune(on); });
}

void FortuneRewardDisplay::OnFortune(bool on) {
  // One spin at a time.
  if (on && !rewardFortune->isPlay) StartCoroutine(Spin());
}

float FortuneRewardDisplay::snap_extra(float angle, int sectionCount) {
  if (sectionCount <= 0) return 0;
  const float section = static_cast<float>(360 / sectionCount);
  // Adding a turn between the two fmod calls brings negative angles into range: -90 becomes 270.
  // Rounding then lets a small float error still count as a section border.
  const std::int64_t a = round_even(std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f));
  const std::int64_t s = static_cast<std::int64_t>(section);
  // With 8 sections, 67.5 rounds to 68, which is no multiple of 45, so 22.5 is added and the wheel
  // rests at 90. At 90 nothing is added.
  return s > 0 && a % s != 0 ? section / 2 : 0;
}

// Turns the wheel by half a section per step for a random number of steps, with growing waits
// between them.
engine::Routine FortuneRewardDisplay::Spin() {
  rewardFortune->isPlay = rewardFortune->isPayment = true;
  const int R = _randValue = engine::random_range(100, 200);
  _timeInterval = static_cast<float>(engine::Time::deltaTime * 0.0002);
  engine::GameObject* wheel = gameObject();
  for (int i = 0; i < R; ++i) {
    wheel->rect().euler.z = std::fmod(wheel->rect().euler.z + _totalAngle / 2, 360.0f);
    engine::touch_ui();
    const double dt = engine::Time::deltaTime;
    double wait = _timeInterval;
    // The last test that holds wins, so the wheel slows in stages. For 100 steps the wait is half
    // a frame from step 21, a full frame from 51, one and a half from 71 and two from 81.
    if (i > round_even(R * 0.2)) wait = dt * 0.5;
    if (i > round_even(R * 0.5)) wait = dt;
    if (i > round_even(R * 0.7)) wait = dt * 1.5;
    if (i > round_even(R * 0.8)) wait = dt * 2;
    _timeInterval = static_cast<float>(wait);
    co_await engine::wait(engine::Seconds(wait));
  }
  // Snapped while isPlay is still true, as clearing it lets the pointer pay.
  wheel->rect().euler.z += snap_extra(wheel->rect().euler.z, rewardFortune->sectionCount);
  rewardFortune->isPlay = false;
}

// Comes repeatedly while a section touches the pointer, so the flags filter out everything before
// the stop and after the first payment.
void FortuneInput::OnTriggerStay(engine::GameObject* other) {
  if (!rewardFortune) rewardFortune = &Scripts::assets().reward;
  if (isExecute || rewardFortune->isPlay || !rewardFortune->isPayment || !other || !other->CompareTag("AnchorSelectUI"))
    return;
  const std::string& name = other->name();
  // The index follows the first separator: "part_3" gives 3. A second separator before the digits
  // makes the name unreadable.
  const auto sep = name.find(separatorAnchor);
  int index = -1;
  if (sep == std::string::npos ||
      std::from_chars(name.data() + sep + 1, name.data() + name.size(), index).ec != std::errc()) {
    engine::log_error("table roulette: a wheel section named '" + name + "' carries no index; nothing is paid");
    return;
  }
  // Set before paying, so later contacts cannot pay again.
  isExecute = true;
  FortuneWin(index);
}

// Needs rewardFortune to be set already, which OnTriggerStay does; only characterTable is filled
// in here.
void FortuneInput::FortuneWin(int pos) {
  if (!characterTable) characterTable = &Scripts::assets().table;
  Commands::GameCmdFactory::FortuneTurn(*characterTable, *rewardFortune, pos)->Execute();
}

void RewardToActionMotionDisplay::Update() {
  auto& p = gameObject()->rect().position;
  // x and z drift by the offset each frame, while y is computed afresh as a sine around _offset.y.
  // With the defaults it swings 10 units either way.
  p = {p.x + _offset.x, _amplitud * static_cast<float>(std::sin(engine::Time::time * _frequency)) + _offset.y,
       p.z + _offset.z};
}

}  // namespace Components
