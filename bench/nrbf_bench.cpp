// Save and load of a full roulette round (ten lists of 37 entries): the record as bytes,
// and the whole file step with its atomic write.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "Shared/last_round_holders.h"
#include "Shared/savebinary.h"

namespace {

// Times the saving and restoring of a roulette round, as a byte string in memory and through a
// file. The round lives in static members of Roulettelast, so no list is passed to savebinary;
// each benchmark first makes a Folder for the preferences and then fills the round. The load
// benchmarks clear the lists on each pass, inside the timed loop, so every restore starts from
// empty lists and the clearing counts in the figure.
constexpr int entries = 37;

void clear_lists() {
  using R = Roulettelast;
  R::Straightbetlast.clear(), R::StraightValuelast.clear(), R::Splittbetlast.clear();
  R::SplitValuelast.clear(), R::Streetbetlast.clear(), R::StreetValuelast.clear();
  R::CornerBetlast.clear(), R::CornerValuelast.clear(), R::Linebetlast.clear();
  R::LineValuelast.clear();
}

void fill_full_round() {
  using R = Roulettelast;
  // The lists are static and outlive a benchmark run; without this, a second fill would leave 74
  // entries in each.
  clear_lists();
  for (int i = 0; i < entries; ++i) {
    const std::string n = std::to_string(i);
    R::Straightbetlast.push_back(i), R::StraightValuelast.push_back(10 + i);
    // For i = 3 the split key is 3_4; the street, corner and line keys repeat the number three,
    // four and six times, so the street key is 3_3_3.
    R::Splittbetlast.push_back(n + "_" + std::to_string(i + 1)), R::SplitValuelast.push_back(20);
    R::Streetbetlast.push_back(n + "_" + n + "_" + n), R::StreetValuelast.push_back(30);
    R::CornerBetlast.push_back(n + "_" + n + "_" + n + "_" + n), R::CornerValuelast.push_back(40);
    R::Linebetlast.push_back(n + "_" + n + "_" + n + "_" + n + "_" + n + "_" + n);
    R::LineValuelast.push_back(50);
  }
  R::deviceid = "0123456789";
  R::winnervalue = 100, R::round = 42, R::totalbets = 5000;
}

struct Folder {
  Folder() {
    // tmp is declared below, but members are constructed before this body runs, so its path can be
    // used here.
    engine::Preferences::reset_for_tests(tmp.path());
    engine::Preferences::instance().set_string("email", "0123456789");
  }
  engine::TempFolder tmp;
};

void BM_RouletteSaveRecord(benchmark::State& state) {
  Folder folder;
  fill_full_round();
  std::size_t size = 0;
  for (auto _ : state) {
    std::string bytes = savebinary::encoderoulette();
    size = bytes.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_RouletteSaveRecord)->Unit(benchmark::kMicrosecond);

void BM_RouletteLoadRecord(benchmark::State& state) {
  Folder folder;
  fill_full_round();
  // Encoded before the loop, because the first clear_lists empties the lists it is made from.
  const std::string bytes = savebinary::encoderoulette();
  for (auto _ : state) {
    clear_lists();  // as a game does before it restores
    if (!savebinary::decoderoulette(bytes, "bench")) state.SkipWithError("not restored");
    benchmark::DoNotOptimize(Roulettelast::Straightbetlast.data());
  }
}
BENCHMARK(BM_RouletteLoadRecord)->Unit(benchmark::kMicrosecond);

void BM_RouletteSaveFile(benchmark::State& state) {
  Folder folder;
  fill_full_round();
  for (auto _ : state)
    if (!savebinary::savefunctionroulette()) state.SkipWithError("not saved");
}
BENCHMARK(BM_RouletteSaveFile)->Unit(benchmark::kMicrosecond);

void BM_RouletteLoadFile(benchmark::State& state) {
  Folder folder;
  fill_full_round();
  // This run has its own temporary folder, so the file is written once here to give the loop
  // something to load.
  savebinary::savefunctionroulette();
  for (auto _ : state) {
    clear_lists();
    if (!savebinary::LoadPlayerroulette()) state.SkipWithError("not restored");
  }
}
BENCHMARK(BM_RouletteLoadFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
