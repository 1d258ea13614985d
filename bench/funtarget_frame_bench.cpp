// One frame of the "Fun Target" scene while the wheel turns, the face spins and the five
// flip-books run: the main thread's whole frame (routines, tweens, animators, widgets).
#include <benchmark/benchmark.h>

#include <memory>

#include "FunTargetScripts/Gameplay/FunTargetDecorations.h"
#include "FunTargetScripts/Gameplay/FunTargetGamePlay.h"
#include "FunTargetScripts/Gameplay/SpinWheelWithoutPlugin.h"
#include "Shared/AppSettings.h"
#include "Shared/SocketLookup.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/world.h"
#include "net/socket_client.h"
#include "scenes/register_all.h"

namespace {

using FunTarget::GamePlay::FunTarget_UiAnimation;
using FunTarget::GamePlay::SpinWheelWithoutPlugin;

// Loads the Fun Target scene over temporary preferences, a fake platform and an unconnected
// socket, then times whole world steps of a sixtieth of a second. Four animation routines are
// started once by hand, while the loop starts a new spin as soon as it finds the wheel at rest, so
// the timed frames keep the wheel busy. The socket is provided before the scene loads and has to
// outlive it.
void BM_FunTargetFrameDuringSpin(benchmark::State& state) {
  engine::TempFolder data;
  engine::set_log_sink([](engine::LogLevel, const std::string&) {});
  engine::world().reset();
  engine::Preferences::reset_for_tests(data.path());
  engine::install_fake_platform();
  Shared::AppSettings::Get().host = "http://127.0.0.1:1";
  net::SocketSettings settings;
  settings.host = "127.0.0.1:1";
  auto socket = std::make_unique<net::SocketClient>(settings);  // never connected: no traffic
  Shared::ProvideSocketClient(socket.get());
  scenes::register_all();
  engine::world().load_scene("Fun Target");
  engine::world().step();
  engine::world().step();
  auto* wheel = SpinWheelWithoutPlugin::instane.get();
  auto* ui = engine::world().find("Canvas")->GetComponent<FunTarget_UiAnimation>();
  ui->StartCoroutine(ui->Start_TimerAnimation());
  ui->StartCoroutine(ui->Start_ScoreAnimation());
  ui->StartCoroutine(ui->Start_WinnerAnimation());
  ui->StartCoroutine(ui->Start_PreviousWin_Animation());
  int digit = 0;
  for (auto _ : state) {
    if (!wheel->isSpinning) {
      // Steps of 3 modulo 10 reach all ten digits: 3, 6, 9, 2, 5, 8, 1, 4, 7, 0. The second
      // argument of Spin follows the parity: 3 gives 2, 6 gives 1.
      digit = (digit + 3) % 10;
      wheel->Spin(digit, digit % 2 + 1);
    }
    engine::world().step(engine::Seconds(1.0 / 60));
  }
  // Only a raw pointer to the client was handed out, so the scene is torn down while the client
  // still exists.
  engine::world().reset();
  socket.reset();
}
BENCHMARK(BM_FunTargetFrameDuringSpin)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
