// Fun Target's message records: the live ones of the room (result, bet, previous bets,
// round start) and the rest of the game's vocabulary that no exchange uses today. Plain
// records written and read in declared order; any thread.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <optional>

#include "Shared/Chip.h"
#include "Shared/Points.h"
#include "Shared/SendBet_Res.h"
#include "Shared/Spot.h"
#include "Shared/winclear.h"
#include "Shared/winneramount.h"
#include "engine/json_record.h"
#include "engine/object.h"

namespace FunTarget {

// A 3D point as the chip records carry it.
struct Position {
  float x = 0, y = 0, z = 0;
  ENGINE_RECORD(Position, x, y, z)
};

namespace GamePlay {

// Payload of "OnTimerStart": seconds of betting.
struct TimerClass {
  int result = 0;
  ENGINE_RECORD(TimerClass, result)
};

struct Take_Bet {
  std::string playerId;
  int winpoint = 0;
  ENGINE_RECORD(Take_Bet, playerId, winpoint)
};

}  // namespace GamePlay

namespace Utility {

enum class Spots { Spade, Club, Diamond, Heart, Spade_club, Diamond_Heart, Joker };

struct OnChipMove {
  std::string playerId;
  Shared::Chip chip = Shared::Chip::Chip10;
  Spots spot = Spots::Spade;
  Position position;
  ENGINE_RECORD(OnChipMove, playerId, chip, spot, position)
};

struct CurrentGameData {
  std::string playerId;
  Shared::Chip chip = Shared::Chip::Chip10;
  Shared::Spot spot = Shared::Spot::left;
  Position position;
  ENGINE_RECORD(CurrentGameData, playerId, chip, spot, position)
};

}  // namespace Utility
}  // namespace FunTarget

namespace FunTargetClasses {

// Payload of "OnWinNo".
struct WeelData {
  int RoundCount = 0;
  int winNo = 0;
  std::string winX;  // exactly "2X" is the double face
  int winningSpot = 0;
  int winPoint = 0;
  std::vector<int> previousWin_single;  // oldest first
  int imagenumber = 0;
  ENGINE_RECORD(WeelData, RoundCount, winNo, winX, winningSpot, winPoint, previousWin_single, imagenumber)
};

// Payload of "OnBetsPlaced": the stake on each digit.
struct Bet {
  std::string playerId;
  int BetOnZero = 0, BetOnOne = 0, BetOnTwo = 0, BetOnThree = 0, BetOnFour = 0;
  int BetOnFive = 0, BetOnSix = 0, BetOnSeven = 0, BetOnEight = 0, BetOnNine = 0;
  ENGINE_RECORD(Bet, playerId, BetOnZero, BetOnOne, BetOnTwo, BetOnThree, BetOnFour, BetOnFive, BetOnSix,
                BetOnSeven, BetOnEight, BetOnNine)

  static Bet Of(std::string player, const std::array<int, 10>& stakes) {
    Bet b;
    b.playerId = std::move(player);
    int* fields[] = {&b.BetOnZero, &b.BetOnOne, &b.BetOnTwo,   &b.BetOnThree, &b.BetOnFour,
                     &b.BetOnFive, &b.BetOnSix, &b.BetOnSeven, &b.BetOnEight, &b.BetOnNine};
    for (std::size_t i = 0; i < 10; ++i) *fields[i] = stakes[i];
    return b;
  }
};

// The last confirmed round's stakes on digits 0 to 9 (the wire keys are as spelled). A stake
// left out or refused by the points reader is empty.
struct PreveiousBetData {
  Shared::ServerPoints zero = 0.0, one = 0.0, two = 0.0, three = 0.0, four = 0.0, five = 0.0, Six = 0.0, Seven = 0.0,
                       Eight = 0.0, Nine = 0.0;
  ENGINE_RECORD(PreveiousBetData, zero, one, two, three, four, five, Six, Seven, Eight, Nine)

