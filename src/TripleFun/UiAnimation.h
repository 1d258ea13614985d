// The room's sprite flip-books: eleven decorations that loop while the room is open, the
// turning wheel shown during a spin, and five effects around the stopped wheels. One
// component on the screen's animation object; main thread only.
#pragma once
#include <string>
#include <vector>

#include "TripleFun/FlipBook.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "engine/weak.h"

namespace TripleChance::GamePlay {

class UiAnimation : public engine::Component {
 public:
  using Frames = std::vector<std::string>;
  using Img = engine::Weak<engine::Image>;

  Frames ScoreFrames;          Img ScoreImg;
  Frames WinnerFrames;         Img WinnerImg;
  Frames TimerFrames;          Img TimerImg;
  Frames DoubleTitleFrames;    Img DoubleTitleImg;
  Frames TripleTitleFrames;    Img TripleTitleImg;
  Frames SingleTitleFrames;    Img SingleTitleImg;
  Frames SingleTableFrames;    Img SingleTableImg;
  Frames ChipsFrames;          Img ChipsImg;
  Frames ZoomOnOffFrames;      Img ZoomOnOffImg;
  Frames BetsOkFrames;         Img BetsOkImg;
  Frames TakeFrames;           Img TakeImg;
  Frames WheelRotation_Frames; Img WheelImg;
  std::string Original_WheelImg;
  bool _playWheel_rotation = false;  // the turning wheel goes on while set
  bool _wheelAnim = false;           // the five wheel effects go on while set
  Frames LeftStokes_Frames;     Img LeftStokesImg;
  Frames RightStokes_Frames;    Img RightStokesImg;
  Frames OuterWheelCut_Frames;  Img OuterWheelCut_Img;
  Frames MediumWheelCut_Frames; Img MediumWheelCut_Img;
  Frames InnerWheelCut_Frames;  Img InnerWheelCut_Img;

  // The seventeen books with their settings, in the order above (decorations first).
  enum Book {
    Score, Winner, TimerDeco, DoubleTitle, TripleTitle, SingleTitle, SingleTable, Chips, ZoomOnOff, BetsOk, Take,
    WheelRotation, LeftStroke, RightStroke, OuterWheel, MediumWheel, InnerWheel, BookCount
  };
  static constexpr int kDecorations = 11;
  const FlipBook& book(Book b) const { return books_[b]; }

  void Start() override;  // clears both flags, then starts the eleven decorations

  engine::Routine Start_WheelRotation();
  engine::Routine Start_LeftStrokeAnimation();
  engine::Routine Start_RightStrokeAnimation();
  engine::Routine Start_OuterWheelAnimation();
  engine::Routine Start_MediumWheelAnimation();
  engine::Routine Start_InnerWheelAnimation();
  void Stop_WheelRotation();
  void Stop_LeftStrokeAnimation();
  void Stop_RightStrokeAnimation();
  void Stop_OuterWheelAnimation();
  void Stop_MediumWheelAnimation();
  void Stop_InnerWheelAnimation();

 private:
  void Configure();  // the books take the fields the scene set
  engine::Routine Play(Book b);
  void StopEffect(const Img& image);
  FlipBook books_[BookCount];
  bool configured_ = false;
};

}  // namespace TripleChance::GamePlay
