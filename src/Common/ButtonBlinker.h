// Makes a button blink by swapping its image between two sprites; the Fun Target, Bingo and
// Joker Bonus screens start it on their buttons. Scene component on the button; main thread.
#pragma once
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/weak.h"

class ButtonBlinker : public engine::Component {
 public:
  std::string sprite1, sprite2;  // set by the scene
  engine::Seconds blinkInterval{0.5};
  engine::Weak<engine::Image> buttonImage;

  void Awake() override;
  // The blink loop, started by the caller on its own object. While one loop runs, another
  // ends after one frame and changes nothing.
  engine::Routine TriggerBlinking();
  // Shows sprite1 at once; the loop ends at its next wake-up without touching the image.
  void StopBlinking();
  bool IsBlinking() const { return isBlinking; }

 private:
  bool isBlinking = false;
  // Each loop keeps the number it started under: a loop that a stop ended cannot take up
  // blinking again when a new loop starts before its wake-up.
  std::uint64_t loop_ = 0;
};
