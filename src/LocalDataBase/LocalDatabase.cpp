/*
 * Loads and saves the player record as JSON text in the preferences. LoadGame always leaves data
 * filled, from the stored text or from fresh_record.
 */
#include "LocalDataBase/LocalDatabase.h"

#include "Shared/LocalPlayer.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"

namespace {

LocalDatabase::LocalData fresh_record() {
  LocalDatabase::LocalData d;
  d.mobileNumber = "";
  d.username = engine::platform().device_model();
  d.playerId = LocalPlayer::DeviceUniqueIdentifier();
  return d;
}

}  // namespace

void LocalDatabase::LoadGame() {
  const std::string text = engine::Preferences::instance().get_string(KEY);
  if (text.empty() || text == "null") {
    data = fresh_record();
    return;
  }
  std::string error;
  if (auto read = engine::parse_record<LocalData>(text, &error)) {
    data = std::move(*read);
    return;
  }
  engine::log_error(std::string("LocalDatabase: \"") + KEY + "\" holds no player record (" + error +
                    "); a fresh one is used");
  data = fresh_record();
}

void LocalDatabase::SaveGame() {
  // Saving before any load writes "null", which LoadGame treats like an empty entry and answers
  // with a fresh record.
  engine::Preferences::instance().set_string(KEY, data ? engine::dump_general(*data) : std::string("null"));
}