  std::array<Shared::ServerPoints, 10> stakes() const {
    return {zero, one, two, three, four, five, Six, Seven, Eight, Nine};
  }
};

// Reply of "/user/funtarget".
struct PreveiousBet {
  int status = 0;
  std::string message;
  PreveiousBetData data;
  ENGINE_RECORD(PreveiousBet, status, message, data)
};

// ---- the rest of the game's vocabulary

struct PreviousWinData {
  double RoundCount = 0;
  int winNo = 0;
  std::string winx;
  ENGINE_RECORD(PreviousWinData, RoundCount, winNo, winx)
};

struct CurrenRoundInfo {
  int gametimer = 0;
  Shared::ServerPoints balance;
  double RoundCount = 0;
  std::vector<PreviousWinData> previousWinData;
  ENGINE_RECORD(CurrenRoundInfo, gametimer, balance, RoundCount, previousWinData)
};

struct Weel {
  bool status = false;
  std::string message;
  WeelData data;
  ENGINE_RECORD(Weel, status, message, data)
};

struct Timer {
  int result = 0;
  ENGINE_RECORD(Timer, result)
};

struct OnWinAmountData {
  std::int64_t RoundCount = 0;
  int win_no = 0;
  Shared::ServerPoints win_points;
  std::string player_id;
  Shared::ServerPoints balance;  // a text on the wire
  ENGINE_RECORD(OnWinAmountData, RoundCount, win_no, win_points, player_id, balance)
};

struct OnWinAmount {
  bool status = false;
  std::string message;
  OnWinAmountData data;
  ENGINE_RECORD(OnWinAmount, status, message, data)
};

struct WinAmountConfirmationData {
  std::string playerId;
  Shared::ServerPoints balance;
  ENGINE_RECORD(WinAmountConfirmationData, playerId, balance)
};

struct WinAmountConfirmation {
  bool status = false;
  std::string message;
  WinAmountConfirmationData data;
  ENGINE_RECORD(WinAmountConfirmation, status, message, data)
};

struct OnPlayerWindata {
  Shared::ServerPoints winAmount;
  ENGINE_RECORD(OnPlayerWindata, winAmount)
};

struct PreviousRoundBets {
  int isCurrRoundBet = 0;
  int no_0 = 0, no_1 = 0, no_2 = 0, no_3 = 0, no_4 = 0, no_5 = 0, no_6 = 0, no_7 = 0, no_8 = 0, no_9 = 0;
  ENGINE_RECORD(PreviousRoundBets, isCurrRoundBet, no_0, no_1, no_2, no_3, no_4, no_5, no_6, no_7, no_8, no_9)
};

struct BetConfirmation {
  std::string status;
  std::string message;
  ENGINE_RECORD(BetConfirmation, status, message)
};

struct storingbet {
  std::vector<int> funtarget_previous;
  int funtargetwinning = 0;
  ENGINE_RECORD(storingbet, funtarget_previous, funtargetwinning)
};

struct savekarle {
  int amount = 0;
  std::vector<int> bets;
  ENGINE_RECORD(savekarle, amount, bets)
};

struct arrayLimit {
  int gametimer = 0;
  std::vector<int> previousWins;
  ENGINE_RECORD(arrayLimit, gametimer, previousWins)
};

struct details {
  std::string playerid;
  ENGINE_RECORD(details, playerid)
};

// The shared reply records, their figures read by the points reader.
using SendBet_Res = ::SendBet_Res;
using winneramount = ::winneramount;

using winclear = ::winclear;

// Records of the screen decorations that nothing sends.
struct User {
  std::string user_id;
  std::string device;
  int game = 0;
  ENGINE_RECORD(User, user_id, device, game)
};

struct LastWinAmountAdder {
  std::string user_id;
  std::string device;
  int game = 0;
  int round_count = 0;
  ENGINE_RECORD(LastWinAmountAdder, user_id, device, game, round_count)
};

struct AddWinAmountResponse {
  std::string message;
  std::string status;
  std::string coins;
  std::string sec;
  int win_amount = 0;
  int is_winning_amount_add = 0;
  ENGINE_RECORD(AddWinAmountResponse, message, status, coins, sec, win_amount, is_winning_amount_add)
};

struct LastRoundWins {
  int winNo = 0;
  std::string winX;
  ENGINE_RECORD(LastRoundWins, winNo, winX)
};

struct RoundCount {
  std::string round_count;
  ENGINE_RECORD(RoundCount, round_count)
};

}  // namespace FunTargetClasses

// The local-clock screen's own records.
namespace FunTargetSocketClasses {

struct Bet {
  std::int64_t round_count = 0;
  int gameId = 0;
  std::string playerId;
  std::string device;
  std::string points;
  std::vector<int> betArray;
  ENGINE_RECORD(Bet, round_count, gameId, playerId, device, points, betArray)
};

struct WeelData {
  double RoundCount = 0;
  int win_no = 0;
  std::string winX;
  ENGINE_RECORD(WeelData, RoundCount, win_no, winX)
};

struct Weel {
  bool status = false;
  std::string message;
  WeelData data;
  ENGINE_RECORD(Weel, status, message, data)
};

using OnWinAmountData = FunTargetClasses::OnWinAmountData;
using OnWinAmount = FunTargetClasses::OnWinAmount;
using CurrenRoundInfo = FunTargetClasses::CurrenRoundInfo;
using PreviousWinData = FunTargetClasses::PreviousWinData;
using Timer = FunTargetClasses::Timer;
using WinAmountConfirmation = FunTargetClasses::WinAmountConfirmation;
using WinAmountConfirmationData = FunTargetClasses::WinAmountConfirmationData;
using PreviousRoundBets = FunTargetClasses::PreviousRoundBets;

}  // namespace FunTargetSocketClasses
