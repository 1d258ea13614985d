// The table roulette's round displays: wheel and ball, the new-number pop-up, the last
// numbers, money labels, the win or loss banner, panels, camera and the layout slide. They
// observe the shared assets and decide nothing. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "Scripts/ViewModel/ViewModel.h"
#include "engine/animation.h"
#include "engine/component.h"
#include "engine/physics.h"
#include "engine/reactive.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace Components {

// Sizes for the row of past numbers, read by LastTableNumberDisplay when it shifts the row.
struct NumberDisplayConfig {
  // First slot with the smaller scale: slots 0 to 4 are big, 5 and up are small.
  static constexpr int _biggerPosition = 5;
  static constexpr int _smallerPosition = 7;
  // LastNumberDisplay passes the same 0.75 as a literal for a new number; change both together, or
  // a number will alter its size on its first shift.
  static constexpr engine::Vec3 _biggerScale{0.75f, 0.75f, 0.75f};
  static constexpr engine::Vec3 _smallerScale{0.5f, 0.5f, 0.5f};
};

// Attached to each number in the row so that its slot travels with the object; children without it
// are left alone when the row shifts.
class LastNumber : public engine::Component {
 public:
  // Index into anchorNumbers, raised by one for each later number.
  int currentPosition = 0;
};

// Works in the fixed step, so the rotation per step depends on currentSpeed and not on the frame
// rate.
class RoulleteRotateDisplay : public engine::FixedStepBehaviour {
 public:
  ViewModel::GameRoullete* gameRoullete = nullptr;
  // Either may be unset; the other still turns.
  engine::Weak<engine::GameObject> ballRotator, wheelRotator;
  void Start() override;
  void OnDestroy() override { sub_.dispose(); }
  void FixedUpdate() override;
  void OnRotateRoullete(bool);

 private:
  engine::Subscription sub_;
};

class RoulleteBallDisplay : public engine::Component {
 public:
  ViewModel::CharacterTable* characterTable = nullptr;
  ViewModel::GameRoullete* gameRoullete = nullptr;
  std::vector<engine::Weak<engine::GameObject>> _anchorNumbers;  // "handler_" + pocket
  // sphereDefault is the ball shown while a round runs, _sphere the one created for the result
  // under sphereContainer. _sphere is replaced at each number.
  engine::Weak<engine::GameObject> sphereContainer, sphereDefault, _sphere;
  // World position of the last pocket used; the ball itself is placed by the anchor's local
  // position.
  engine::Vec3 _ballPosition;
  std::vector<engine::Weak<engine::GameObject>> FinalPositions;  // named by pocket
  void Start() override;
  void OnDestroy() override { subs_.dispose_all(); }
  void OnRound(bool isRound);
  void SetBallInRoullete(int n);

 private:
  void drop_placed_ball();
  engine::SubscriptionSet subs_;
};

// Pops up a drawn number for a short time, as a copy of its picture placed under anchorPos.
class NewNumberRoulleteDisplay : public engine::Component {
 public:
  ViewModel::GameRoullete* gameRoullete = nullptr;
  engine::Weak<engine::GameObject> numberContainer, goContainer, anchorPos;
  int _secondToDisplay = 3;
  // Seconds between the draw and the pop-up; _secondToDisplay starts counting only after it.
  int _delay = 3;
  void Start() override;
  void OnDestroy() override { sub_.dispose(); }
  void FxNewNumber(int n);

 private:
  engine::Routine Show(int n);
  engine::Subscription sub_;
};

class LastTableNumberDisplay : public engine::Component {
 public:
  ViewModel::CharacterTable* characterTable = nullptr;
  ViewModel::GameRoullete* gameRoullete = nullptr;
  std::vector<engine::Weak<engine::GameObject>> anchorNumbers;  // 12 slots, 0 the newest
  // numberContainer holds the source pictures, indexed by number; instanceContainer receives the
  // copies, and reset_row destroys all its children, so nothing else should be kept there.
  engine::Weak<engine::GameObject> numberContainer, instanceContainer;
  // Numbers placed since the last reset, from 0 to 12. It must be reset together with the
  // children, as it decides when the row is full.
  int _onScreen = 0;
  void Start() override;
  void OnDestroy() override { sub_.dispose(); }
  void LastNumberDisplay(int n);

