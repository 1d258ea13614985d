/*
 * Builds prefixed texts from preference entries and clears the static user fields, leaving those
 * entries untouched.
 */
#include "Lobby/VudorEvadora/Scripts/UserDetail.h"

#include "engine/prefs.h"

std::string UserDetail::playerId_Local() { return "VQ" + engine::Preferences::instance().get_string("email"); }

std::string UserDetail::player_Local_Balance() {
  return "VQ" + engine::Preferences::instance().get_string("points");
}

// DBPlayerPrefs::DeleteAll relies on this, so a field added to the class must be cleared here too.
void UserDetail::Reset() {
  UserId = 0;
  ID.clear();
  Name.clear();
  ProfileId = 0;
  refer_id.clear();
  Balance = 0;
  MobileNo.clear();
  Safechip = 0;
}
