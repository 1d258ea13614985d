// Makes a button blink by swapping its image's colour between two colours. Scene component
// on the button; main thread.
#pragma once
#include <cstdint>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/weak.h"

class ColorBlinker : public engine::Component {
 public:
  engine::Color color1, color2;  // set by the scene
  engine::Seconds blinkInterval{0.5};
  engine::Weak<engine::Button> button;

  void Start() override;
  engine::Routine TriggerBlinking();  // as ButtonBlinker's loop, without the log line
  void StopBlinking();                // shows color1 at once
  bool IsBlinking() const { return isBlinking; }

 private:
  engine::Image* image() const;  // the button's image: the Image on the button's object
  bool isBlinking = false;
  std::uint64_t loop_ = 0;
};
