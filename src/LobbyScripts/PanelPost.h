// How the lobby panels post: JSON through the scene's WebRequestHandler, awaited in a
// routine of the panel's own script, so a reply never reaches a panel that is gone and an
// off-line device still ends the request (false). Main thread only.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "LobbyScripts/PanelOpeners.h"
#include "engine/component.h"

namespace LobbyScripts {

using PanelReply = std::function<void(const std::string& text, bool ok)>;

// False, after a log line naming `what`, when the scene has no handler: nothing is sent.
bool PanelPost(engine::Component& owner, std::string_view what, std::string url, std::string json,
               PanelReply done);

// The usual instance bookkeeping of a panel script: set on wake, cleared on destroy only
// by the script it still names (a newer scene's copy may have woken first).
template <class T, class W>
void ForgetInstance(W& instance, T* self) {
  if (instance.get() == self) instance = nullptr;
}
// The same, and the lobby button's opener goes with it, so a scene without the panel falls
// back to its own handling of the button.
template <class T, class W>
void ForgetInstance(W& instance, T* self, std::string_view opener) {
  if (instance.get() != self) return;
  instance = nullptr;
  ClearPanelOpener(opener);
}

}  // namespace LobbyScripts
