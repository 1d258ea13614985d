/*
 * Copies four profile values between the preference store and static strings; loading replaces all
 * four, and a value not stored falls back to its default.
 */
#include "DragonScripts/Dragon.Utility/LocalPlayer.h"

#include "Shared/LocalPlayer.h"
#include "engine/prefs.h"

namespace Dragon::Utility {

void LocalPlayer::LoadGame() {
  auto& store = engine::Preferences::instance();
  const std::string device = ::LocalPlayer::DeviceUniqueIdentifier();
  deviceId = store.get_string("deviceId", device);
  // The stored type is checked so that a missing or non-text entry gives no picture at all, which
  // an empty default could not express.
  if (store.type_of("_profilePic") == engine::Preferences::Type::Text) profilePic = store.get_string("_profilePic");
  else profilePic.reset();
  userName = store.get_string("_userName", "Guest:" + device);
  balance = store.get_string("_balance", "10000");
}

void LocalPlayer::SaveGame() {
  auto& store = engine::Preferences::instance();
  store.set_string("deviceId", deviceId);
  store.set_string("_profilePic", profilePic.value_or(""));
  store.set_string("_userName", userName);
  store.set_string("_balance", balance);
  store.save();
}

}  // namespace Dragon::Utility
