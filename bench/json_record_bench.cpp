// Record <-> JSON costs on the per-event paths: a bet reply read, a join record written,
// a 25-field bet message written.
#include <benchmark/benchmark.h>

#include "engine/json_record.h"

namespace {

// Times three conversions between records and JSON text, with the input built before the loop so
// that only the conversion is measured. ENGINE_RECORD is given the field names of each struct, so
// a new field has to be added to that list as well as declared.
struct BetData {
  float balance = 0;
  ENGINE_RECORD(BetData, balance)
};
struct SendBetRes {
  int status = 0;
  std::string message;
  // Optional, so the record can tell a missing data object from a balance of 0.
  std::optional<BetData> data;
  ENGINE_RECORD(SendBetRes, status, message, data)
};
struct Player {
  std::string playerId, profilePic, balance, gameId;
  ENGINE_RECORD(Player, playerId, profilePic, balance, gameId)
};
struct BetMessage {
  std::string playerId = "VQ9876543210";
  // With playerId these 24 numbers make the 25 fields. Each keeps an initializer because
  // BM_WriteBetMessage default-initializes a const BetMessage.
  int a0 = 10, a1 = 20, a2 = 0, a3 = 0, a4 = 500, a5 = 0, a6 = 0, a7 = 0, a8 = 0, a9 = 0, a10 = 0, a11 = 0,
      a12 = 0, a13 = 0, a14 = 0, a15 = 0, a16 = 0, a17 = 0, a18 = 0, a19 = 0, a20 = 0, a21 = 0, a22 = 0, a23 = 1000;
  ENGINE_RECORD(BetMessage, playerId, a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17,
                a18, a19, a20, a21, a22, a23)
};

void BM_ReadBetReply(benchmark::State& state) {
  // SendBetRes has no field for "extra", so the read also covers a key the record does not know.
  const std::string text = R"({"status":200,"message":"Bet placed","data":{"balance":12345.5},"extra":[1,2,3]})";
  for (auto _ : state) benchmark::DoNotOptimize(engine::parse_record<SendBetRes>(text));
}
BENCHMARK(BM_ReadBetReply);

void BM_WriteJoinRecord(benchmark::State& state) {
  const Player p{"VQ9876543210", "", "VQ1250", "7"};
  for (auto _ : state) benchmark::DoNotOptimize(engine::dump_ordered(p));
}
BENCHMARK(BM_WriteJoinRecord);

void BM_WriteBetMessage(benchmark::State& state) {
  const BetMessage m;
  for (auto _ : state) benchmark::DoNotOptimize(engine::dump_general(m));
}
BENCHMARK(BM_WriteBetMessage);

}  // namespace

BENCHMARK_MAIN();
