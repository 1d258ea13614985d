// Sizes a rectangle to fractions of the screen when its scene starts. Scene component;
// main thread.
#pragma once
#include "engine/component.h"
#include "engine/object.h"
#include "engine/weak.h"

class ResizeGameObject : public engine::Component {
 public:
  float widthPercentage = 1;   // fractions of the screen
  float heightPercentage = 1;
  engine::Weak<engine::GameObject> sizer;

  void Start() override { ResizeObject(); }
  void ResizeObject();
  void getscreensize();  // logs the screen's size
};
