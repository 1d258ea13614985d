/*
 * Blinks a button by colour: the flag marks a loop as running, and the number taken at each start
 * ends a loop left over from before a stop.
 */
#include "Common/ColorBlinker.h"

#include "engine/object.h"

void ColorBlinker::Start() {
  isBlinking = false;
  button = gameObject()->GetComponent<engine::Button>();
}

engine::Image* ColorBlinker::image() const {
  auto* b = button.get();
  // Looked up at each use, so once the button is gone the colour change is skipped.
  return b ? b->gameObject()->GetComponent<engine::Image>() : nullptr;
}

engine::Routine ColorBlinker::TriggerBlinking() {
  const engine::Weak<ColorBlinker> self(this);
  if (isBlinking) {
    co_await engine::next_frame();
    co_return;
  }
  isBlinking = true;
  const std::uint64_t mine = ++loop_;
  for (;;) {
    // A colour that matches neither goes to color1 first.
    if (auto* img = image()) img->set_color(engine::nearly_equal(img->color(), color1) ? color2 : color1);
    co_await engine::wait(blinkInterval);
    if (!self || !isBlinking || loop_ != mine) co_return;
  }
}

void ColorBlinker::StopBlinking() {
  isBlinking = false;
  if (auto* img = image()) img->set_color(color1);
}
