#include "LobbyScripts/LobbySettings.h"

#include "Lobby/VudorEvadora/Scripts/DBPlayerPrefs.h"
#include "Lobby/VudorEvadora/Utility/UtilityModel.h"

namespace LobbyScripts {

void DeleteAllPreferences() {
  MarloPlugin::DBPlayerPrefs::DeleteAll();
  MarloPlugin::DBPlayerPrefs::Save();
}

void ClickSound() {}

void ToggleSound() { UtilityModel::SetSound(!UtilityModel::GetSound()); }

void ToggleMusic() { UtilityModel::SetMusic(!UtilityModel::GetMusic()); }

bool SoundOn() { return UtilityModel::GetSound(); }

bool MusicMuted() { return UtilityModel::GetMusic(); }

}  // namespace LobbyScripts
