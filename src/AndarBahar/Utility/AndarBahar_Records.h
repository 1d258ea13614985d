// The records of the Andar Bahar room: what crosses the wire (join sync, bots' throws, the
// bet message, the replies, the result) and the table's local ones. Plain data; any thread.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "AndarBahar/Utility/Spots.h"
#include "Shared/Chip.h"
#include "Shared/Points.h"
#include "engine/json_record.h"
#include "engine/object.h"

// "OnCurrentTimer": seconds left in the round, earlier winning cards, the round number.
struct InitialData {
  int gametimer = 0;
  std::vector<int> previous_Wins;
  int RoundCount = 0;
  ENGINE_RECORD(InitialData, gametimer, previous_Wins, RoundCount)
};

struct BotsData {
  int botIndex = 0;
  int dataIndex = 0;  // row of the recorded throws to replay
  ENGINE_RECORD(BotsData, botIndex, dataIndex)
};

// "OnBotsData".
struct CurrentRoundChipsData {
  std::vector<int> onlinePlayersBets;
  std::vector<BotsData> botsBets;
  ENGINE_RECORD(CurrentRoundChipsData, onlinePlayersBets, botsBets)
};

// The bet message on "OnBetsPlaced": every amount written, zeros included.
struct sendingdata {
  std::string playerId;
  std::optional<int> Card_A_amount;
  int Card_2_amount = 0, Card_3_amount = 0, Card_4_amount = 0, Card_5_amount = 0, Card_6_amount = 0,
      Card_7_amount = 0, Card_8_amount = 0, Card_9_amount = 0, Card_10_amount = 0;
  int Card_J_amount = 0, Card_Q_amount = 0, Card_K_amount = 0;
  int Card_Heart_amount = 0, Card_Diamond_amount = 0, Card_Spade_amount = 0, Card_Club_amount = 0;
  int Card_Red_amount = 0, Card_Black_amount = 0;
  int Card_A_6_amount = 0, Card_seven_amount = 0, Card_8_K_amount = 0;
  int Card_Andhar_amount = 0, Card_Bahar_amount = 0;
  ENGINE_RECORD(sendingdata, playerId, Card_A_amount, Card_2_amount, Card_3_amount, Card_4_amount, Card_5_amount,
                Card_6_amount, Card_7_amount, Card_8_amount, Card_9_amount, Card_10_amount, Card_J_amount,
                Card_Q_amount, Card_K_amount, Card_Heart_amount, Card_Diamond_amount, Card_Spade_amount,
                Card_Club_amount, Card_Red_amount, Card_Black_amount, Card_A_6_amount, Card_seven_amount,
                Card_8_K_amount, Card_Andhar_amount, Card_Bahar_amount)
};

// Declared with the room; no live operation reads or writes them.
struct BotsBetsDetail {
  std::string name;
  int left = 0, middle = 0, right = 0;
  double balance = 0;
  int win = 0, avatarNumber = 0;
  ENGINE_RECORD(BotsBetsDetail, name, left, middle, right, balance, win, avatarNumber)
};
struct RoundData {
  std::vector<int> previousWins;
  std::vector<BotsBetsDetail> botsBetsDetails;
  int RandomWinAmount = 0;
  ENGINE_RECORD(RoundData, previousWins, botsBetsDetails, RandomWinAmount)
};
struct PreviousWin {
  int win_no = 0;
  ENGINE_RECORD(PreviousWin, win_no)
};
struct DisplayCard {
  int card = 0;
  int type = 0;
  ENGINE_RECORD(DisplayCard, card, type)
};
struct DrawResult {
  std::vector<DisplayCard> displayCard;
  ENGINE_RECORD(DrawResult, displayCard)
};
struct HistoryCard {
  int joker_card_no = 0;
  int winSpot = 0;
  ENGINE_RECORD(HistoryCard, joker_card_no, winSpot)
};
struct WinnerCard {
  int Joker_Card_No = 0;
  int Joker_Card_Type = 0;
  ENGINE_RECORD(WinnerCard, Joker_Card_No, Joker_Card_Type)
};
struct Win {
  Shared::ServerPoints winAmount;
  ENGINE_RECORD(Win, winAmount)
};

namespace AndarBahar::Utility {

using DisplayCard = ::DisplayCard;
using HistoryCard = ::HistoryCard;

struct BotsBets {
  std::string name;
  int Andar = 0, Bahar = 0;
  double balance = 0;
  int win = 0, avatarNumber = 0;
  ENGINE_RECORD(BotsBets, name, Andar, Bahar, balance, win, avatarNumber)
};
struct Card {
  Cards cardName = Cards::Hearts;
  int cardNo = 0;
  ENGINE_RECORD(Card, cardName, cardNo)
};
struct DrawResultData {
  std::vector<int> winningSpot;
  std::vector<DisplayCard> displayCard;
  std::vector<int> previousWins;
  std::vector<HistoryCard> historyCards;
  std::vector<int> historyPercent, pridictionPercent;
  std::vector<BotsBets> botsBetsDetails;
  int RandomWinAmount = 0;
  ENGINE_RECORD(DrawResultData, winningSpot, displayCard, previousWins, historyCards, historyPercent,
                pridictionPercent, botsBetsDetails, RandomWinAmount)
};
struct OnChipMove {
  std::string playerId;
  Shared::Chip chip = Shared::Chip::Chip10;
  Spots spot = Spots::A;
  engine::Vec3 position;
};

// One recorded chip throw; every chip that lands on the table becomes one.
struct Bot {
  Spots spot = Spots::A;
  Shared::Chip chip = Shared::Chip::Chip10;
  engine::Vec3 position;
};

// The recorded throws the bots replay; rows are addressed by index and the list grows
// with every chip that lands. A data asset of the scene.
struct AndarBhar_AiBot_Data {
  std::vector<Bot> bots;
  void AddData(const Bot& data) { bots.push_back(data); }
  std::vector<Bot>& GetData() { return bots; }
};

}  // namespace AndarBahar::Utility

// OnDrawResulData keeps its global name beside the game's BotsBets.
struct OnDrawResulData {
  std::vector<AndarBahar::Utility::BotsBets> botsBetsDetails;
  ENGINE_RECORD(OnDrawResulData, botsBetsDetails)
};
