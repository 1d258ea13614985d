// The reply on "OnBetsPlaced" of the roulette, Fun Target and Triple Chance rooms, read with
// the general JSON reader: missing fields keep 0, empty, or no data. Plain record; any thread.
#pragma once
#include <optional>
#include <string>

#include "engine/json_record.h"

struct SendBet_Res_Data {
  float balance = 0;
  ENGINE_RECORD(SendBet_Res_Data, balance)
};

struct SendBet_Res {
  int status = 0;  // 200 accepted, 400 refused with the balance, 222 already accepted
  std::string message;
  std::optional<SendBet_Res_Data> data;  // none when the reply carries no data
  ENGINE_RECORD(SendBet_Res, status, message, data)
};
