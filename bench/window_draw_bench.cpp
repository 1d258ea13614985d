// A frame of four tables as the window front end draws them at 1920x1080 on SDL's software
// renderer (offscreen driver): the double-zero roulette during its spin, Triple Chance with
// its wheels turning, Andar Bahar during the deal, Fun Target waiting for its next round.
// "draw_ms" is the front end's own share of the frame; the rest is the table's logic.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "AndarBahar/Gameplay/AndarBahar_ChipController.h"
#include "AndarBahar/Gameplay/AndarBahar_RoundWinnerHandlercs.h"
#include "AndarBahar/Gameplay/AndarBahar_Timer.h"
#include "AndarBahar/UI/AndarBahar_UiHandler.h"
#include "FunTargetScripts/Gameplay/FunTargetDecorations.h"
#include "Roulette/RouletteScreen.h"
#include "Roulette/RouletteWheelController.h"
#include "Shared/AppSettings.h"
#include "Shared/SocketLookup.h"
#include "TripleFun/TripleFunScreen.h"
#include "TripleFun/TripleFunWheel.h"
#include "TripleFun/UiAnimation.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/window.h"
#include "engine/world.h"
#include "net/socket_client.h"
#include "scenes/register_all.h"

namespace {

// The world, a never-connected socket and a hidden window, for one benchmark.
struct Table {
  // Members are destroyed in reverse order, so the folder, declared first, outlasts the socket and
  // the window.
  engine::TempFolder data;
  std::unique_ptr<net::SocketClient> socket;
  std::unique_ptr<engine::WindowFrontEnd> window;
  // Readings taken by start() and subtracted in report(), because the window's own totals run from
  // its creation.
  std::chrono::nanoseconds draw_at_start{0};
  std::uint64_t pixels_at_start = 0, frames_at_start = 0;

  // The order matters: preferences move to the temporary folder before values are stored, and the
  // socket and window exist before the scene loads, so its objects can find both from their first
  // step.
  explicit Table(const char* scene) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::set_log_sink([](engine::LogLevel, const std::string&) {});
    engine::world().reset();
    engine::Preferences::reset_for_tests(data.path());
    engine::set_platform(std::make_unique<engine::DesktopPlatform>());
    Shared::AppSettings::Get().host = "http://127.0.0.1:1";
    auto& prefs = engine::Preferences::instance();
    prefs.set_string("email", "1234567890");
    prefs.set_float("points", 1e6f);
    net::SocketSettings settings;
    settings.host = "127.0.0.1:1";
    socket = std::make_unique<net::SocketClient>(settings);
    // Only a plain pointer is handed over; this struct keeps ownership and must keep the socket
    // alive while the scene may use it.
    Shared::ProvideSocketClient(socket.get());
    window = std::make_unique<engine::WindowFrontEnd>(engine::WindowFrontEnd::Options{1920, 1080, true});
    scenes::register_all();
    engine::world().load_scene(scene);
    engine::world().step();
    engine::world().step();
  }
  // The window goes first, then the scene, and the socket last, so that scene objects being torn
  // down can still reach the socket they were given.
  ~Table() {
    window.reset();
    engine::world().reset();
    socket.reset();
  }
  // On a false result the error is already recorded, and the caller has to return without entering
  // its loop.
  bool ok(benchmark::State& state) {
    if (window->ok()) return true;
    state.SkipWithError(window->error().c_str());
    return false;
  }
  // Ten untimed frames let first-time drawing work pass before the baselines are read. Call it
  // after the scene is set up and directly before the timed loop, or setup drawing is counted in
  // the report.
  void start() {
    for (int i = 0; i < 10; ++i) engine::world().step(engine::Seconds(1.0 / 60));
    pixels_at_start = window->pixels_drawn();
    draw_at_start = window->draw_time();
    frames_at_start = window->frames_drawn();
  }
  // A 60-fps frame; the window draws in its hook inside the step.
  void frame() { engine::world().step(engine::Seconds(1.0 / 60)); }
  // Turns the growth since start() into averages per iteration. The frame share shows how often
  // the window really drew: 150 frames drawn over 200 iterations gives 75. Call it after the loop,
  // when the iteration count is final.
  void report(benchmark::State& state) {
    const double n = static_cast<double>(state.iterations());
    state.counters["draw_ms"] = std::chrono::duration<double, std::milli>(window->draw_time() - draw_at_start).count() / n;
    state.counters["drawn_frames_%"] = 100.0 * static_cast<double>(window->frames_drawn() - frames_at_start) / n;
    state.counters["pixels_per_frame"] = static_cast<double>(window->pixels_drawn() - pixels_at_start) / n;
  }
};

