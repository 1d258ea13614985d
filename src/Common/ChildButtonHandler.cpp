/*
 * Rebuilds the button list on request and logs presses by number. The list holds raw pointers, so
 * read it again after a child is destroyed.
 */
#include "Common/ChildButtonHandler.h"

#include <string>

#include "engine/log.h"
#include "engine/object.h"

void ChildButtonHandler::readchild() {
  buttons.clear();
  gameObject()->GetComponentsInChildren(buttons);
  for (std::size_t i = 0; i < buttons.size(); ++i) engine::log_info("changes were made in the process");
}

void ChildButtonHandler::OnChildButtonClicked(int childNumber) {
  engine::log_info("Child Button " + std::to_string(childNumber) + " pressed.");
}
