// The Fun Target tests' world: the app's scenes on the driven clock, a fake platform, a
// data folder of its own and the stored login of the demo account. RoomTest adds the test
// server with manual rounds and the persistent socket link; ScreenTest has no server (the
// link is down and requests fail at once), for the board, clock and wheel on their own.
// One per test; main thread.
#pragma once
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "FunTargetScripts/FunTarget_ServerStuff.h"
#include "FunTargetScripts/Gameplay/FunTargetGamePlay.h"
#include "FunTargetScripts/Gameplay/SpinWheelWithoutPlugin.h"
#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "Shared/AppSettings.h"
#include "Shared/SocketLookup.h"
#include "Shared/WebRequest.h"
#include "engine/audio.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "Shared/last_round_holders.h"
#include "net/socket_client.h"
#include "scenes/register_all.h"
#include "tests/support/backend.h"
#include "tests/support/frames.h"

namespace funtarget_test {

using FunTarget::GamePlay::FunTargetGamePlay;
using FunTarget::GamePlay::SpinWheelWithoutPlugin;
using FunTarget::ServerStuff::FunTarget_ServerResponse;

class FunTargetWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("FT_TEST_LOG")) engine::set_log_to_stderr(true);
    engine::world().reset();
    engine::Input::clear();
    engine::Preferences::reset_for_tests(data_.path());
    engine::install_fake_platform();
    Shared::AppSettings::Get().http_timeout = std::chrono::milliseconds(3000);
    withingame::funtarget_previous = {};
    withingame::funtargetwinning = 0;
    withingame::confirmed = false;
    withingame::RoundCount = 0;
    Funtargetlast::winningAmount = 0;
    Funtargetlast::funtargetvalue = {};
    auto& p = prefs();
    p.set_string("email", "1234567890");
    p.set_float("points", 5000);
    p.set_string("funstarted", "true");
    p.set_string("funtargetround", "false");
    scenes::register_all();
  }
  void TearDown() override {
    engine::world().reset();
    socket_.reset();
  }

  engine::Preferences& prefs() { return engine::Preferences::instance(); }
  FunTargetGamePlay* screen() { return FunTargetGamePlay::Instance.get(); }
  SpinWheelWithoutPlugin* wheel() { return SpinWheelWithoutPlugin::instane.get(); }
  FunTarget_ServerResponse* link() { return FunTarget_ServerResponse::instance.get(); }

  void frame() {
    Shared::WebRequest::Client().wait(std::chrono::milliseconds(1));
    engine::world().step(engine::Seconds(1.0 / 60));
  }
  // Frames until cond holds; false after `driven` seconds of frames or 15 s of real time.
  bool run_until(const std::function<bool()>& cond, double driven = 40) {
    return test_support::frames_until(cond, [this] { frame(); }, driven, std::chrono::seconds(15));
  }
  // For what only the network decides: frames with a little real time between them.
  bool run_until_network(const std::function<bool()>& cond, std::chrono::milliseconds real = std::chrono::seconds(10)) {
    return test_support::frames_until_network(cond, [this] { frame(); }, real);
  }
  // For a win or reply the server sends late on purpose: the time-outs run on the wall clock's pace.
  bool run_until_late_reply(const std::function<bool()>& cond, std::chrono::milliseconds real = std::chrono::seconds(10)) {
    return test_support::frames_at_real_pace(cond, [this] { frame(); }, real);
  }
  void run_for(double seconds) {
    const double end = engine::Time::time + seconds;
    while (engine::Time::time + 1e-9 < end) frame();
  }

  engine::GameObject* find(const std::string& name) { return engine::world().find(name, true); }
  template <class T>
  T* widget(const std::string& name) {
    auto* o = find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  std::string text_of(const std::string& name) {
    auto* t = widget<engine::Text>(name);
    return t ? t->text() : "<no " + name + ">";
  }
  std::string stake_of(int digit) { return widget<engine::Button>(std::to_string(digit))->label()->text(); }
  bool shown(const std::string& name) {
    auto* o = find(name);
    return o && o->activeInHierarchy();
  }
  bool usable(const std::string& name) {
    auto* b = widget<engine::Button>(name);
    return b && b->usable();
  }
  void click(const std::string& name) {
    auto* b = widget<engine::Button>(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
  }
  void chip(int value) { click(value < 0 ? "ChipErase" : "Chip" + std::to_string(value)); }
  // One press of a digit: down and up in the same frame place one chip.
  void tap_digit(int digit) {
    auto* o = find(std::to_string(digit));
    engine::Input::pointer_down(o);
    engine::Input::pointer_up(o);
    frame();
  }
  std::string active() { return engine::world().active_scene_name(); }
  int plays(const std::string& clip) {
    int n = 0;
    for (const auto& r : engine::audio_backend().recorded())
      if (r.clip == clip) ++n;
    return n;
  }

  engine::TempFolder data_;
  std::unique_ptr<net::SocketClient> socket_;
  engine::LogCapture log_;
};

// The room on its own: a link that is down, requests that fail at once.
class ScreenTest : public FunTargetWorld {
 protected:
  void SetUp() override {
    FunTargetWorld::SetUp();
    Shared::AppSettings::Get().host = "http://127.0.0.1:1";
    net::SocketSettings s;
    s.host = "127.0.0.1:1";
    socket_ = std::make_unique<net::SocketClient>(s);
    Shared::ProvideSocketClient(socket_.get());
    engine::world().load_scene("Fun Target");
    frame();
    frame();
    ASSERT_NE(screen(), nullptr);
  }

  // The first sync as the server would send it, straight to the link.
  void sync(int gametimer, int round, const std::string& history = "[5,2]", const std::string& faces = "[1,2]") {
    link()->FirstSync(R"({"gametimer":)" + std::to_string(gametimer) + R"(,"previousWins":)" + history +
                      R"(,"RoundCount":)" + std::to_string(round) + R"(,"ImageGlobalArr":)" + faces + "}");
    link()->on_current = true;
  }
  // A round start as the link hands it over: the screen first, then the round count.
  void round_start(int seconds) {
    screen()->OnTimerStart(R"({"result":)" + std::to_string(seconds) + "}");
    ++link()->roundcounttillnow;
  }
};

// The room against the test server, with manual rounds.
class RoomTest : public FunTargetWorld {
 protected:
  void SetUp() override {
    FunTargetWorld::SetUp();
    Shared::AppSettings::Get().host = backend_.base_url();
    control("reset");
    net::SocketSettings s;
    s.host = backend_.host();
    s.access_token = backend_.token();
    socket_ = std::make_unique<net::SocketClient>(s);
    net::SocketClient* client = socket_.get();
    hook_ = engine::world().add_hook(engine::FramePhase::Poll, [client] { client->poll(); });
    Shared::ProvideSocketClient(client);
    client->connect();
    ASSERT_TRUE(run_until_network([&] { return client->is_link_up() && !client->connection_id().empty(); }));
    for (int i = 0; i < 3; ++i) frame();
  }
  void TearDown() override {
    engine::world().remove_hook(hook_);
    FunTargetWorld::TearDown();
  }

  nlohmann::json state() { return backend_.get("/api/funtargettest/state").json(); }
  void control(const std::string& path, const nlohmann::json& body = nlohmann::json::object()) {
    ASSERT_EQ(backend_.post("/api/funtargettest/" + path, body).status, 200) << path;
  }
  std::size_t seen(const std::string& key) { return state()[key].size(); }
  int server_balance() { return state()["balances"]["VQ1234567890"].get<int>(); }
  int sent(const std::string& event) {
    return static_cast<int>(backend_.sent(socket_->connection_id(), event)["events"].size());
  }
  bool server_got(const std::string& event, int count = 1) {
    return run_until_network([&] { return sent(event) >= count; });
  }

  // Opens the room and waits for its first sync.
  void open_room() {
    engine::world().load_scene("Fun Target");
    ASSERT_TRUE(run_until_network([&] { return link() && link()->on_current; }));
    frame();
  }
  void start_round(int seconds) {
    const int before = link()->roundcounttillnow;
    control("start", {{"seconds", seconds}});
    ASSERT_TRUE(run_until_network([&] { return link()->roundcounttillnow == before + 1; }));
  }
  // The result, then frames until the wheel stood still and the win came back.
  void result(int winNo, const std::string& winX) {
    const std::size_t asked = seen("winamount");
    control("result", {{"winNo", winNo}, {"winX", winX}});
    ASSERT_TRUE(run_until_network([&] { return wheel()->isSpinning || screen()->WinPending(); }));
    ASSERT_TRUE(run_until([&] { return !wheel()->isSpinning; }, 20));
    ASSERT_TRUE(run_until_network([&] { return seen("winamount") > asked; }));
    settle();
  }
  // Lets replies to what was asked so far arrive and be handled.
  void settle() {
    run_until_network([] { return false; }, std::chrono::milliseconds(300));
  }

  test_support::Backend backend_;
  engine::World::HookId hook_ = 0;
};

}  // namespace funtarget_test
