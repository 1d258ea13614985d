/*
 * Copies the profile between its static fields and the preference store, with a default for each
 * text that has no entry yet. LoadGame should run before SaveGame, which writes all four fields as
 * they stand and would otherwise overwrite stored values with empty ones.
 */
#include "Shared/LocalPlayer.h"

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/sha256.h"

namespace {

engine::Preferences& store() { return engine::Preferences::instance(); }

}  // namespace

void LocalPlayer::LoadGame() {
  engine::log_info("Load");
  deviceId = store().get_string("deviceId", "1");
  // Only a text entry is a picture; anything else reads as none, as an absent key does.
  if (store().type_of("_profilePic") == engine::Preferences::Type::Text) {
    profilePic = store().get_string("_profilePic");
  } else {
    profilePic.reset();
  }
  // The device digest in the default lets guests on differently named devices be told apart.
  userName = store().get_string("_userName", "Guest:" + DeviceUniqueIdentifier());
  balance = store().get_string("_balance", "10000");
}

void LocalPlayer::SaveGame() {
  store().set_string("deviceId", deviceId);
  store().set_string("_profilePic", profilePic.value_or(""));
  store().set_string("_userName", userName);
  store().set_string("_balance", balance);
  store().save();
}

// Depends on model and name alone, so it is computed on each call and needs no stored copy.
std::string LocalPlayer::DeviceUniqueIdentifier() {
  const auto& p = engine::platform();
  return engine::sha256_hex(p.device_model() + "_" + p.device_name());
}
