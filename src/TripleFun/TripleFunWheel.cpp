/*
 * Spins three digit wheels to a given number and shows the result. Spin sets the target digits and
 * starts the inner and middle turns, while OuterTurn moves the third wheel and carries the
 * completion callback for all of them. That callback, OnAnimationComplete, tidies the angles,
 * turns the targets into the current digits, builds the winning numbers and starts the timed
 * effects. Each spin is a relative turn worked out from the current digits, so these must agree
 * with the angles at which the wheels stand.
 */
#include "TripleFun/TripleFunWheel.h"

#include <chrono>
#include <cmath>

#include "TripleFun/TripleFunScreen.h"
#include "TripleFun/UiAnimation.h"
#include "engine/log.h"

namespace TripleChance::GamePlay {
namespace {

using namespace std::chrono_literals;

// The second step brings a negative remainder back into 0..9: -4 gives 6.
int mod10(int v) { return ((v % 10) + 10) % 10; }

// Keeps the visible rotation in 0..360 once a turn has ended, so it reads as the digit.
void normalise(engine::GameObject* wheel) {
  if (!wheel) return;
  float z = std::fmod(wheel->rect().euler.z, 360.f);
  if (z < 0) z += 360.f;
  // An angle a hair below a full turn counts as zero, so rounding noise does not leave it at
  // 359.999.
  if (z >= 359.999f) z = 0;
  wheel->rect().euler.z = z;
}

}  // namespace

void TripleFunWheel::Awake() { instance = this; }

void TripleFunWheel::TurnBy(engine::GameObject* wheel, float degrees) {
  if (!wheel) return;
  wheel->rect().euler.z += degrees;
  normalise(wheel);
  engine::touch_ui();
}

// One digit takes 36 degrees and the nearest one wins. 350 degrees rounds to 10, which the last
// remainder turns into 0. A missing wheel gives -1.
int TripleFunWheel::DigitShown(const engine::GameObject* wheel) {
  if (!wheel) return -1;
  float z = std::fmod(wheel->rect().euler.z, 360.f);
  if (z < 0) z += 360.f;
  return static_cast<int>(std::lround(z / 36.f)) % 10;
}

// Takes one digit per wheel, unlike Spin. The turns are added to the present angle, so the digits
// match only when the wheels start from zero.
void TripleFunWheel::setinitialrotation(int single, int doubleno, int triple) {
  outerIndex = currentOuterWheelNumber = triple;
  TurnBy(outterWheel.get(), 36.f * triple);
  engine::log_info(std::to_string(single));
  innerIndex = currentInnerWheelNumber = single;
  TurnBy(innerWheel.get(), 36.f * single);
  midIndex = currentmidWheelNumber = doubleno;
  TurnBy(midWheel.get(), 36.f * doubleno);
}

void TripleFunWheel::Spin(int innerNum, int midNum, int outerNum) {
  engine::log_info("Spintill " + std::to_string(innerNum) + " " + std::to_string(midNum) + " " +
                   std::to_string(outerNum));
  // The outer and middle arguments are whole numbers from which one digit is cut: 274 gives 2 and
  // 74 gives 7.
  hundredvalue = mod10(outerNum / 100);
  tensvalue = mod10(midNum / 10);
  outerIndex = hundredvalue;
  midIndex = tensvalue;
  // An inner number outside 0..9 leaves the previous target in place.
  if (innerNum >= 0 && innerNum <= 9) innerIndex = innerNum;

  const engine::Seconds turn(wheelTime);
  // Inner: clockwise.
  nextInnerWheelNumber = innerIndex;
  // Turning clockwise lowers the angle, hence current minus target. From 3 to 7, f is 6: 108 - 216
  // = -108, which is 252 degrees, or digit 7, provided noOfRounds is whole.
  int f = mod10(currentInnerWheelNumber - innerIndex);
  innerWheelAngle = noOfRounds + f / 10.f;
  if (auto* w = innerWheel.get())
    engine::tween::rotate(w, {0, 0, -innerWheelAngle * 360.f}, turn, engine::RotateMode::FastBeyond360)
        .relative()
        .ease(easetype);
  // Middle: counter-clockwise.
  nextmidWheelNumber = midIndex;
  // The angle grows here, so the difference is reversed: from 3 to 7, f is 4 and 108 + 144 = 252.
  f = mod10(midIndex - currentmidWheelNumber);
  midWheelAngle = noOfRounds + f / 10.f;
  if (auto* w = midWheel.get())
    engine::tween::rotate(w, {0, 0, midWheelAngle * 360.f}, turn, engine::RotateMode::FastBeyond360)
        .relative()
        .ease(easetype);
  StartCoroutine(OuterTurn(outerIndex));
}

engine::Routine TripleFunWheel::OuterTurn(int target) {
  engine::log_info("outer number: " + std::to_string(target));
  nextOuterWheelNumber = target;
  const int f = mod10(currentOuterWheelNumber - target);
  outerwheelangle = noOfRounds + f / 10.f;
  auto* screen = TFS.get();
  if (screen && screen->spin_AudioSource.get()) screen->spin_AudioSource->Play();
  if (auto* w = outterWheel.get()) {
    engine::tween::rotate(w, {0, 0, -outerwheelangle * 360.f}, engine::Seconds(wheelTime),
                          engine::RotateMode::FastBeyond360)
        .relative()
        .ease(easetype)
        .on_complete([alive = std::weak_ptr<const bool>(alive_token()), this] {
          // The tween can outlive this object, so the token is checked before any member is
          // touched.
          if (!alive.expired()) OnAnimationComplete();
        });
  }
  co_await engine::wait(engine::Seconds(wheelTime) - 0.1s);
  if (screen = TFS.get(); screen && screen->spin_AudioSource.get()) screen->spin_AudioSource->Stop();
}

void TripleFunWheel::OnAnimationComplete() {
  auto* screen = TFS.get();
  if (screen && screen->spin_AudioSource.get()) screen->spin_AudioSource->Stop();
  auto* ui = uiAnimation.get();
  if (ui) {
    ui->_playWheel_rotation = false;
    if (auto* img = ui->WheelImg.get()) img->gameObject()->SetActive(false);
  }
  normalise(outterWheel.get());
  normalise(midWheel.get());
  normalise(innerWheel.get());
  StartCoroutine(ZoomOut());
  // Listeners run before the current digits, doubleWin and tripleWin are updated, so they still
  // find the previous spin's values there.
  if (!OnSpinComplete.empty()) OnSpinComplete.Invoke();
  currentInnerWheelNumber = nextInnerWheelNumber;
  currentmidWheelNumber = nextmidWheelNumber;
  currentOuterWheelNumber = nextOuterWheelNumber;
  // Digits 2, 7 and 4, from outer to inner, give 74 and 274.
  doubleWin = 10 * midIndex + innerIndex;
  tripleWin = 100 * outerIndex + 10 * midIndex + innerIndex;
  if (auto* t = WinNo_txt.get()) {
    t->gameObject()->SetActive(true);
    t->set_text(std::to_string(tripleWin));
  }
  if (auto* t = OuterWheel_txt.get()) t->set_text(std::to_string(outerIndex));
  if (auto* t = MediumWheel_txt.get()) t->set_text(std::to_string(midIndex));
  if (auto* t = InnerWheel_txt.get()) t->set_text(std::to_string(innerIndex));
  arrowcount = 0;
  StartCoroutine(ArrowBlink());
  if (ui) {
    for (auto* img : {ui->OuterWheelCut_Img.get(), ui->MediumWheelCut_Img.get(), ui->InnerWheelCut_Img.get()})
      if (img) img->gameObject()->SetActive(true);
  }
  StartCoroutine(StopEffects());
  if (screen) {
    StartCoroutine(screen->WinAnimation(doubleWin, innerIndex, tripleWin));
    screen->changetriple(tripleWin);
  }
  SetLastFive();
}

engine::Routine TripleFunWheel::ZoomOut() {
  co_await engine::wait(2s);
  auto* screen = TFS.get();
  // The screen is looked up after the wait, since it may have gone meanwhile.
  if (!screen) co_return;
  if (auto* w = screen->Wheel.get())
    if (auto* anim = w->GetComponent<engine::Animator>()) anim->Play("TripleFun_ZoomOut");
  if (auto* p = screen->Wheel_shadowPanel.get()) p->SetActive(false);
}

engine::Routine TripleFunWheel::ArrowBlink() {
  for (;;) {
    auto* ui = uiAnimation.get();
    if (!ui) co_return;
    auto show = [ui](bool on) {
      for (auto* img : {ui->LeftStokesImg.get(), ui->RightStokesImg.get()})
        if (img) img->gameObject()->SetActive(on);
    };
    show(true);
    co_await engine::wait(0.5s);
    if ((ui = uiAnimation.get()) == nullptr) co_return;
    show(false);
    ++arrowcount;
    co_await engine::wait(0.5s);
    // Each pass takes one second, so blinking ends after eight, before StopEffects acts at ten.
    // The counter must be zeroed before each start.
    if (arrowcount > 7) co_return;
  }
}

engine::Routine TripleFunWheel::StopEffects() {
  co_await engine::wait(10s);
  auto* ui = uiAnimation.get();
  if (!ui) co_return;
  ui->_wheelAnim = false;
  ui->Stop_LeftStrokeAnimation();
  ui->Stop_RightStrokeAnimation();
  ui->Stop_OuterWheelAnimation();
  ui->Stop_MediumWheelAnimation();
  ui->Stop_InnerWheelAnimation();
}

void TripleFunWheel::SetLastFive() {
  ++count;
  auto write = [](const std::vector<int>& values, const std::vector<engine::Weak<engine::Text>>& slots) {
    // The shorter list sets the limit; slots without a value keep their old text.
    for (std::size_t i = 0; i < values.size() && i < slots.size(); ++i)
      if (auto* t = slots[i].get()) t->set_text(std::to_string(values[i]));
  };
  write(PreviousWin_Single, Single_Last5);
  write(PreviousWin_Double, Double_Last5);
  write(PreviousWin_Triple, Triple_Last5);
}

}  // namespace TripleChance::GamePlay
