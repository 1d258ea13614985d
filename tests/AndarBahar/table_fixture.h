// The Andar Bahar tests' world: a fresh data folder, a fake platform, the app's scenes, the
// test server's Andar Bahar room in manual steps, a live socket link, the demo account's
// login in the preferences, and the console that a player types into. One per test.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "AndarBahar/AndarBahar_Server/AndarBahar_ServerStuff.h"
#include "AndarBahar/Gameplay/AndarBahar_BotsManager.h"
#include "AndarBahar/Gameplay/AndarBahar_CardHandler.h"
#include "AndarBahar/Gameplay/AndarBahar_ChipController.h"
#include "AndarBahar/Gameplay/AndarBahar_RoundWinnerHandlercs.h"
#include "AndarBahar/Gameplay/AndarBahar_Timer.h"
#include "AndarBahar/UI/AndarBahar_UiHandler.h"
#include "Shared/AppSettings.h"
#include "Shared/SocketLookup.h"
#include "Shared/SocketReplyLine.h"
#include "Shared/WebRequest.h"
#include "engine/console.h"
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
#include "tests/AndarBahar/table_view.h"
#include "tests/support/backend.h"

namespace andar_test {

class TableTest : public ::testing::Test, protected TableView {
 protected:
  void SetUp() override {
    if (std::getenv("ANDAR_TEST_LOG")) engine::set_log_to_stderr(true);
    engine::world().reset();
    engine::Input::clear();
    engine::Preferences::reset_for_tests(data_.path());
    platform_ = &engine::install_fake_platform();
    Shared::AppSettings::Get().host = backend_.base_url();
    Shared::AppSettings::Get().http_timeout = std::chrono::milliseconds(3000);
    Shared::SocketReplyLines::reset();
    forget_bet_memory();
    scenes::register_all();
    control("reset");
    ASSERT_EQ(backend_.post("/api/lobbytest/reset", nlohmann::json::object()).status, 200);

    net::SocketSettings s;
    s.host = backend_.host();
    s.access_token = backend_.token();
    socket_ = std::make_unique<net::SocketClient>(s);
    net::SocketClient* client = socket_.get();
    hook_ = engine::world().add_hook(engine::FramePhase::Poll, [client] { client->poll(); });
    Shared::ProvideSocketClient(client);
    client->connect();
    ASSERT_TRUE(run_until([&] { return client->is_link_up() && !client->connection_id().empty(); }));
    frames(3);

    login_prefs();
    console_ = std::make_unique<engine::ConsoleFrontEnd>(out_);
  }

  void TearDown() override {
    console_.reset();
    engine::world().reset();
    engine::world().remove_hook(hook_);
    Shared::SocketReplyLines::reset();
    socket_.reset();
    forget_bet_memory();
  }

  // What the login leaves in the preferences for the demo account.
  void login_prefs(float points = 5000) {
    auto& p = prefs();
    p.set_string("email", kDemoId);
    p.set_float("points", points);
    p.set_string("andarstarted", "true");
    p.set_string("andarpaused", "false");
  }

  engine::Preferences& prefs() { return engine::Preferences::instance(); }

  // One frame of the driven clock, with a moment of real time for replies to arrive.
  void frame(double dt = 1.0 / 30) {
    Shared::WebRequest::Client().wait(std::chrono::milliseconds(1));
    engine::world().step(engine::Seconds(dt));
  }
  void frames(int n, double dt = 1.0 / 30) {
    for (int i = 0; i < n; ++i) frame(dt);
  }
  void run_for(double seconds, double dt = 1.0 / 30) {
    const double end = engine::Time::realtimeSinceStartup + seconds;
    while (engine::Time::realtimeSinceStartup + 1e-9 < end) frame(dt);
  }
  // Frames until cond holds or 10 s of real time pass (what only the network decides).
  bool run_until(const std::function<bool()>& cond, std::chrono::milliseconds real = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + real;
    while (!cond()) {
      if (std::chrono::steady_clock::now() >= end) return cond();
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // The room's controls on the test server.
  void control(const std::string& path, const nlohmann::json& body = nlohmann::json::object()) {
    ASSERT_EQ(backend_.post("/api/andartest/" + path, body).status, 200) << path;
  }
  nlohmann::json state() { return backend_.get("/api/andartest/state").json(); }
  // The demo account's balance on the server.
  double server_balance() {
    return backend_.post("/api/user/onbalance", {{"email", kDemo}}).json()["data"]["balance"].get<double>();
  }
  std::string sid() const { return socket_->connection_id(); }
  int sent_count(const std::string& event) { return static_cast<int>(backend_.sent(sid(), event)["events"].size()); }
  bool server_got(const std::string& event, int count = 1) {
    return run_until([&] { return backend_.wait_sent(sid(), event, count, std::chrono::milliseconds(1)); });
  }

  // Opens the table with `left` seconds of the round left and waits for the join's sync.
  void open_table(int left = 30, int round = 7) {
    control("config", {{"gametimer", left}, {"round", round}});
    engine::world().load_scene("AndarBahar 1");
    frame();
    ASSERT_EQ(engine::world().active_scene_name(), "AndarBahar 1");
    ASSERT_TRUE(run_until([&] { return room() && room()->on_current; })) << "no OnCurrentTimer";
    // The join's win request answered.
    ASSERT_TRUE(run_until([&] { return results() && !results()->started; }));
  }
  // The server opens the next round; frames until the table's clock has it.
  void start_round() {
    const int before = timer()->andarround;
    control("start");
    ASSERT_TRUE(run_until([&] { return timer()->andarround == before + 1; }));
  }
  // The rest of the betting time of the running countdown, in 0.25-s frames.
  void run_countdown_to(int shown) {
    ASSERT_TRUE(run_until([&] { return text("CountdownText") == "0:" + std::to_string(shown); },
                          std::chrono::seconds(20)))
        << text("CountdownText");
  }

  void type(const std::string& line) { console_->run(line); }
  // 100 on A, confirmed with BET OK.
  void bet_and_confirm() {
    tap("Left_100");
    tap("Spot_A");
    tap("BetOkBtn");
  }
  // The same, until the server has accepted it.
  void bet_accepted() {
    bet_and_confirm();
    ASSERT_TRUE(run_until([&] { return text("WinText") == "Bet Placed Successfully"; }));
  }
  // A new world, link and console, for the next case of a table.
  void fresh() {
    TearDown();
    SetUp();
  }
  void tap(const std::string& name) {
    console_->run("tap " + name);
    frame();
  }

  engine::TempFolder data_;
  test_support::Backend backend_;
  engine::FakePlatform* platform_ = nullptr;
  std::unique_ptr<net::SocketClient> socket_;
  engine::World::HookId hook_ = 0;
  std::ostringstream out_;
  std::unique_ptr<engine::ConsoleFrontEnd> console_;
  engine::LogCapture log_;
};

}  // namespace andar_test
