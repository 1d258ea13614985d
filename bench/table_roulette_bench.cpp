// The table roulette: a frame of the table during the spin with a chip on every bet button,
// and a save and load of a full table.
#include <benchmark/benchmark.h>

#include "Scripts/Assets.h"
#include "Scripts/Commands/Commands.h"
#include "Scripts/Infrastructure/Gateways.h"
#include "engine/input.h"
#include "engine/json_record.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/world.h"
#include "scenes/table_roulette_scenes.h"

namespace {

void BM_FrameOfTheSpinWithEveryButtonStaked(benchmark::State& state) {
  engine::TempFolder folder;
  engine::install_fake_platform();
  engine::Preferences::reset_for_tests(folder.path());
  auto& w = engine::world();
  w.reset();
  Scripts::Assets::reset();
  auto& a = Scripts::assets();
  w.register_scene("Game", scenes::build_table_roulette_scene);
  w.register_scene("Reward", scenes::build_reward_scene);
  w.load_scene("Game");
  // Lets 3.5 seconds of world time pass before the first tap.
  w.run_for(engine::Seconds(3.5));
  // The chip has to be chosen before the loop, since the taps place whichever chip is selected.
  a.table.currentChipSelected = a.table.find_chip(ViewModel::KeyFicha::Chip10);
  for (auto& b : a.buttons) {
    auto* obj = w.find(b.buttonName, true);
    engine::Input::tap(obj);
  }
  w.step();
  // The round reaches its spin by its own course, with 30 seconds of world time as the limit.
  w.run_until([&a] { return a.round.phase() == ViewModel::TablePhase::Spinning; }, engine::Seconds(30));
  w.run_for(engine::Seconds(4));  // the wheel at full speed
  for (auto _ : state) {
    // A frame outside the spin would be cheaper or different work, so the run is reported as an
    // error and not averaged in.
    if (a.round.phase() != ViewModel::TablePhase::Spinning) {
      state.SkipWithError("the spin ended");
      break;
    }
    // With 2000 iterations the timed part covers 2000 / 600, about 3.3 seconds of world time, on
    // top of the 4 seconds already run.
    w.step(engine::Seconds(1.0 / 600));  // short frames keep the spin going through the run
  }
  state.counters["chips"] = static_cast<double>(a.table.currentTable.size());
  w.reset();
  Scripts::Assets::reset();
}
BENCHMARK(BM_FrameOfTheSpinWithEveryButtonStaked)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_SaveRecordOfAFullTable(benchmark::State& state) {
  ViewModel::CharacterMoney money;
  money.characterMoney = 9000;
  ViewModel::CharacterTable table;
  table.tableName = "Kenzo318";
  // The table keeps the address of the local money object, which must therefore live as long as
  // the table is used.
  table.characterMoney = &money;
  for (auto& b : Scripts::assets().buttons) table.currentTableInGame.push_back({b.buttonName, "Chip100"});
  for (auto _ : state) {
    // A round trip in two layers: the round becomes text and is parsed back, and its playerTable
    // is itself text that needs a second parse to give the chips.
    const std::string text = engine::dump_ordered(Commands::SaveRoundCmd::make_round(table));
    auto back = engine::parse_record<ViewModel::Round>(text);
    auto chips = engine::parse_record<ViewModel::Table>(back->playerTable);
    benchmark::DoNotOptimize(chips);
  }
}
BENCHMARK(BM_SaveRecordOfAFullTable)->Unit(benchmark::kMicrosecond);


}  // namespace

BENCHMARK_MAIN();
