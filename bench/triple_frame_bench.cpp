// One frame of the Triple Chance room while its three wheels turn: the eleven decorations,
// the turning-wheel flip-book and the five wheel effects all running, with the countdown.
#include <benchmark/benchmark.h>

#include <chrono>

#include "Shared/AppSettings.h"
#include "TripleFun/TripleFunScreen.h"
#include "TripleFun/TripleFunWheel.h"
#include "TripleFun/UiAnimation.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/world.h"
#include "scenes/lobby_scenes.h"

namespace {

using TripleChance::GamePlay::TripleFunScreen;
using TripleChance::GamePlay::TripleFunWheel;
using TripleChance::GamePlay::UiAnimation;

void BM_TripleFrameWheelsTurning(benchmark::State& state) {
  engine::TempFolder data;
  engine::Preferences::reset_for_tests(data.path());
  engine::install_fake_platform();
  Shared::AppSettings::Get().host = "http://127.0.0.1:9";
  auto& w = engine::world();
  w.reset();
  engine::Preferences::instance().set_string("email", "1234567890");
  w.register_scene("TripleFun2", scenes::build_triple_fun_scene);
  w.load_scene("TripleFun2");
  w.step();
  w.step();
  auto* screen = TripleFunScreen::Instance.get();
  auto* wheel = TripleFunWheel::instance.get();
  auto* ui = screen->UiAnimation_Obj->GetComponent<UiAnimation>();
  screen->StartTimer(60);
  ui->_playWheel_rotation = true;
  ui->_wheelAnim = true;
  ui->StartCoroutine(ui->Start_WheelRotation());
  ui->StartCoroutine(ui->Start_LeftStrokeAnimation());
  ui->StartCoroutine(ui->Start_RightStrokeAnimation());
  ui->StartCoroutine(ui->Start_OuterWheelAnimation());
  ui->StartCoroutine(ui->Start_MediumWheelAnimation());
  ui->StartCoroutine(ui->Start_InnerWheelAnimation());
  wheel->wheelTime = 1000000;  // the wheels keep turning for the whole run
  wheel->Spin(4, 57, 457);
  for (auto _ : state) w.step();
  state.counters["routines"] = static_cast<double>(w.routine_count());
  w.reset();
}
BENCHMARK(BM_TripleFrameWheelsTurning)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
