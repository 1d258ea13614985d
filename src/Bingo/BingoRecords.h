// The Bingo server's reply records, read by the general JSON reader: missing keys keep
// their zero values, unknown keys are ignored; every figure of points goes through the one
// reader, and a missing or refused one is none. Plain data; any thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Shared/Points.h"
#include "engine/json_record.h"

struct BingoData {
  Shared::ServerPoints win_amount;
  std::vector<std::int32_t> bingo;  // five drawn numbers in draw order, then the sixth slot's selector
  Shared::ServerPoints point;  // the balance after the stakes were booked
  ENGINE_RECORD(BingoData, win_amount, bingo, point)
};

struct BingoBetsPlacedData {
  std::int32_t status = 0;
  std::string message;
  BingoData data;
  ENGINE_RECORD(BingoBetsPlacedData, status, message, data)
};

struct DoubleData {
  std::int32_t double_up_number = 0;
  Shared::ServerPoints win_amount;  // the pending win after the double-up; 0: lost
  ENGINE_RECORD(DoubleData, double_up_number, win_amount)
};

struct BigSmaller {
  std::string message;
  DoubleData data;
  ENGINE_RECORD(BigSmaller, message, data)
};

struct TakeBalance {
  Shared::ServerPoints point;
  ENGINE_RECORD(TakeBalance, point)
};

struct PlayerBalanceData {
  Shared::ServerPoints balance;
  ENGINE_RECORD(PlayerBalanceData, balance)
};
