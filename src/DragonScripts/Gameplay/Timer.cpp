/*
 * Runs the table's phases as coroutines and tells the other components through signals when
 * betting opens and closes. Each round event replaces the running countdown through Run, so a late
 * server event cuts the local one short. A join sets is_a_FirstRound; until OnTimerStart clears
 * it, OnTimeUp is ignored and OnWait plays only its animation.
 */
#include "DragonScripts/Gameplay/Timer.h"

#include <chrono>

#include "DragonScripts/UI/UiHandler.h"
#include "Lobby/VudorEvadora/Utility/UtilitySound.h"
#include "engine/log.h"

namespace Dragon::Gameplay {

using namespace std::chrono_literals;

void Timer::Awake() { Instance = this; }

void Timer::Start() {
  gamestate = gameState::cannotBet;
  // Locked from the start, before any round event came.
  onTimeUp.emit();
}

void Timer::OnDestroy() {
  onTimeUp.clear();
  onCountDownStart.clear();
  startCountDown.clear();
}

void Timer::Run(engine::Routine countdown) {
  // One phase countdown at a time.
  if (running_) StopCoroutine(running_);
  running_ = StartCoroutine(std::move(countdown));
}

void Timer::Show(const char* label, int seconds) {
  if (auto* t = messageTxt.get()) t->set_text(label);
  if (auto* t = countdownTxt.get()) t->set_text(std::to_string(seconds));
}

// Countdowns wait on real time: the server's next event restarts them anyway.
engine::Routine Timer::BettingCountdown() {
  // Emitted before gamestate changes, so a listener that reads gamestate here still sees the
  // earlier phase.
  onCountDownStart.emit();
  gamestate = gameState::canBet;
  // Zero is shown for a second too: a bettingTime of 15 gives 16 steps, and onTimeUp follows after
  // about 16 seconds unless another event stops the countdown first.
  for (int n = bettingTime; n >= 0; --n) {
    if (n == 1) startCountDown.emit();
    Show("Start Time", n);
    co_await engine::wait_realtime(1s);
  }
  onTimeUp.emit();
}

engine::Routine Timer::TimeUpCountdown() {
  gamestate = gameState::cannotBet;
  onTimeUp.emit();
  for (int n = timeUpTimer; n >= 0; --n) {
    Show("Time Up", n);
    co_await engine::wait_realtime(1s);
  }
}

engine::Routine Timer::WaitCountdown() {
  gamestate = gameState::wait;
  for (int n = waitTimer; n >= 0; --n) {
    Show("Wait Time", n);
    co_await engine::wait_realtime(1s);
  }
}

void Timer::StartCoundown() { Run(BettingCountdown()); }

void Timer::OnTimerStart(const std::string&) {
  if (is_a_FirstRound)
    if (auto* ui = UI::UiHandler::Instance.get()) ui->HideMessage();
  // Must be cleared before the countdown starts: the screen's onCountDownStart listener reads it
  // to decide on the opening banner.
  is_a_FirstRound = false;
  Run(BettingCountdown());
}

void Timer::OnTimeUp(const std::string&) {
  if (is_a_FirstRound) return;
  Run(TimeUpCountdown());
}

void Timer::OnWait(const std::string&) {
  // Stopped here and not just in Run, because in a first round no new countdown takes over. Zero
  // marks that none is running.
  if (running_) StopCoroutine(running_);
  running_ = 0;
  StartCoroutine(VsAnimation());
  if (!is_a_FirstRound) Run(WaitCountdown());
}

void Timer::OnCurrentTime(const std::string& payload) {
  is_a_FirstRound = true;
  // Betting is locked before the payload is parsed, so an unreadable join leaves the table locked
  // as well.
  onTimeUp.emit();
  auto* ui = UI::UiHandler::Instance.get();
  if (ui) ui->ShowMessage("please wait for next round...");
  std::string error;
  const auto data = engine::parse_record<InitialData>(payload, &error);
  if (!data) {
    engine::log_error("OnCurrentTimer: " + error);
    return;
  }
  if (!ui) return;
  if (!data->balance) {
    // A new link's table must come back to the account's figure all the same.
    engine::log_error("OnCurrentTimer: no balance to take from the join; asking the server");
    ui->AskBalance();
    return;
  }
  ui->UpDateBalance(*data->balance);
}

// Hides the message pop-up first, even if there is no panel to animate. The routine is not kept in
// running_, so a new countdown does not stop it; it ends early when the panel goes.
engine::Routine Timer::VsAnimation() {
  auto* ui = UI::UiHandler::Instance.get();
  if (!ui) co_return;
  const engine::Weak<UI::UiHandler> keep(ui);
  ui->HideMessage();
  auto* image = ui->DragonAnimpanel.get();
  if (!image) co_return;
  const engine::Weak<engine::Image> panel(image);
  image->gameObject()->SetActive(true);
  if (auto* sound = MarloPlugin::UtilitySound::Instance.get()) sound->VSsoundbtn();
  const auto frames = ui->DragonAnimFrames;
  for (const auto& frame : frames) {
    if (!panel) co_return;
    panel->set_sprite(frame);
    co_await engine::wait(0.045s);
  }
  if (auto* p = panel.get()) p->gameObject()->SetActive(false);
}

}  // namespace Dragon::Gameplay
