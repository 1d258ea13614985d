/*
 * Packs each Bingo operation into a form request: the player id goes in the "email" field, a bet
 * adds its six stakes as one bracketed text, a double-up adds the choice. The callbacks are moved
 * into the routine that comes back, so nothing is kept here between calls.
 */
#include "Bingo/BingoAPIHandler.h"

#include <utility>

// A ticket is known only by its place in the list, so a stake of zero is written out too; leaving
// it out would shift the later stakes to other tickets.
std::string BingoAPIHandler::TargetBet(const std::array<std::int32_t, 6>& stakes) {
  std::string out = "[";
  for (std::size_t i = 0; i < stakes.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(stakes[i]);
  }
  return out + "]";
}

engine::Routine BingoAPIHandler::BetsPlaced(const std::string& playerId, const std::array<std::int32_t, 6>& stakes,
                                            std::function<void(const BingoBetsPlacedData&)> callback, Failed failed) {
  // Of the four requests only this one sets the bet flag.
  return Shared::GameFormRequest<BingoBetsPlacedData>(
      "/user/bingoBetsPlaced", {{"email", playerId}, {"target_bet", TargetBet(stakes)}}, std::move(callback),
      std::move(failed), {.bet = true});
}

engine::Routine BingoAPIHandler::BigSmall(const std::string& playerId, const std::string& choice,
                                          std::function<void(const BigSmaller&)> callback, Failed failed) {
  return Shared::GameFormRequest<BigSmaller>("/user/bingoDoubleUp", {{"email", playerId}, {"choice", choice}},
                                             std::move(callback), std::move(failed));
}

engine::Routine BingoAPIHandler::TakeAmount(const std::string& playerId,
                                            std::function<void(const TakeBalance&)> callback, Failed failed) {
  return Shared::GameFormRequest<TakeBalance>("/user/bingoTakeAmount", {{"email", playerId}}, std::move(callback),
                                              std::move(failed));
}

engine::Routine BingoAPIHandler::GetBalance(const std::string& playerId,
                                            std::function<void(const PlayerBalanceData&)> callback, Failed failed) {
  return Shared::GameFormRequest<PlayerBalanceData>("/user/bingoGetBalance", {{"email", playerId}},
                                                    std::move(callback), std::move(failed));
}
