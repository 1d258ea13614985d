// The join record sent with "RegisterPlayer" and "onEnterLobby". Plain record; any thread.
#pragma once
#include <string>

#include "engine/json_record.h"

namespace Shared {

struct Player {
  std::string playerId;
  std::string profilePic;  // never filled: always written as ""
  std::string balance;
  std::string gameId;
  ENGINE_RECORD(Player, playerId, profilePic, balance, gameId)

  // The field-order JSON text: all four fields, in this order.
  std::string ToJson() const { return engine::dump_ordered(*this); }
};

}  // namespace Shared
