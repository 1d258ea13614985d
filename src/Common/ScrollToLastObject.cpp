/*
 * Works out where the content must move, then starts a routine that slides it there in a straight
 * line, one step a frame, and ends on the exact target.
 */
#include "Common/ScrollToLastObject.h"

#include <algorithm>

void ScrollToLastObject::ScrollToBottom() {
  auto* scroll = scrollRect.get();
  auto* last = lastobject.get();
  if (!scroll || !last || !scroll->content()) return;
  const float viewport_height = scroll->viewport()->rect().size.y;
  engine::GameObject* content = scroll->content();
  // x stays as it is and y is held at 0 or above: an item at 1500 with a viewport 600 high gives
  // 900, one at 400 gives 0.
  const engine::Vec2 target{content->rect().position.x, std::max(0.f, last->world_position().y - viewport_height)};
  StartCoroutine(ScrollAnimation(content, target));
}

engine::Routine ScrollToLastObject::ScrollAnimation(engine::Weak<engine::GameObject> contentRect,
                                                    engine::Vec2 targetPosition) {
  if (!contentRect) co_return;
  const engine::Vec2 start{contentRect->rect().position.x, contentRect->rect().position.y};
  const double duration = scrollSpeed.count();
  double elapsed = 0;
  while (elapsed < duration) {
    elapsed += engine::Time::deltaTime;
    // The last step can run past the duration, so t is held at 1.
    const float t = static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0));
    const engine::Vec2 at = start + (targetPosition - start) * t;
    contentRect->rect().position.x = at.x;
    contentRect->rect().position.y = at.y;
    co_await engine::next_frame();
    if (!contentRect) co_return;  // the list went away mid-scroll
  }
  // This is the whole move when scrollSpeed is zero, as the loop is then skipped.
  contentRect->rect().position.x = targetPosition.x;
  contentRect->rect().position.y = targetPosition.y;
}
