// The reply on "OnBetsPlaced" of the roulette, Fun Target and Triple Chance rooms, read with
// the general JSON reader: missing fields keep 0, empty, or no data; the balance through the
// one points reader (left out or refused: empty). Plain record; any thread.
#pragma once
#include <optional>
#include <string>

#include "Shared/Points.h"
#include "engine/json_record.h"

struct SendBet_Res_Data {
  Shared::ServerPoints balance;
  ENGINE_RECORD(SendBet_Res_Data, balance)
};

struct SendBet_Res {
  int status = 0;  // 200 accepted, 400 refused, 222 already accepted; each may carry a balance
  std::string message;
  std::optional<SendBet_Res_Data> data;  // none when the reply carries no data
  ENGINE_RECORD(SendBet_Res, status, message, data)
};
