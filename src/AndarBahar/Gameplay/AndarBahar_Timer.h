// The Andar Bahar round clock: joins the round in progress, counts its own betting time in
// 1-s steps of real time when the server opens a round, confirms the bets at 10 s, starts
// the shuffle and counts idle rounds at 5 s, and throws the player out after a pause that
// outlasted the round. Scene component of the table's main object; main thread.
#pragma once
#include <string>

#include "AndarBahar/Utility/Spots.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/signal.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace AndarBahar::UI {
class AndarBahar_UiHandler;
}

namespace AndarBahar::Gameplay {

class AndarBahar_Timer : public engine::Component {
 public:
  static inline engine::Weak<AndarBahar_Timer> instance;
  static inline Utility::gameState gamestate = Utility::gameState::cannotBet;

  int bettingTime = 50;
  engine::Signal<> onTimeUp, onTimerStart, onTimerEnd, onWait;

  engine::Weak<engine::Text> countdownTxt, roundcount;
  engine::Weak<engine::Button> exitbtn;
  engine::Weak<engine::GameObject> countdowncircle, rounds;
  engine::Weak<engine::AudioSource> funABCountDownAudio;
  engine::Weak<UI::AndarBahar_UiHandler> uiHandler;
  engine::Weak<engine::Image> yellowstripe;
  float stripefill = 1;
  int countrounds = 0;
  int andarround = 0;
  bool is_a_FirstRound = false;

  void Start() override;

  void OnCurrentTime(const std::string& data);
  void OnTimerStart();
  void OnTimeUp(const std::string& data);
  engine::Routine Countdown(int time);
  engine::Routine Countdown_before_round(int time);
  engine::Routine TimpUpCountdown();
  void throwout();
  void StartCoundown();
  void firsttimer(int value);
  // The running betting countdown is above its 10-s mark: the round still takes bets.
  bool BettingOpen() const { return left_ > 10; }

 private:
  void StartWaiting(int left);
  void SetStripe(float fill);
  int left_ = -1;  // the seconds the betting countdown shows; -1 when none runs
};

}  // namespace AndarBahar::Gameplay
