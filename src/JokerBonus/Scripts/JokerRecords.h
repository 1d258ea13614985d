// The Joker Bonus server's reply records, read by the general JSON reader: missing keys
// keep their zero values, unknown keys are ignored; a balance goes through the one reader of
// points and is none when missing or refused. Plain data; any thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Shared/Points.h"
#include "engine/json_record.h"

struct CardsData {
  std::vector<std::vector<std::int32_t>> cards;  // [rank, suit] in deal order
  ENGINE_RECORD(CardsData, cards)
};

struct JokerBonusBetsPlacedData {
  std::int32_t status = 0;
  std::string message;
  CardsData data;
  ENGINE_RECORD(JokerBonusBetsPlacedData, status, message, data)
};

struct DoubleUpCardData {
  std::vector<std::int32_t> doubleUp_card;  // [rank, suit]
  ENGINE_RECORD(DoubleUpCardData, doubleUp_card)
};

struct JokerBonusDoubleUpData {
  std::string status;
  std::string message;
  DoubleUpCardData data;
  ENGINE_RECORD(JokerBonusDoubleUpData, status, message, data)
};

struct TakeAmountData {
  std::int32_t status = 0;
  std::string message;
  ENGINE_RECORD(TakeAmountData, status, message)
};

struct JokerPlayerBalanceData {
  Shared::ServerPoints balance;
  ENGINE_RECORD(JokerPlayerBalanceData, balance)
};
