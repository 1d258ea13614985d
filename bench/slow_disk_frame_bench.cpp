// Frames that save on a slow disk (every fsync takes 1.5 s, by the write hook): the Joker
// Bonus bet, which stores the balance at every tap, and a last-round file saved each frame.
// The frame only queues the write; the writer thread waits for the disk. For contrast, the
// same write made on the frame itself. Wall-clock times: a frame that waits on the disk sleeps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "JokerBonus/Scripts/GameHandler.h"
#include "Shared/savebinary.h"
#include "engine/file_writer.h"
#include "engine/files.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/world.h"
#include "scenes/register_all.h"

namespace {

constexpr auto kSlowSync = std::chrono::milliseconds(1500);

struct SlowDisk {
  SlowDisk() {
    engine::set_write_hook([](engine::WriteStep step, const std::filesystem::path&) {
      if (step == engine::WriteStep::Sync) std::this_thread::sleep_for(kSlowSync);
      return true;
    });
  }
  ~SlowDisk() {
    engine::flush_file_writes();
    engine::set_write_hook({});
  }
};

struct GameWorld {
  engine::TempFolder data;
  explicit GameWorld(const char* scene) {
    engine::world().reset();
    engine::install_fake_platform();
    engine::Preferences::reset_for_tests(data.path());
    engine::Preferences::instance().set_float("points", 1e6f);
    scenes::register_all();
    engine::world().register_scene("Blank", [](engine::Scene&) {});
    engine::world().load_scene(scene);
    engine::world().step();
    engine::world().step();
  }
  ~GameWorld() {
    engine::world().reset();
    engine::set_platform(nullptr);
  }
};

template <class Fn>
void timed_frame(double& slowest_ms, Fn&& fn) {
  const auto t0 = std::chrono::steady_clock::now();
  fn();
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - t0;
  slowest_ms = std::max(slowest_ms, took.count());
}

// Each frame taps Bet once: the balance goes to "points" and the store to the writer.
void BM_JokerBetFrameOnASlowDisk(benchmark::State& state) {
  GameWorld w("JokerBonusGameScene");
  GameHandler* game = engine::world().find_object_of_type<GameHandler>();
  SlowDisk disk;
  double slowest = 0;
  for (auto _ : state) {
    timed_frame(slowest, [&] {
      game->Bet();
      engine::world().step(engine::Seconds(1.0 / 60));
    });
  }
  state.counters["slowest_frame_ms"] = slowest;
}
BENCHMARK(BM_JokerBetFrameOnASlowDisk)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(600);

// Each frame saves the roulette's last-round file, as a pause with confirmed bets does.
void BM_LastRoundSaveFrameOnASlowDisk(benchmark::State& state) {
  GameWorld w("Blank");
  SlowDisk disk;
  double slowest = 0;
  for (auto _ : state) {
    timed_frame(slowest, [&] {
      savebinary::savefunctionroulette();
      engine::world().step(engine::Seconds(1.0 / 60));
    });
  }
  state.counters["slowest_frame_ms"] = slowest;
}
BENCHMARK(BM_LastRoundSaveFrameOnASlowDisk)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(600);

// The contrast: the same file written on the frame waits out the disk every time.
void BM_WriteOnTheFrameOnASlowDisk(benchmark::State& state) {
  engine::TempFolder data;
  SlowDisk disk;
  double slowest = 0;
  for (auto _ : state) {
    timed_frame(slowest, [&] { engine::write_file_atomic(data / "roulette.nms", "a round's bets"); });
  }
  state.counters["slowest_frame_ms"] = slowest;
}
BENCHMARK(BM_WriteOnTheFrameOnASlowDisk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