 private:
  void reset_row();
  engine::Subscription sub_;
};

// Mirrors the player's money and current bet as plain numbers; each label follows its own value.
class GameMoneyDisplay : public engine::Component {
 public:
  ViewModel::CharacterTable* characterTable = nullptr;
  engine::Weak<engine::Text> moneyLabel, betLabel;
  void Start() override;
  void OnDestroy() override { subs_.dispose_all(); }
  void OnChangeBet(int v);
  void OnChangeMoney(int v);

 private:
  engine::SubscriptionSet subs_;
};

// Shows the result of a round and then clears the payment, so it both reads and writes
// currentPayment.
class WinLostDisplay : public engine::Component {
 public:
  ViewModel::CharacterTable* characterTable = nullptr;
  engine::Weak<engine::GameObject> winLostContainer;
  // Seconds the banner stays open, and so also how long currentPayment stays non-zero after a
  // result.
  int secInScreen = 3;
  engine::Weak<engine::Text> tittleLabel, valueLabel;
  engine::Weak<engine::Animator> shadowAnim;
  int _delayInitialization = 3;
  void Start() override;
  void OnDestroy() override { sub_.dispose(); }
  void OnRoundFinished(int p);
  void WinLost(int number);

 private:
  engine::Routine Banner(int p, bool win);
  engine::Subscription sub_;
};

// Hides and shows the four panels as a group. Two conditions must both hold for them to be
// visible: no payment waiting and no round in play.
class InterfaceDisplay : public engine::Component {
 public:
  ViewModel::CharacterTable* characterTable = nullptr;
  engine::Weak<engine::GameObject> optionsAnchor, bottomAnchor, leftAnchor, rewardAnchor;
  engine::Weak<engine::Animator> shadowGame;
  // Static, so it is shared by all instances and keeps its value when a scene is loaded.
  static inline bool ingame = false;
  void Start() override;
  void OnDestroy() override { subs_.dispose_all(); }
  void DisplayInterface(bool round);
  void OnPaymentDisplay(int v);
  void ExitLobby();

 private:
  void show_panels(bool on);
  // Works out visibility from the current state instead of the event's value, so the order in
  // which payment and phase change does not matter.
  void refresh();
  engine::SubscriptionSet subs_;
};

// Passes the round flag on to the camera animator's "Play" parameter.
class CameraPlayDisplay : public engine::Component {
 public:
  ViewModel::CharacterTable* characterTable = nullptr;
  engine::Weak<engine::Animator> mainCameraAnimator;
  void Start() override;
  void OnDestroy() override { sub_.dispose(); }
  void AnimateMainCamera(bool b);

 private:
  engine::Subscription sub_;
};

}  // namespace Components

namespace Commands {

// Slides the chip bar and the table between two layouts.
class AnimationScript : public engine::Component {
 public:
  // Points to the object that woke last; being weak, it does not keep that object alive.
  static inline engine::Weak<AnimationScript> instance;
  engine::Weak<engine::GameObject> RouletteObj, ChipBars, Table;
  engine::Weak<engine::GameObject> CancelSpecificBet_OldImage, CancelSpecificBet_NewImage, CancelBets_OldImage,
      CancelBets_NewImage;
  // New positions apply while _hideRoulette is true, old ones while it is false. They are world
  // positions, and only x and y count.
  engine::Vec3 ChipNewPos, ChipOldPos, TableNewPos, TablepOldPos;
  float speed = 900;
  bool _hideRoulette = false;
  // Stays true after the first toggle, so Update keeps holding the objects at their targets.
  bool _startShift_Pos = false;
  void Awake() override { instance = this; }
  // Resets to the old layout without moving anything; positions are touched only after a toggle.
  void Start() override { _hideRoulette = _startShift_Pos = false; }
  void Update() override;
  void NewAnim_Pos();
};

}  // namespace Commands
