// A frame of the Dragon vs Tiger table during the reveal, with every seat's chips in
// flight: each quarter second all six bots, the online seat, the player and two other
// players put chips on the spots, and a result is revealed every second. With and without
// the console front end describing the screen.
#include <benchmark/benchmark.h>

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include <nlohmann/json.hpp>

#include "DragonScripts/Dragon.ServerStuff/ServerStuff.h"
#include "DragonScripts/Gameplay/Bots.h"
#include "DragonScripts/Gameplay/Chips.h"
#include "engine/console.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "scenes/lobby_scenes.h"

namespace {

namespace G = Dragon::Gameplay;
using json = nlohmann::json;

struct NullBuffer : std::streambuf {
  int overflow(int c) override { return c; }
};

engine::GameObject* find(const std::string& name) {
  engine::GameObject* found = nullptr;
  engine::world().for_each_object([&](engine::GameObject* o) {
    if (!found && o->name() == name) found = o;
  });
  return found;
}

void deliver(Dragon::ServerStuff::ServerResponse* r, const std::string& event, const json& payload) {
  r->Deliver(event, payload.dump());
}

// Every seat's recorded chips, the player's ten and two other players'.
int burst(Dragon::ServerStuff::ServerResponse* r) {
  auto* chips = G::ChipController::Instance.get();
  int made = 0;
  std::vector<G::Bot*> bots;
  for (int i = 1; i <= 6; ++i) bots.push_back(find("Bot" + std::to_string(i))->GetComponent<G::Bot>());
  for (auto* bot : bots)
    for (const auto& d : bot->chipData) chips->CreateBotsChips(d), ++made;
  for (const auto& d : G::OnlinePlayerBets::Intsance->chipData) chips->CreateBotsChips({d.target, d.chip, d.spot, 0}), ++made;
  for (int i = 0; i < 10; ++i) chips->CreatePlayerChip({{}, Shared::Chip::Chip10, static_cast<Shared::Spot>(i % 3), 0}), ++made;
  for (int spot = 0; spot < 3; spot += 2) {
    deliver(r, "OnChipMove", {{"playerId", "9" + std::to_string(spot)}, {"chip", 100}, {"spot", spot}});
    ++made;
  }
  return made;
}

void BM_DragonRevealFrame(benchmark::State& state) {
  const bool with_console = state.range(0) != 0;
  engine::TempFolder folder;
  engine::set_log_sink([](engine::LogLevel, const std::string&) {});
  auto& w = engine::world();
  w.reset();
  engine::install_fake_platform();
  engine::Preferences::reset_for_tests(folder.path());
  w.register_scene("DragonScene", scenes::build_dragon_scene);
  w.load_scene("DragonScene");
  w.step();
  w.step();
  NullBuffer null;
  std::ostream sink(&null);
  std::unique_ptr<engine::ConsoleFrontEnd> console;
  if (with_console) console = std::make_unique<engine::ConsoleFrontEnd>(sink);
  auto* response = find("Table")->GetComponent<Dragon::ServerStuff::ServerResponse>();
  json seats = json::array();
  for (int i = 0; i < 6; ++i) seats.push_back({{"name", "bot"}, {"balance", 5000}, {"win", 50}, {"avatarNumber", i}});
  deliver(response, "OnCurrentTimer", {{"previousWins", {0, 1, 2}}, {"botsBetsDetails", seats}, {"balance", "1e9"}});
  const json result = {{"winNo", {3, 9}}, {"previousWins", {0, 1, 2, 2, 1, 0, 0, 1, 2, 2}}, {"winningSpot", 2},
                       {"botsBetsDetails", seats}, {"RandomWinAmount", 300}};
  long frame = 0, chips = 0;
  double tweens = 0;
  for (auto _ : state) {
    // The events' handling counts too: it runs in the frame that hands them over.
    if (frame % 15 == 0) {
      deliver(response, "OnTimerStart", json::object());
      chips += burst(response);
      if (frame % 60 == 0) deliver(response, "OnWinNo", result);
    }
    w.step();
    tweens += static_cast<double>(engine::tween::active_count());
    ++frame;
  }
  state.counters["chips_per_burst"] = static_cast<double>(chips) / static_cast<double>((frame + 14) / 15);
  state.counters["tweens_per_frame"] = tweens / static_cast<double>(frame);
  console.reset();
  w.reset();
  engine::set_log_sink({});
}
BENCHMARK(BM_DragonRevealFrame)->Arg(0)->Arg(1)->ArgName("console")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
