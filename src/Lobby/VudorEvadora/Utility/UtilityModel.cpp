/*
 * Each setter and getter is one write or read of a text preference through DatabaseScript: flags
 * pass through set_flag and get_flag, modes through set_mode and get_mode. No value is cached
 * here, so each getter asks the store again.
 */
#include "Lobby/VudorEvadora/Utility/UtilityModel.h"

#include <string>

#include "Lobby/VudorEvadora/Scripts/DatabaseScript.h"

namespace {

void set_flag(const char* key, bool value) { DatabaseScript::SetDataWithoutKey(key, value ? "true" : "false", true); }

bool get_flag(const char* key, bool fallback) {
  return MarloPlugin::DefaultValues::Bool(DatabaseScript::GetDataWithoutKey(key, ""), fallback ? "True" : "False");
}

// Writes the member's name, not its number: renumbering an enum leaves the stored text alone,
// while changing a name changes what is written.
template <class Mode>
void set_mode(const char* key, Mode value) {
  DatabaseScript::SetDataWithoutKey(key, MarloPlugin::EnumName(value), true);
}

// Mode is deduced from the fallback, so GameGraphics makes this a GraphicsMode read; with no
// stored key it gives Medium.
template <class Mode>
Mode get_mode(const char* key, Mode fallback) {
  return MarloPlugin::DefaultValues::Custom<Mode>(DatabaseScript::GetDataWithoutKey(key, ""), fallback);
}

}  // namespace

// True means muted here, the reverse of SetSound, where true means audible.
void UtilityModel::SetMusic(bool _set) { set_flag(Key_Music, _set); }
void UtilityModel::SetSound(bool _set) { set_flag(Key_Sound, _set); }
void UtilityModel::SetVibration(bool _set) { set_flag(Key_Vibration, _set); }
bool UtilityModel::GetMusic() { return get_flag(Key_Music, Is_Music); }
bool UtilityModel::GetSound() { return get_flag(Key_Sound, Is_Sound); }
bool UtilityModel::GetVibration() { return get_flag(Key_Vibration, Is_Vibration); }

void UtilityModel::SetGameGraphics(GraphicsMode _set) { set_mode(Key_Graphics, _set); }
void UtilityModel::SetGameControl(GameControlMode _set) { set_mode(Key_GameControl, _set); }
UtilityModel::GraphicsMode UtilityModel::GetGameGraphics() { return get_mode(Key_Graphics, GameGraphics); }
UtilityModel::GameControlMode UtilityModel::GetGameControl() { return get_mode(Key_GameControl, GameControl); }
