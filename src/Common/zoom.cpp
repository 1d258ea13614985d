/*
 * Compares the label and the animator with zoomOn every frame and writes to them only on a
 * difference, so an unchanged state sets nothing again.
 */
#include "Common/zoom.h"

#include "engine/animation.h"
#include "engine/ui.h"

void zoom::Update() {
  if (auto* label_object = gameObject()->child(0)) {
    if (auto* label = label_object->GetComponent<engine::Text>()) {
      const char* shown = zoomOn ? "Zoom : ON" : "Zoom : OFF";
      if (label->text() != shown) label->set_text(shown);
    }
  }
  if (auto* cam = CamAnimation.get()) {
    if (auto* animator = cam->GetComponent<engine::Animator>(); animator && animator->enabled() != zoomOn) {
      animator->set_enabled(zoomOn);
    }
  }
}
