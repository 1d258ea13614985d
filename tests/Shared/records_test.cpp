/*
 * Checks the records that cross the wire. Outgoing ones are compared as exact JSON text, replies
 * are parsed from literal strings and read field by field, and the list of bet chips goes through
 * both directions. The tests share no state, and a parse result is asserted to be there before
 * anything inside it is read.
 */
#include "Shared/Player.h"

#include <gtest/gtest.h>

#include "Shared/BetSpots.h"
#include "Shared/Chip.h"
#include "Shared/GameId.h"
#include "Shared/GameState.h"
#include "Shared/SendBet_Res.h"
#include "Shared/Spot.h"
#include "Shared/winclear.h"
#include "Shared/winneramount.h"
#include "engine/log.h"

namespace {

TEST(PlayerRecord, WrittenInFieldOrderWithUnsetTextsEmpty) {
  Shared::Player p;
  p.playerId = "VQ9876543210";
  p.balance = "VQ";
  p.gameId = "7";
  // Compared as text, not as parsed JSON, so a change of key order fails too.
  EXPECT_EQ(p.ToJson(), R"({"playerId":"VQ9876543210","profilePic":"","balance":"VQ","gameId":"7"})");
  // The lobby's record carries only the id; the other three are still present.
  Shared::Player lobby;
  lobby.playerId = "0";
  EXPECT_EQ(lobby.ToJson(), R"({"playerId":"0","profilePic":"","balance":"","gameId":""})");
}

TEST(EnumValues, MatchTheWire) {
  // A chip's value is its stake.
  const std::pair<Shared::Chip, int> chips[] = {
      {Shared::Chip::Chip10, 10},     {Shared::Chip::Chip20, 20},     {Shared::Chip::Chip25, 25},
      {Shared::Chip::Chip50, 50},     {Shared::Chip::Chip100, 100},   {Shared::Chip::Chip200, 200},
      {Shared::Chip::Chip500, 500},   {Shared::Chip::Chip1000, 1000}, {Shared::Chip::Chip2000, 2000},
      {Shared::Chip::Chip5000, 5000}, {Shared::Chip::Chip10000, 10000}};
  for (auto [c, v] : chips) EXPECT_EQ(Shared::ChipValue(c), v);
  EXPECT_EQ(static_cast<int>(Shared::Spot::right), 2);
  EXPECT_EQ(static_cast<int>(Shared::GameState::wait), 2);
  EXPECT_EQ(static_cast<int>(Shared::GameId::AndarBhar), 3);
}

TEST(ReplyRecords, MissingFieldsKeepTheirDefaults) {
  const auto full = engine::parse_record<SendBet_Res>(R"({"status":200,"message":"ok","data":{"balance":1250.5}})");
  ASSERT_TRUE(full && full->data);
  EXPECT_EQ(full->status, 200);
  EXPECT_EQ(full->data->balance, 1250.5);

  // No data: the record says so, and the receiver leaves the balance alone.
  const auto bare = engine::parse_record<SendBet_Res>(R"({"status":222,"message":"Your Bet Has Been Accepted"})");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->status, 222);
  EXPECT_FALSE(bare->data);

  const auto empty = engine::parse_record<SendBet_Res>("{}");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->status, 0);
  EXPECT_EQ(empty->message, "");
  EXPECT_FALSE(empty->data);

  // The status comes as text here and must still read as the number 200; text that is no number,
  // such as "abc" below, fails the whole record.
  const auto win = engine::parse_record<winneramount>(R"({"status":"200","data":{"Winamount":360}})");
  ASSERT_TRUE(win && win->data);
  EXPECT_EQ(win->status, 200);
  EXPECT_EQ(win->data->Winamount, 360);
  // An empty data object still counts as present, so the receiver has to test Winamount as well as
  // data.
  const auto win_empty_data = engine::parse_record<winneramount>(R"({"status":200,"data":{}})");
  ASSERT_TRUE(win_empty_data && win_empty_data->data);
  EXPECT_FALSE(win_empty_data->data->Winamount);  // no figure: the receiver keeps its own

  const auto clear = engine::parse_record<winclear>(R"({"message":"cleared"})");
  ASSERT_TRUE(clear);
  EXPECT_EQ(clear->status, 0);
  EXPECT_EQ(clear->message, "cleared");

  // A wrong shape is a reader failure, not a half-read record passed on.
  EXPECT_FALSE(engine::parse_record<winneramount>(R"({"status":"abc"})"));
  EXPECT_FALSE(engine::parse_record<SendBet_Res>("not json"));
}

TEST(BetSpots, AddsInPlaceAndRoundTripsItsAssetForm) {
  Shared::BetSpots spots;
  spots.AddData({{1.5f, -2, 0}, Shared::Chip::Chip500, Shared::Spot::middle, 3});
  // GetData hands out the list itself, so a chip pushed here must show up in chipDetails.
  spots.GetData().push_back({{0, 0, 0}, Shared::Chip::Chip10, Shared::Spot::right, 1});
  ASSERT_EQ(spots.chipDetails.size(), 2u);

  const auto text = spots.ToJson();
  // The first 61 characters end inside the key after spot. They pin the key order, the enums
  // written as numbers (middle as 1) and whole coordinates written with a decimal (-2 as -2.0).
  EXPECT_EQ(text.substr(0, 61), R"([{"target":{"x":1.5,"y":-2.0,"z":0.0},"chip":500,"spot":1,"sp)");
  const auto back = Shared::BetSpots::FromJson(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->chipDetails, spots.chipDetails);
}

TEST(BetSpots, RefusesUnknownChipsAndBadText) {
  // Must exist before the parsing starts: one log line is counted for each of the three refusals.
  // 15 is no chip, 3 is no spot, and a lone brace is broken JSON.
  engine::LogCapture log;
  EXPECT_FALSE(Shared::BetSpots::FromJson(R"([{"chip":15,"spot":0}])"));
  EXPECT_FALSE(Shared::BetSpots::FromJson(R"([{"chip":10,"spot":3}])"));
  EXPECT_FALSE(Shared::BetSpots::FromJson("{"));
  EXPECT_EQ(log.lines().size(), 3u);
  // Absent keys are no error: the empty entry is accepted and its chip falls back to Chip10.
  const auto defaults = Shared::BetSpots::FromJson(R"([{}])");
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->chipDetails[0].chip, Shared::Chip::Chip10);
}

}  // namespace
