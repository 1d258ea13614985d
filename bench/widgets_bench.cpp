// A busy table's frame with the engine services running: 2000 objects, 200 looping
// tweens, 50 animators, 20 flip-books; and the console's screen description of it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/animation.h"
#include "engine/console.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace {

using namespace std::chrono_literals;

// Each of the 20 roots counts as an object beside its 99 children, which gives 20 * 100 = 2000.
void build_table(engine::World& w) {
  w.register_scene("Table", [](engine::Scene& s) {
    for (int r = 0; r < 20; ++r) {
      auto* root = s.create("root" + std::to_string(r));
      for (int i = 0; i < 99; ++i) {
        auto* o = root->create_child("obj" + std::to_string(i));
        // Labels fall on i = 0, 10, ... 90 and buttons on i = 1, 26, 51 and 76, so a root has ten
        // labels and four buttons and no child carries both.
        if (i % 10 == 0) o->AddComponent<engine::Text>("label " + std::to_string(i));
        if (i % 25 == 1) o->AddComponent<engine::Button>();
      }
    }
  });
  w.load_scene("Table");
  w.step();
}

// Hands out the services in visiting order through one else-if chain, so an object gets at most
// one kind: the first 200 a tween, the next 50 an animator, the next 20 a flip-book, and the rest
// stay plain.
void start_services(engine::World& w) {
  int tweens = 0, animators = 0, books = 0;
  w.for_each_object([&](engine::GameObject* o) {
    if (tweens < 200) {
      engine::tween::move_local(o, {100, 50, 0}, 0.7s).loops(-1, engine::LoopType::Yoyo).ease(engine::Ease::InOutSine);
      ++tweens;
    } else if (animators < 50) {
      auto* a = o->AddComponent<engine::Animator>();
      // Nothing here sets "go", so the animators stay in the looping Idle state, where the event
      // at half a second belongs.
      a->add_state("Idle", 1s, true).add_state("Spin", 2s).add_transition("Idle", "Spin", {engine::AnimatorCondition::when("go")});
      a->add_event("Idle", 0.5s, [] {});
      ++animators;
    } else if (books < 20) {
      o->AddComponent<engine::Image>();
      o->AddComponent<engine::SpriteAnimation>(std::vector<std::string>{"a", "b", "c", "d"}, 12.5f, true)->play();
      ++books;
    }
  });
}

void BM_FrameWithTweensAndAnimators(benchmark::State& state) {
  auto& w = engine::world();
  w.reset();
  build_table(w);
  start_services(w);
  for (auto _ : state) w.step();
  // Read before the reset, while the run's tweens are still there to count.
  state.counters["tweens"] = static_cast<double>(engine::tween::active_count());
  w.reset();
}
BENCHMARK(BM_FrameWithTweensAndAnimators)->Unit(benchmark::kMicrosecond);

// No services are started and the world is not stepped in the loop, so each pass describes the
// same unchanged tree.
void BM_DescribeScreen(benchmark::State& state) {
  auto& w = engine::world();
  w.reset();
  build_table(w);
  std::size_t lines = 0;
  for (auto _ : state) {
    auto d = engine::describe_scene_tree();
    lines = d.size();
    benchmark::DoNotOptimize(d);
  }
  state.counters["lines"] = static_cast<double>(lines);
  w.reset();
}
BENCHMARK(BM_DescribeScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
