// The three concentric digit wheels: outer hundreds, middle tens, inner units. Set to the last
// result at the join, turned to each new result (inner and outer clockwise, middle the other
// way, at least noOfRounds full turns), then the result handed to the screen. One component
// on the wheel object of "TripleFun2"; main thread only.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/signal.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace TripleChance::GamePlay {

class TripleFunScreen;
class UiAnimation;

class TripleFunWheel : public engine::Component {
 public:
  static inline engine::Weak<TripleFunWheel> instance;

  float outerwheelangle = 0;
  int currentOuterWheelNumber = 0;
  int nextOuterWheelNumber = 0;
  float innerWheelAngle = 0;
  int currentInnerWheelNumber = 0;
  int nextInnerWheelNumber = 0;
  float midWheelAngle = 0;
  int currentmidWheelNumber = 0;
  int nextmidWheelNumber = 0;
  int wheelTime = 8;   // seconds of a turn
  int noOfRounds = 7;  // full turns of every spin
  bool isStarted = false;
  engine::Weak<engine::GameObject> outterWheel, innerWheel, midWheel, thewheel;
  engine::Signal<> OnSpinComplete;  // once each time the outer wheel stops
  engine::Weak<TripleFunScreen> TFS;
  static constexpr int angles[10] = {0, 36, 72, 108, -216, -180, -144, -108, -72, -36};
  int testNum1 = 0, testNum2 = 0, testNum3 = 0;
  int outerIndex = 0, innerIndex = 0, midIndex = 0;
  std::vector<engine::Weak<engine::Text>> Single_Last5, Double_Last5, Triple_Last5;
  std::vector<int> PreviousWin_Single, PreviousWin_Double, PreviousWin_Triple;
  engine::Ease easetype = engine::Ease::InQuad;
  int hundredvalue = 0, tensvalue = 0;
  int doubleWin = 0, tripleWin = 0;
  int arrowcount = 0;
  int count = 0;

  // Screen objects it shows the result on (set by the scene).
  engine::Weak<engine::Text> WinNo_txt, OuterWheel_txt, MediumWheel_txt, InnerWheel_txt;
  engine::Weak<UiAnimation> uiAnimation;

  void Awake() override;

  void setinitialrotation(int single, int doubleno, int triple);
  void Spin(int innerNum, int midNum, int outerNum);
  void SetLastFive();
  void testing() { Spin(4, 8, 7); }
  void OnAnimationComplete();

  // The digit a wheel shows at the pointer, from its rotation.
  static int DigitShown(const engine::GameObject* wheel);

 private:
  engine::Routine OuterTurn(int target);
  engine::Routine ZoomOut();
  engine::Routine ArrowBlink();
  engine::Routine StopEffects();
  static void TurnBy(engine::GameObject* wheel, float degrees);
};

}  // namespace TripleChance::GamePlay
