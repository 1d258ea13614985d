// One frame of a busy scene: 2000 objects, 500 running routines and 200 tweens.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/tween.h"
#include "engine/world.h"

namespace {

using namespace std::chrono_literals;

// Builds a scene with a known load of components, routines and tweens, then times one world step
// per iteration. Spinner costs an Update call per frame and ticker a timed wake-up on the same
// objects, while the tweens go to objects without a Spinner.
struct Spinner : engine::Component {
  float angle = 0;
  void Update() override { angle += 1.0f; }
};

engine::Routine ticker(int* counter) {
  for (;;) {
    co_await engine::wait(0.05s);
    ++*counter;
  }
}

void BM_FrameOfBusyScene(benchmark::State& state) {
  auto& w = engine::world();
  w.reset();
  static int counter = 0;
  w.register_scene("Bench", [](engine::Scene& s) {
    for (int r = 0; r < 20; ++r) {
      auto* root = s.create("root" + std::to_string(r));
      for (int i = 0; i < 99; ++i) {
        auto* o = root->create_child("obj" + std::to_string(i));
        // i runs from 0 to 98, so 0, 4, ... 96 gives 25 Spinners per root and 500 over 20 roots;
        // 99 children plus the root itself, 20 times, make the 2000 objects.
        if (i % 4 == 0) o->AddComponent<Spinner>();
      }
    }
  });
  w.load_scene("Bench");
  w.step();
  int started = 0;
  w.for_each_object([&](engine::GameObject* o) {
    if (started >= 500) return;
    if (auto* s = o->GetComponent<Spinner>()) {
      s->StartCoroutine(ticker(&counter));
      ++started;
    }
  });
  int tweens = 0;
  w.for_each_object([&](engine::GameObject* o) {
    if (tweens >= 200 || o->GetComponent<Spinner>()) return;
    // Endless loops keep the tweens active however many frames the benchmark runs.
    engine::tween::move(o, {100, 50, 0}, engine::Seconds(2)).loops(-1, engine::LoopType::Yoyo);
    ++tweens;
  });
  for (auto _ : state) w.step();
  state.counters["tweens"] = engine::tween::active_count();
  state.counters["routines"] = static_cast<double>(w.routine_count());
  w.reset();
}
BENCHMARK(BM_FrameOfBusyScene)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
