/*
 * Builds a table of sprite flip-books from the fields the scene set and hands out routines that
 * play them. Start lowers both flags, fills the table and runs the decorations; the wheel books
 * wait for a caller to run the routine a Start_ method returns. Those books carry a pointer to a
 * flag, which the Stop_ methods lower. No method here raises a flag, so that has to be done from
 * outside.
 */
#include "TripleFun/UiAnimation.h"

#include <chrono>

namespace TripleChance::GamePlay {

using namespace std::chrono_literals;

void UiAnimation::Configure() {
  struct Row {
    Book book;
    Frames* frames;
    Img* image;
    engine::Seconds interval;
    const bool* gate;
  };
  // The gate column points at the live flag rather than holding its value at this moment, and
  // nullptr marks a decoration with no flag. Each row names its own slot, so the order of the rows
  // does not matter.
  const Row rows[] = {
      {Score, &ScoreFrames, &ScoreImg, 0.08s, nullptr},
      {Winner, &WinnerFrames, &WinnerImg, 0.08s, nullptr},
      {TimerDeco, &TimerFrames, &TimerImg, 0.08s, nullptr},
      {DoubleTitle, &DoubleTitleFrames, &DoubleTitleImg, 0.08s, nullptr},
      {TripleTitle, &TripleTitleFrames, &TripleTitleImg, 0.08s, nullptr},
      {SingleTitle, &SingleTitleFrames, &SingleTitleImg, 0.08s, nullptr},
      {SingleTable, &SingleTableFrames, &SingleTableImg, 0.08s, nullptr},
      {Chips, &ChipsFrames, &ChipsImg, 0.08s, nullptr},
      {ZoomOnOff, &ZoomOnOffFrames, &ZoomOnOffImg, 0.08s, nullptr},
      {BetsOk, &BetsOkFrames, &BetsOkImg, 0.08s, nullptr},
      {Take, &TakeFrames, &TakeImg, 0.08s, nullptr},
      {WheelRotation, &WheelRotation_Frames, &WheelImg, 0.03s, &_playWheel_rotation},
      {LeftStroke, &LeftStokes_Frames, &LeftStokesImg, 0.05s, &_wheelAnim},
      {RightStroke, &RightStokes_Frames, &RightStokesImg, 0.05s, &_wheelAnim},
      {OuterWheel, &OuterWheelCut_Frames, &OuterWheelCut_Img, 0.05s, &_wheelAnim},
      {MediumWheel, &MediumWheelCut_Frames, &MediumWheelCut_Img, 0.05s, &_wheelAnim},
      {InnerWheel, &InnerWheelCut_Frames, &InnerWheelCut_Img, 0.05s, &_wheelAnim},
  };
  for (const Row& r : rows) books_[r.book] = FlipBook{*r.frames, *r.image, r.interval, r.gate};
  configured_ = true;
}

void UiAnimation::Start() {
  _playWheel_rotation = false;
  _wheelAnim = false;
  Configure();
  // Relies on the enum listing the decorations first: indices 0 to 10 play here, and WheelRotation
  // at 11 is left out.
  for (int b = 0; b < kDecorations; ++b) StartCoroutine(Play(static_cast<Book>(b)));
}

engine::Routine UiAnimation::Play(Book b) {
  if (!configured_) Configure();  // a book asked for before this object started
  return PlayFlipBook(books_[b]);
}

engine::Routine UiAnimation::Start_WheelRotation() { return Play(WheelRotation); }
engine::Routine UiAnimation::Start_LeftStrokeAnimation() { return Play(LeftStroke); }
engine::Routine UiAnimation::Start_RightStrokeAnimation() { return Play(RightStroke); }
engine::Routine UiAnimation::Start_OuterWheelAnimation() { return Play(OuterWheel); }
engine::Routine UiAnimation::Start_MediumWheelAnimation() { return Play(MediumWheel); }
engine::Routine UiAnimation::Start_InnerWheelAnimation() { return Play(InnerWheel); }

void UiAnimation::Stop_WheelRotation() { _playWheel_rotation = false; }

// One flag serves the five effects, so stopping one of them lowers it for the others too, but only
// the image passed in is hidden.
void UiAnimation::StopEffect(const Img& image) {
  _wheelAnim = false;
  if (auto* img = image.get(); img && img->gameObject()) img->gameObject()->SetActive(false);
}
void UiAnimation::Stop_LeftStrokeAnimation() { StopEffect(LeftStokesImg); }
void UiAnimation::Stop_RightStrokeAnimation() { StopEffect(RightStokesImg); }
void UiAnimation::Stop_OuterWheelAnimation() { StopEffect(OuterWheelCut_Img); }
void UiAnimation::Stop_MediumWheelAnimation() { StopEffect(MediumWheelCut_Img); }
void UiAnimation::Stop_InnerWheelAnimation() { StopEffect(InnerWheelCut_Img); }

}  // namespace TripleChance::GamePlay
