// The table's round clock: turns the server's round events into the three local countdowns
// and the notices that lock and unlock betting everywhere on the table, and handles the
// join. One per table; scene component of "DragonScene"; main thread only.
#pragma once
#include <string>

#include "DragonScripts/Gameplay/Records.h"
#include "engine/component.h"
#include "engine/signal.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace Dragon::Gameplay {

class Timer : public engine::Component {
 public:
  static inline engine::Weak<Timer> Instance;

  int bettingTime = 15;
  int timeUpTimer = 10;
  int waitTimer = 3;
  engine::Signal<> onTimeUp;          // betting closes
  engine::Signal<> onCountDownStart;  // betting opens
  engine::Signal<> startCountDown;    // one second of betting is left
  static inline gameState gamestate = gameState::cannotBet;
  engine::Weak<engine::Text> countdownTxt;
  engine::Weak<engine::Text> messageTxt;
  // Until the first "OnTimerStart" after a join the table only watches.
  bool is_a_FirstRound = true;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnTimerStart(const std::string& payload);
  void OnTimeUp(const std::string& payload);
  void OnWait(const std::string& payload);
  void OnCurrentTime(const std::string& payload);
  void StartCoundown();

  // The VS animation that every "OnWait" plays (also in the first round).
  engine::Routine VsAnimation();

  // Keeps owner's flag in step with betting: false when it opens, true when it closes.
  // The owner may go first; its listeners then do nothing.
  template <class T>
  static void FollowBetting(T* owner, bool T::*flag) {
    auto* timer = Instance.get();
    if (!timer) return;
    const engine::Weak<T> self(owner);
    timer->onCountDownStart.AddListener([self, flag] {
      if (auto* me = self.get()) me->*flag = false;
    });
    timer->onTimeUp.AddListener([self, flag] {
      if (auto* me = self.get()) me->*flag = true;
    });
  }

 private:
  void Run(engine::Routine countdown);
  engine::Routine BettingCountdown();
  engine::Routine TimeUpCountdown();
  engine::Routine WaitCountdown();
  void Show(const char* label, int seconds);
  engine::RoutineId running_ = 0;
};

}  // namespace Dragon::Gameplay
