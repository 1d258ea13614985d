/*
 * Awake caches the button's image; after that the flag and the loop number decide, at each
 * wake-up, whether a running loop swaps the sprite again or ends.
 */
#include "Common/ButtonBlinker.h"

#include "engine/log.h"
#include "engine/object.h"

void ButtonBlinker::Awake() {
  isBlinking = false;
  buttonImage = gameObject()->GetComponent<engine::Image>();
}

engine::Routine ButtonBlinker::TriggerBlinking() {
  // The routine runs on the caller's object, which may outlive this button.
  const engine::Weak<ButtonBlinker> self(this);
  if (isBlinking) {
    co_await engine::next_frame();
    co_return;
  }
  engine::log_info("Blinking at: " + gameObject()->name());
  isBlinking = true;
  const std::uint64_t mine = ++loop_;
  for (;;) {
    // An image showing anything but sprite1 gets sprite1 first.
    if (auto* image = buttonImage.get()) image->set_sprite(image->sprite() == sprite1 ? sprite2 : sprite1);
    co_await engine::wait(blinkInterval);
    // self is tested before any member is read, because the button may have been destroyed during
    // the wait.
    if (!self || !isBlinking || loop_ != mine) co_return;
  }
}

void ButtonBlinker::StopBlinking() {
  isBlinking = false;
  if (auto* image = buttonImage.get()) image->set_sprite(sprite1);
}
