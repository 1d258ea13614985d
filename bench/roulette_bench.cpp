// The roulette table's hot paths: the bet record of a full table (every spot staked) built
// and written, and one frame of the table's scene while the wheel spins.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

#include "Roulette/BetBoard.h"
#include "Roulette/RouletteScreen.h"
#include "Roulette/RouletteWheelController.h"
#include "engine/console.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/world.h"
#include "scenes/register_all.h"

namespace {

using Roulette::Gameplay::RouletteScreen;

// Gives the console front end a stream with no destination. With no put area set, each character
// written reaches overflow, and handing the character back reports success, so the stream stays
// good and the text is still formatted before it is dropped.
struct NullBuf : std::streambuf {
  int overflow(int c) override { return c; }
};

// Preferences are pointed at the caller's folder before the points are set, so the balance lands
// there. The folder has to outlive the scene, which is why the caller owns it and passes it in.
// The returned pointer is borrowed.
RouletteScreen* load_table(engine::TempFolder& data) {
  engine::set_log_sink([](engine::LogLevel, const std::string&) {});
  engine::world().reset();
  engine::Preferences::reset_for_tests(data.path());
  engine::install_fake_platform();
  engine::Preferences::instance().set_float("points", 1e7f);
  scenes::register_all();
  engine::world().load_scene("New_RouletteGame");
  for (int i = 0; i < 3; ++i) engine::world().step();
  return RouletteScreen::Instance.get();
}

// Every spot of the table's board staked once, keyed as the scene names them.
Roulette::Gameplay::BetLists full_table(RouletteScreen* s) {
  Roulette::Gameplay::BetLists b;
  // The two lists are parallel: the stake at an index belongs to the number at the same index.
  for (int n = 0; n < Roulette::Gameplay::kPockets; ++n) {
    b.StraightUpBets.push_back(n);
    b.StraightUpValue.push_back(10);
  }
  // Appends each spot's name and its stake of 20 in step, so names and values keep matching
  // indexes. The grid is rebuilt once from the finished list of names; a null grid skips that.
  auto add = [&](const std::vector<engine::Weak<engine::GameObject>>& spots, std::vector<std::string>& names,
                 std::vector<int>& values, std::vector<std::vector<int>>* grid) {
    for (const auto& spot : spots) {
      names.push_back(spot->name());
      values.push_back(20);
    }
    if (grid) Roulette::Gameplay::RebuildGrid(names, *grid);
  };
  add(s->SplitBets_Button, b.SplitBets, b.SplitValue, &b.SplitArray);
  add(s->StreetBets_Button, b.StreetBets, b.StreetValue, &b.StreetArray);
  add(s->CornerBets_Button, b.CornerBets, b.CornerValue, &b.CornerArray);
  add(s->LineBets_Button, b.LineBets, b.LineValue, &b.LineArray);
  add(s->SpecificBets_Button, b.SpecificBets, b.SpecificValue, nullptr);
  // Unlike the grids above, this holds the numbers of one name only, the last specific bet, so
  // that list must not be empty here.
  b.SpecificArray = Roulette::Gameplay::NumbersOfName(b.SpecificBets.back());
  for (int i = 0; i < Roulette::Gameplay::kOutsideCount; ++i)
    b.OutsideStake(static_cast<Roulette::Gameplay::Outside>(i)) = 50;
  // Summed last, when every stake has been entered.
  b.totalBets = b.StakeSum();
  return b;
}

// The board is built once and stays const, so the loop times only the payout tables, the record
// and its text.
void BM_BetRecordOfAFullTable(benchmark::State& state) {
  engine::TempFolder data;
  RouletteScreen* s = load_table(data);
  const Roulette::Gameplay::BetLists board = full_table(s);
  state.counters["spots"] = static_cast<double>(board.StraightUpBets.size() + board.SplitBets.size() +
                                                board.StreetBets.size() + board.CornerBets.size() +
                                                board.LineBets.size() + board.SpecificBets.size() + 12);
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Fresh zeroed tables on each pass keep one iteration's sums out of the next.
    Roulette::Gameplay::NumberTable payout{}, stake{};
    Roulette::Gameplay::betstesting(board, payout, stake);
    const auto record = Roulette::Gameplay::MakeBets(board, payout, stake, "VQ1234567890");
    const std::string text = Roulette::Gameplay::WriteBets(record);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  // The world is cleared while the temporary folder still exists; the folder goes when the
  // function returns.
  engine::world().reset();
}
BENCHMARK(BM_BetRecordOfAFullTable)->Unit(benchmark::kMicrosecond);

// One 60-fps frame of the table, every spot staked, while the wheel turns and the ball runs;
// the console front end looks at the screen as the program's does.
void BM_TableFrameDuringTheSpin(benchmark::State& state) {
  engine::TempFolder data;
  RouletteScreen* s = load_table(data);
  NullBuf buf;
  std::ostream out(&buf);
  engine::ConsoleFrontEnd console(out);
  s->eventhandler->SetActive(true);
  s->canPlaceBet = true;
  for (const auto& cell : s->BetsNumber) s->AddBets(cell->child(1));
  // The list holds pointers, so the button vectors are walked in place and not copied.
  for (auto* list : {&s->SplitBets_Button, &s->CornerBets_Button, &s->dozenBets_button, &s->redBets_button})
    for (const auto& spot : *list) s->AddBets(spot.get());
  auto* wheel = Roulette::Gameplay::RouletteWheelController::instance.get();
  s->StartCoroutine(s->Timer(20));
  for (auto _ : state) {
    // A finished spin is restarted with the clock paused, so the cost of starting one stays out of
    // the frame time while every timed frame still has a turning wheel.
    if (!wheel->IsSpinning()) {
      state.PauseTiming();
      wheel->Spin(17);
      s->_isSpinning = true;
      state.ResumeTiming();
    }
    engine::world().step(engine::Seconds(1.0 / 60));
  }
  engine::world().reset();
}
BENCHMARK(BM_TableFrameDuringTheSpin)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
