// The cards of an Andar Bahar round: the shuffle picture from the 5-s mark until the
// result, the dealer's frames before each dealt card, the flip cards and the table's
// pulsing decoration. Scene components; main thread, timed routines.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/signal.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace AndarBahar::Gameplay {

class AndarBahar_RoundWinnerHandlercs;
class AndarBahar_BotsManager;

class CardFlip : public engine::Component {
 public:
  engine::Weak<engine::Image> rend;
  engine::Weak<engine::GameObject> faceSprite, backSprite;
  engine::Signal<> OnFlipComplete;
  bool facedUp = false;
  engine::Seconds wait{0.02};

  void Start() override;
  void StartFlip();
  void HideCard();
  void ShowCard();
  void ResetRotation();
  engine::Routine RotateCard(engine::GameObject* card);
  bool idle() const { return idle_; }

 private:
  bool idle_ = true;
};

class AndarBahar_CardHandler : public engine::Component {
 public:
  static inline engine::Weak<AndarBahar_CardHandler> Instance;

  engine::Weak<engine::Image> CardImg, CharacterImg;
  std::vector<std::string> CardFrames, CharacterFrames;
  volatile bool _runbool = false;
  engine::Weak<CardFlip> winnerCardObject;
  std::vector<engine::Weak<CardFlip>> cardFlips;
  engine::Weak<engine::GameObject> andar, bahar, takebtn;
  engine::Signal<> Card_Spin_Complete;

  void Awake() override;
  void Start() override;

  engine::Routine Start_CardAnimation();
  void Stop_CardAnimation();
  engine::Routine Start_CharacterAnimation();
  void Stop_CharacterAnimation();
  void StopAnimation();
  void ResetCards();
  void ShowWinnerCard(const std::string& wc);
  void playanimation();
  bool shuffling() const { return shuffling_; }

 private:
  engine::Weak<AndarBahar_RoundWinnerHandlercs> resultHandler_;
  engine::Weak<AndarBahar_BotsManager> botsManager_;
  bool shuffling_ = false;
};

// Pulses the table's score and winner marks.
class uiandar : public engine::Component {
 public:
  engine::Weak<engine::GameObject> score1, score2, winner1, winner2;
  void Start() override;

 private:
  engine::Routine Pulse();
};

}  // namespace AndarBahar::Gameplay
