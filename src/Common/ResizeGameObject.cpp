/*
 * Sizes the rect from the Screen values at the moment of the call, so a later change of screen
 * size needs another call.
 */
#include "Common/ResizeGameObject.h"

#include <string>

#include "Common/Screen.h"
#include "engine/log.h"

void ResizeGameObject::ResizeObject() {
  auto* s = sizer.get();
  if (!s) return;
  // Fractions 0.5 and 0.25 of 1920 x 1080 give 960 x 270.
  s->rect().size = {widthPercentage * static_cast<float>(Screen::width),
                    heightPercentage * static_cast<float>(Screen::height)};
}

void ResizeGameObject::getscreensize() {
  engine::log_info("The screen width is " + std::to_string(Screen::width) + "The screen height is" +
                   std::to_string(Screen::height));
}
