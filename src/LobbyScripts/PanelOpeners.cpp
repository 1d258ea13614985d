/*
 * Keeps one table from operation name to callback, shared by all panels. They fill and clear it,
 * while OpenPanel prefers a callback over the scene object.
 */
#include "LobbyScripts/PanelOpeners.h"

#include <map>

#include "engine/log.h"
#include "engine/world.h"

namespace LobbyScripts {
namespace {

std::map<std::string, std::function<void()>, std::less<>>& openers() {
  static std::map<std::string, std::function<void()>, std::less<>> table;
  return table;
}

}  // namespace

// Registering a name again replaces its earlier opener.
void SetPanelOpener(std::string operation, std::function<void()> open) {
  openers()[std::move(operation)] = std::move(open);
}

void ClearPanelOpener(std::string_view operation) {
  if (auto it = openers().find(operation); it != openers().end()) openers().erase(it);
}

// An empty function stored under the name counts as no opener, because calling it would throw.
bool OpenPanel(std::string_view operation, std::string_view fallback_object) {
  if (auto it = openers().find(operation); it != openers().end() && it->second) {
    it->second();
    return true;
  }
  if (auto* panel = engine::world().find(fallback_object, true)) {
    panel->SetActive(true);
    return true;
  }
  engine::log_error(std::string(operation) + ": no panel " + std::string(fallback_object) + " in this scene");
  return false;
}

}  // namespace LobbyScripts
