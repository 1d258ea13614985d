// What the lobby's screens share about stored data and sound: the one way to delete every
// stored entry, and the sound and music switches through the sound shell when a scene has
// one, else straight on the stored settings. Main thread only.
#pragma once

namespace LobbyScripts {

// Every preference and the remembered credential; sound and music back to their defaults.
void DeleteAllPreferences();

void ClickSound();
void ToggleSound();
void ToggleMusic();
bool SoundOn();     // effects play
bool MusicMuted();  // the music mute flag

}  // namespace LobbyScripts
