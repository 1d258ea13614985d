// Shows or hides the language panel it sits on. Scene component; main thread.
#pragma once
#include "engine/component.h"
#include "engine/object.h"

class LanguagePanel : public engine::Component {
 public:
  void SetLanguagePanel(bool value) { gameObject()->SetActive(value); }
};
