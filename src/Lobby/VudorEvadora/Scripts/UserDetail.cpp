#include "Lobby/VudorEvadora/Scripts/UserDetail.h"

#include "engine/prefs.h"

std::string UserDetail::playerId_Local() { return "VQ" + engine::Preferences::instance().get_string("email"); }

std::string UserDetail::player_Local_Balance() {
  return "VQ" + engine::Preferences::instance().get_string("points");
}
