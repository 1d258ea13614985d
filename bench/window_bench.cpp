// Drawing a whole picture in the window front end (SDL's offscreen driver, software
// renderer): the lobby, and the table roulette with a chip on every bet button.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Scripts/Assets.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/window.h"
#include "engine/world.h"
#include "scenes/register_all.h"

namespace {

void draw_scene(benchmark::State& state, const char* scene, bool stake_every_button) {
  // SDL picks its video driver when video starts, so this must come before the window is made. The
  // final 1 replaces a value already in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::TempFolder folder;
  engine::set_platform(std::make_unique<engine::DesktopPlatform>());
  engine::Preferences::reset_for_tests(folder.path());
  auto& w = engine::world();
  w.reset();
  Scripts::Assets::reset();
  engine::WindowFrontEnd window(engine::WindowFrontEnd::Options{1280, 720, true});
  // Without a window there is nothing to measure; the benchmark is marked as failed with the
  // window's own message and the scene is not loaded.
  if (!window.ok()) {
    state.SkipWithError(window.error().c_str());
    return;
  }
  scenes::register_all();
  w.load_scene(scene);
  w.run_for(engine::Seconds(3.5));
  // The chip is selected before the taps that place it, and the two steps let the world take them
  // in before drawing begins.
  if (stake_every_button) {
    auto& a = Scripts::assets();
    a.table.currentChipSelected = a.table.find_chip(ViewModel::KeyFicha::Chip10);
    for (auto& b : a.buttons) engine::Input::tap(w.find(b.buttonName, true));
    w.step();
    w.step();
  }
  // Only the drawing is timed. The world stands still, so every pass draws the same state of the
  // scene.
  for (auto _ : state) window.draw();
  w.reset();
  Scripts::Assets::reset();
}

void BM_DrawLobby(benchmark::State& state) { draw_scene(state, "MainScene", false); }
void BM_DrawTableRouletteWithChips(benchmark::State& state) { draw_scene(state, "Game", true); }
BENCHMARK(BM_DrawLobby)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawTableRouletteWithChips)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
