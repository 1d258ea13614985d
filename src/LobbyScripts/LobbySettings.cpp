/*
 * Puts one layer over the stored settings and the sound shell. Without a shell the toggles flip
 * the stored flag themselves, and a click simply makes no sound.
 */
#include "LobbyScripts/LobbySettings.h"

#include "Lobby/VudorEvadora/Scripts/DBPlayerPrefs.h"
#include "Lobby/VudorEvadora/Utility/UtilityModel.h"
#include "Lobby/VudorEvadora/Utility/UtilitySound.h"

namespace LobbyScripts {

void DeleteAllPreferences() {
  MarloPlugin::DBPlayerPrefs::DeleteAll();
  MarloPlugin::DBPlayerPrefs::Save();
}

void ClickSound() {
  if (auto* sound = MarloPlugin::UtilitySound::Instance.get()) sound->ButtonClickSound();
}

void ToggleSound() {
  if (auto* sound = MarloPlugin::UtilitySound::Instance.get())
    sound->ToggleSound();
  else
    UtilityModel::SetSound(!UtilityModel::GetSound());
}

// Through the shell, so the playing music mutes or comes back with the flag.
void ToggleMusic() {
  if (auto* sound = MarloPlugin::UtilitySound::Instance.get())
    sound->ToggleMusic();
  else
    UtilityModel::SetMusic(!UtilityModel::GetMusic());
}

bool SoundOn() { return UtilityModel::GetSound(); }

// This flag has the opposite sense to the sound flag: true means the music is silent.
bool MusicMuted() { return UtilityModel::GetMusic(); }

}  // namespace LobbyScripts