void BM_DrawRouletteSpin(benchmark::State& state) {
  Table t("New_RouletteGame");
  if (!t.ok(state)) return;
  auto* s = Roulette::Gameplay::RouletteScreen::Instance.get();
  engine::world().find("TurnOnDisplay")->SetActive(false);
  engine::world().find("Table", true)->SetActive(true);
  s->canPlaceBet = true;
  for (const auto& cell : s->BetsNumber) s->AddBets(cell->child(1));
  auto* wheel = Roulette::Gameplay::RouletteWheelController::instance.get();
  t.start();
  for (auto _ : state) {
    // Keeps a spin going for however many iterations the run takes. The restart happens inside the
    // timed loop, so its cost is part of the one frame in which it falls.
    if (!wheel->IsSpinning()) {
      wheel->Spin(17);
      s->_isSpinning = true;
    }
    t.frame();
  }
  t.report(state);
}
BENCHMARK(BM_DrawRouletteSpin)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_DrawTripleSpin(benchmark::State& state) {
  Table t("TripleFun2");
  if (!t.ok(state)) return;
  auto* screen = TripleChance::GamePlay::TripleFunScreen::Instance.get();
  auto* wheel = TripleChance::GamePlay::TripleFunWheel::instance.get();
  auto* ui = screen->UiAnimation_Obj->GetComponent<TripleChance::GamePlay::UiAnimation>();
  screen->StartTimer(60);
  ui->_playWheel_rotation = true;
  ui->_wheelAnim = true;
  ui->StartCoroutine(ui->Start_WheelRotation());
  ui->StartCoroutine(ui->Start_OuterWheelAnimation());
  ui->StartCoroutine(ui->Start_MediumWheelAnimation());
  ui->StartCoroutine(ui->Start_InnerWheelAnimation());
  // Set before Spin so that the wheels do not come to rest during the run; this loop, unlike the
  // roulette's, never starts a new spin.
  wheel->wheelTime = 1000000;
  wheel->Spin(4, 57, 457);
  t.start();
  for (auto _ : state) t.frame();
  t.report(state);
}
BENCHMARK(BM_DrawTripleSpin)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_DrawAndarDeal(benchmark::State& state) {
  namespace G = AndarBahar::Gameplay;
  Table t("AndarBahar 1");
  if (!t.ok(state)) return;
  auto* timer = G::AndarBahar_Timer::instance.get();
  auto* results = G::AndarBahar_RoundWinnerHandlercs::Instance.get();
  auto* ui = AndarBahar::UI::AndarBahar_UiHandler::Instance.get();
  // The round is led by hand, in the order time, timer start, result, since the socket never
  // connects and no server sends these messages.
  timer->OnCurrentTime(R"({"gametimer":3,"previous_Wins":[],"RoundCount":1})");
  timer->OnTimerStart();
  for (int i = 0; i < 30; ++i) engine::world().step();
  ui->canPlaceBet = false;
  // Five cards a side, ten in all, which is what the restart limit in the loop below is measured
  // against.
  const char* deal = R"({"winNo":3,"win_andhar_bahar":0,"winPoint":0,"previousWin_single":[1,2,3,4,5,6],)"
                     R"("Andar_Card_List":[0,14,28,42,3],"Bahar_Card_List":[5,19,33,47,8],"Balance":0})";
  results->OnWin(deal);
  t.start();
  for (auto _ : state) {
    // Starts the deal over once it has ended or nine of the ten cards are out, so the timed frames
    // keep showing cards on the move.
    if (!results->dealing() || results->dealt().size() >= 9) {
      // The dealt cards are cleared and the old routines stopped before the new one starts;
      // otherwise two deals could run at once over the same cards. Stopping covers every coroutine
      // on this object, not just the deal.
      results->nextrounddelete();
      results->StopAllCoroutines();
      results->StartCoroutine(results->Move_Card_animation(results->andarcards, results->baharcards));
    }
    t.frame();
  }
  t.report(state);
}
BENCHMARK(BM_DrawAndarDeal)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_DrawFunTargetIdle(benchmark::State& state) {
  Table t("Fun Target");
  if (!t.ok(state)) return;
  // The panel is hidden so that the picture measured is the table without it.
  engine::world().find("JoiningPanel")->SetActive(false);
  auto* ui = engine::world().find("Canvas")->GetComponent<FunTarget::GamePlay::FunTarget_UiAnimation>();
  // These three animations are started by hand and give the waiting table its movement; no round
  // is begun.
  ui->StartCoroutine(ui->Start_BgAnimation());
  ui->StartCoroutine(ui->Start_TimerAnimation());
  ui->StartCoroutine(ui->Start_ScoreAnimation());
  t.start();
  for (auto _ : state) t.frame();
  t.report(state);
}
BENCHMARK(BM_DrawFunTargetIdle)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
