// One frame of the Andar Bahar table during the deal, with every recorded bot throw and a
// chip of the player's on each spot on the table: the main thread's work per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "AndarBahar/Gameplay/AndarBahar_ChipController.h"
#include "AndarBahar/Gameplay/AndarBahar_RoundWinnerHandlercs.h"
#include "AndarBahar/Gameplay/AndarBahar_Timer.h"
#include "AndarBahar/UI/AndarBahar_UiHandler.h"
#include "Shared/AppSettings.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/world.h"
#include "scenes/lobby_scenes.h"

namespace {

namespace G = AndarBahar::Gameplay;

const char* kDeal =
    R"({"winNo":3,"win_andhar_bahar":0,"winPoint":0,"previousWin_single":[1,2,3,4,5,6],)"
    R"("Andar_Card_List":[0,14,28,42,3],"Bahar_Card_List":[5,19,33,47,8],"Balance":0})";

void BM_TableFrameDuringTheDeal(benchmark::State& state) {
  engine::TempFolder folder;
  engine::Preferences::reset_for_tests(folder.path());
  engine::install_fake_platform();
  engine::set_log_to_stderr(false);
  Shared::AppSettings::Get().host = "http://127.0.0.1:1";
  auto& prefs = engine::Preferences::instance();
  prefs.set_string("email", "1234567890");
  prefs.set_float("points", 1e6f);
  auto& w = engine::world();
  w.reset();
  w.register_scene("AndarBahar 1", scenes::build_andar_bahar_scene);
  w.load_scene("AndarBahar 1");
  w.step();
  w.step();
  auto* timer = G::AndarBahar_Timer::instance.get();
  auto* chips = G::AndarBahar_ChipController::Instance.get();
  auto* results = G::AndarBahar_RoundWinnerHandlercs::Instance.get();
  auto* ui = AndarBahar::UI::AndarBahar_UiHandler::Instance.get();
  timer->OnCurrentTime(R"({"gametimer":3,"previous_Wins":[],"RoundCount":1})");
  timer->OnTimerStart();
  // Every recorded row thrown by a bot seat, and the player's chip on every spot.
  const auto rows = chips->AndarBhar_Ai->bots;
  for (std::size_t i = 0; i < rows.size(); ++i)
    chips->CreateChip(rows[i].position, rows[i].chip, rows[i].spot, 8 + static_cast<int>(i % 5));
  for (const auto name : AndarBahar::Utility::kSpotNames) ui->roundStakes().Restore(std::string(name), 10);
  for (int s = 0; s < AndarBahar::Utility::kSpotCount; ++s)
    chips->CreateChip(chips->GetChipParent(static_cast<AndarBahar::Utility::Spots>(s))->world_position(),
                      Shared::Chip::Chip10, static_cast<AndarBahar::Utility::Spots>(s), 0);
  for (int i = 0; i < 30; ++i) w.step();  // the chips have landed
  ui->canPlaceBet = false;                // the deal holds its end until betting opens
  results->OnWin(kDeal);
  w.step();
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (!results->dealing() || results->dealt().size() >= 9) {
      state.PauseTiming();
      results->nextrounddelete();
      results->StopAllCoroutines();
      results->StartCoroutine(results->Move_Card_animation(results->andarcards, results->baharcards));
      state.ResumeTiming();
    }
    w.step();
    ++frames;
  }
  state.counters["chips"] = static_cast<double>(chips->ChipCount());
  state.counters["dealt_cards"] = static_cast<double>(results->CardList_ToDelete.size());
  state.counters["objects"] = [&] {
    double n = 0;
    w.for_each_object([&](engine::GameObject*) { ++n; });
    return n;
  }();
  w.reset();
}
BENCHMARK(BM_TableFrameDuringTheDeal)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
