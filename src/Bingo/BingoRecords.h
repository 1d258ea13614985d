// The Bingo server's reply records, read by the general JSON reader: missing keys keep
// their zero values (a balance: none), unknown keys are ignored. Plain data; any thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json_record.h"

struct BingoData {
  std::int32_t win_amount = 0;
  std::vector<std::int32_t> bingo;  // five drawn numbers in draw order, then the sixth slot's selector
  std::optional<std::int32_t> point;  // the balance after the stakes were booked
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
  std::int32_t win_amount = 0;
  ENGINE_RECORD(DoubleData, double_up_number, win_amount)
};

struct BigSmaller {
  std::string message;
  DoubleData data;
  ENGINE_RECORD(BigSmaller, message, data)
};

struct TakeBalance {
  std::optional<std::int32_t> point;
  ENGINE_RECORD(TakeBalance, point)
};

struct PlayerBalanceData {
  std::optional<std::int32_t> balance;
  ENGINE_RECORD(PlayerBalanceData, balance)
};
