// The HTTP games' main-thread work: the Joker Bonus hand check, and a frame of the Bingo
// and Joker Bonus scenes while a round is revealed (reply handling, marks, line check,
// card copies and holds), without the network.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <ctime>

#include "Bingo/Gameplay.h"
#include "JokerBonus/Scripts/GameHandler.h"
#include "JokerBonus/Scripts/HandEvaluator.h"
#include "engine/audio.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/world.h"
#include "scenes/lobby_scenes.h"
#include "scenes/register_all.h"

namespace {

using JokerHands::CardValue;

void BM_EvaluateHand(benchmark::State& state) {
  const std::array<std::array<CardValue, 5>, 6> hands = {{
      {{{Rank::Ace, Suit::Spades}, {Rank::King, Suit::Spades}, {Rank::Queen, Suit::Spades}, {Rank::Jack, Suit::Spades}, {Rank::Ten, Suit::Spades}}},
      {{{Rank::Queen, Suit::Hearts}, {Rank::Seven, Suit::Clubs}, {Rank::Queen, Suit::Spades}, {Rank::Seven, Suit::Hearts}, {Rank::Queen, Suit::Diamonds}}},
      {{{Rank::Two, Suit::Hearts}, {Rank::Six, Suit::Clubs}, {Rank::Four, Suit::Diamonds}, {Rank::Five, Suit::Spades}, {Rank::Three, Suit::Hearts}}},
      {{{Rank::Ten, Suit::Hearts}, {Rank::Ten, Suit::Clubs}, {Rank::Three, Suit::Diamonds}, {Rank::Six, Suit::Spades}, {Rank::Nine, Suit::Hearts}}},
      {{{Rank::Jack, Suit::Hearts}, {Rank::Jack, Suit::Clubs}, {Rank::Three, Suit::Diamonds}, {Rank::Six, Suit::Spades}, {Rank::Nine, Suit::Hearts}}},
      {{{Rank::Two, Suit::Clubs}, {Rank::Five, Suit::Clubs}, {Rank::Eight, Suit::Clubs}, {Rank::Jack, Suit::Clubs}, {Rank::King, Suit::Clubs}}},
  }};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(JokerHands::Evaluate(hands[i]));
    i = (i + 1) % hands.size();
  }
}
BENCHMARK(BM_EvaluateHand);

// The slowest frame seen, beside the mean that the benchmark reports; on the thread's own
// CPU clock, so a busy machine taking the core away does not count.
double thread_us() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}
template <class Fn>
void timed_frame(double& slowest_us, Fn&& fn) {
  const double t0 = thread_us();
  fn();
  slowest_us = std::max(slowest_us, thread_us() - t0);
}

struct GameWorld {
  engine::TempFolder data;
  GameWorld(const char* scene) {
    engine::world().reset();
    engine::install_fake_platform();
    engine::Preferences::reset_for_tests(data.path());
    engine::Preferences::instance().set_float("points", 1e6f);
    scenes::register_all();
    engine::world().load_scene(scene);
    engine::world().step();
    engine::world().step();
  }
  ~GameWorld() {
    engine::world().reset();
    engine::set_platform(nullptr);
  }
};

// Every frame is one of a reveal: the five numbers, then the line check, then the next reply.
void BM_BingoRevealFrame(benchmark::State& state) {
  GameWorld w("Bingo");
  Gameplay* game = Gameplay::instance.get();
  BingoBetsPlacedData reply;
  reply.status = 200;
  reply.data.win_amount = 10;
  reply.data.bingo = {scenes::bingo_ticket_number(0, 0), scenes::bingo_ticket_number(0, 1),
                      scenes::bingo_ticket_number(0, 2), scenes::bingo_ticket_number(3, 12), 20, 1};
  const std::array<std::int32_t, 6> sent{2, 0, 0, 1, 0, 0};
  double slowest = 0;
  for (auto _ : state) {
    timed_frame(slowest, [&] {
      if (!game->Busy()) game->OnBetReply(reply, sent);
      engine::world().step(engine::Seconds(1.0 / 60));
    });
  }
  state.counters["slowest_us"] = slowest;
}
BENCHMARK(BM_BingoRevealFrame)->Unit(benchmark::kMicrosecond);

// Every other frame deals a hand (copies, holds, hand check, row blink); the others reset it.
void BM_JokerDealFrame(benchmark::State& state) {
  GameWorld w("JokerBonusGameScene");
  GameHandler* game = engine::world().find_object_of_type<GameHandler>();
  JokerBonusBetsPlacedData reply;
  reply.status = 200;
  reply.data.cards = {{9, 0}, {9, 2}, {2, 1}, {6, 3}, {11, 2}};
  double slowest = 0;
  for (auto _ : state) {
    timed_frame(slowest, [&] {
      if (game->dealCount == 0) {
        game->SetBetValue(1);
        game->OnDealReply(reply);
      } else {
        game->ResetGame();
      }
      engine::world().step(engine::Seconds(1.0 / 60));
    });
    engine::AudioBackend::get().clear();  // the play record would otherwise grow with every deal
  }
  state.counters["slowest_us"] = slowest;
}
BENCHMARK(BM_JokerDealFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
