// How the lobby's buttons reach panels that live in their own classes: each panel's
// builder registers what opens it under the lobby operation's name ("ShopBtn"); until one
// is registered, the button shows the panel's root object by name. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace LobbyScripts {

void SetPanelOpener(std::string operation, std::function<void()> open);
void ClearPanelOpener(std::string_view operation);
// Runs the opener of the operation, else shows the active scene's object `fallback_object`
// (inactive ones too). False, after a log line, when neither is there.
bool OpenPanel(std::string_view operation, std::string_view fallback_object);

}  // namespace LobbyScripts
