// A debug helper that lists the buttons below its object and logs which child was pressed.
// Scene component; main thread.
#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/ui.h"

class ChildButtonHandler : public engine::Component {
 public:
  std::vector<engine::Button*> buttons;  // filled by readchild

  void readchild();
  void OnChildButtonClicked(int childNumber);
};
