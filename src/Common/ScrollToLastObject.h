// Scrolls a list's content so its last item comes into view, over scrollSpeed seconds, when
// the list starts. Scene component; main thread.
#pragma once
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/weak.h"

class ScrollToLastObject : public engine::Component {
 public:
  engine::Weak<engine::ScrollRect> scrollRect;
  engine::Seconds scrollSpeed{5};  // the scroll's duration
  engine::Weak<engine::GameObject> lastobject;

  void Start() override { ScrollToBottom(); }
  void ScrollToBottom();
  engine::Routine ScrollAnimation(engine::Weak<engine::GameObject> contentRect, engine::Vec2 targetPosition);
};
