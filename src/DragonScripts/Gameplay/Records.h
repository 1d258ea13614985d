// The Dragon vs Tiger table's message records, read from the room's events with the general
// JSON reader: fields named as the wire names them, missing ones keep their defaults.
// Plain records; any thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Shared/Player.h"
#include "Shared/Points.h"
#include "engine/json_record.h"

namespace Dragon::Gameplay {

enum class gameState : std::int32_t { canBet = 0, cannotBet = 1, wait = 2 };

struct BotsBetsDetail {
  std::string name;
  std::int32_t left = 0;
  std::int32_t middle = 0;
  std::int32_t right = 0;
  Shared::ServerPoints balance;    // none: the seat keeps the balance it shows
  std::optional<std::int32_t> win;  // none: the seat's label stays as it was; 0 is no win
  std::int32_t avatarNumber = 0;
  ENGINE_RECORD(BotsBetsDetail, name, left, middle, right, balance, win, avatarNumber)
};

// "OnCurrentTimer" as the join reads it.
struct InitialData {
  std::vector<std::int32_t> previousWins;
  std::vector<BotsBetsDetail> botsBetsDetails;
  Shared::ServerPoints balance;  // the account's, sent as text (a bare number reads as well)
  ENGINE_RECORD(InitialData, previousWins, botsBetsDetails, balance)
};

// "OnCurrentTimer" and "OnWinNo" as the bots and the online seat read them.
struct RoundData {
  std::string socketId;
  std::vector<std::int32_t> previousWins;
  std::vector<BotsBetsDetail> botsBetsDetails;
  std::optional<std::int32_t> RandomWinAmount;  // none: the online seat's label stays
  ENGINE_RECORD(RoundData, socketId, previousWins, botsBetsDetails, RandomWinAmount)
};

// "OnWinNo" as the reveal reads it: the two card numbers, the results strip, the winner.
struct DiceWinNos {
  std::vector<std::int32_t> winNo;
  std::vector<std::int32_t> wins;
  std::vector<std::int32_t> previousWins;
  std::int32_t winningSpot = 0;  // 0 Dragon, 1 Tie, anything else Tiger
  ENGINE_RECORD(DiceWinNos, winNo, wins, previousWins, winningSpot)
};

struct BotsData {
  std::int32_t botIndex = 0;
  std::int32_t dataIndex = 0;
  ENGINE_RECORD(BotsData, botIndex, dataIndex)
};

// "OnBotsData": indexes into the seats' recorded chip lists.
struct CurrentRoundChipsData {
  std::vector<std::int32_t> onlinePlayersBets;
  std::vector<BotsData> botsBets;
  ENGINE_RECORD(CurrentRoundChipsData, onlinePlayersBets, botsBets)
};

// Declared message types that no live path reads.
struct CurrentTimer {
  gameState gameState_ = gameState::canBet;
  std::int32_t timer = 0;
  std::vector<std::int32_t> lastWins;
  std::int32_t LeftBets = 0;
  std::int32_t MiddleBets = 0;
  std::int32_t RightBets = 0;
  ENGINE_RECORD_FIELDS(engine::field("gameState", &CurrentTimer::gameState_), engine::field("timer", &CurrentTimer::timer),
                       engine::field("lastWins", &CurrentTimer::lastWins), engine::field("LeftBets", &CurrentTimer::LeftBets),
                       engine::field("MiddleBets", &CurrentTimer::MiddleBets),
                       engine::field("RightBets", &CurrentTimer::RightBets))
};
struct PreviousWin {
  std::int32_t win_no = 0;
  ENGINE_RECORD(PreviousWin, win_no)
};
struct Bet {
  std::string user_Id;
  ENGINE_RECORD(Bet, user_Id)
};
struct Info {
  std::string playerId;
  ENGINE_RECORD(Info, playerId)
};
struct PlayerId {
  std::string playerId;
  ENGINE_RECORD(PlayerId, playerId)
};

}  // namespace Dragon::Gameplay

// "OnPlayerWin": the account's win of the round; 0 is none, and none is no figure.
struct Win {
  Shared::ServerPoints winAmount;
  ENGINE_RECORD(Win, winAmount)
};

struct SlotRecord {
  std::int32_t D = 0;  // the Dragon card
  std::int32_t T = 0;  // the Tiger card
  ENGINE_RECORD(SlotRecord, D, T)
};

// "OnHistoryRecord": the grid's result codes and the slot rows' two cards.
struct HistoryRoot {
  std::vector<std::int32_t> matrixRecord;
  std::vector<SlotRecord> slotRecord;
  ENGINE_RECORD(HistoryRoot, matrixRecord, slotRecord)
};
