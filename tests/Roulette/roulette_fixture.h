// The roulette tests' world: the app's scenes on the driven clock, one socket client to a
// test server of its own (rounds stepped through its control channel), the console front
// end for the player's commands, and helpers to read the table. One per test; main thread.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Roulette/RouletteScreen.h"
#include "Roulette/Server/Roulette_ServerStuff.h"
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
#include "tests/support/backend.h"
#include "tests/support/frames.h"

namespace roulette_test {

using Roulette::Gameplay::RouletteScreen;
inline constexpr const char* kPlayer = "VQ1234567890";

class RouletteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("ROULETTE_TEST_LOG")) engine::set_log_to_stderr(true);
    engine::world().reset();
    engine::Input::clear();
    engine::Preferences::reset_for_tests(data_.path());
    engine::install_fake_platform();
    Shared::SocketReplyLines::reset();
    Shared::SocketReplyLines::set_reply_timeout(std::chrono::milliseconds(3000));
    Shared::AppSettings::Get().host = backend_.base_url();
    // Requests are timed on the driven clock, which runs far ahead of the network here.
    Shared::AppSettings::Get().http_timeout = std::chrono::milliseconds(600000);
    Roulettewithin::betconfirmed = false;
    Roulettewithin::Roundcount = 0;
    scenes::register_all();
    control("config", {{"auto", false}});
    prefs().set_string("email", "1234567890");
    prefs().set_float("points", 5000.f);
    prefs().set_string("roulettestarted", "true");
    prefs().set_string("roulettepaused", "false");

    net::SocketSettings s;
    s.host = backend_.host();
    s.access_token = backend_.token();
    s.retry_first = std::chrono::milliseconds(50);
    s.retry_max = std::chrono::milliseconds(200);
    client_ = std::make_unique<net::SocketClient>(s);
    Shared::ProvideSocketClient(client_.get());
    hook_ = engine::world().add_hook(engine::FramePhase::Poll, [this] { client_->poll(); });
    client_->connect();
    ASSERT_TRUE(until_network([&] { return client_->is_link_up() && !client_->connection_id().empty(); }));
    console_ = std::make_unique<engine::ConsoleFrontEnd>(out_);
  }

  void TearDown() override {
    console_.reset();
    engine::world().remove_hook(hook_);
    engine::world().reset();
    Shared::SocketReplyLines::reset();
    client_.reset();
  }

  engine::Preferences& prefs() { return engine::Preferences::instance(); }
  nlohmann::json control(const std::string& path, const nlohmann::json& body = nlohmann::json::object()) {
    auto r = backend_.post("/api/roulettetest/" + path, body);
    EXPECT_EQ(r.status, 200) << path;
    return r.json();
  }
  // The player's balance, stored and on the server's account alike.
  void set_points(double points) {
    prefs().set_float("points", static_cast<float>(points));
    EXPECT_EQ(backend_.post("/api/lobbytest/balance", {{"email", kPlayer}, {"balance", points}}).status, 200);
  }
  double server_balance() {
    const auto r = backend_.post("/api/roulettetest/account", {{"email", kPlayer}});
    return r.json().value("balance", -1.0);
  }
  nlohmann::json state() { return backend_.get("/api/roulettetest/state").json(); }
  nlohmann::json player() { return state()["players"][kPlayer]; }
  std::vector<std::string> calls() {
    std::vector<std::string> out;
    const nlohmann::json p = player();
    for (const auto& c : p["calls"]) out.push_back(c.get<std::string>());
    return out;
  }

  // One frame; the network gets a moment first.
  void frame(double seconds = 1.0 / 60) {
    Shared::WebRequest::Client().wait(std::chrono::milliseconds(1));
    engine::world().step(engine::Seconds(seconds));
  }
  // Driven time, in frames of 1/20 s (the table's steps are tenths of seconds and more).
  void run_for(double seconds, double step = 0.05) {
    const double end = engine::Time::time + seconds;
    while (engine::Time::time + 1e-9 < end) frame(std::min(step, end - engine::Time::time));
  }
  bool until(const std::function<bool()>& cond, double driven = 30, double step = 0.05) {
    return test_support::frames_until(cond, [this, step] { frame(step); }, driven, std::chrono::seconds(10));
  }
  // For what only the network decides: short frames with real time between them.
  bool until_network(const std::function<bool()>& cond, std::chrono::milliseconds real = std::chrono::seconds(5)) {
    return test_support::frames_until_network(cond, [this] { frame(); }, real);
  }

  // For a reply while the table's clock must stand still (a countdown would run ahead of a
  // slow network): frames of no game time, with real time between them.
  bool until_replied(const std::function<bool()>& cond, std::chrono::milliseconds real = std::chrono::seconds(5)) {
    const auto real_end = std::chrono::steady_clock::now() + real;
    while (!cond()) {
      if (std::chrono::steady_clock::now() >= real_end) return cond();
      frame(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // The player's commands, as typed in the console.
  void cmd(const std::string& line) {
    console_->run(line);
    frame();
  }

  RouletteScreen* screen() { return RouletteScreen::Instance.get(); }
  std::string text(const std::string& name) {
    auto* o = engine::world().find(name, true);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<no " + name + ">";
  }
  // A spot's stake as the board shows it; 0 while its label is off.
  int stake(const std::string& spot) {
    auto* o = engine::world().find("stake " + spot, true);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t && t->enabled() ? std::stoi(t->text()) : 0;
  }
  bool usable(const std::string& name) {
    auto* o = engine::world().find(name, true);
    auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
    return b && b->usable();
  }
  int bets_sent() { return static_cast<int>(player()["bets"].size()); }

  // The room as the player finds it, then the table: joined and synchronised.
  void enter(int round = 5, int seconds_left = 25, const nlohmann::json& history = nullptr) {
    nlohmann::json room = {{"round", round}, {"seconds", seconds_left}};
    if (!history.is_null()) room["history"] = history;
    control("room", room);
    engine::world().load_scene("New_RouletteGame");
    ASSERT_TRUE(until_network([&] {
      auto* r = Roulette::ServerStuff::Roulette_ServerResponse::instance.get();
      return r && r->on_current && engine::world().active_scene_name() == "New_RouletteGame";
    }));
    ASSERT_NE(screen(), nullptr);
    // The join asks for the win of a missed round and with the history: both answered.
    ASSERT_TRUE(until_replied([&] { return !screen()->started; }));
    settle();
  }
  // Lets requests and replies in flight arrive.
  void settle() { until_replied([] { return false; }, std::chrono::milliseconds(150)); }

  void open_round(int seconds = 25) {
    const int before = rounds();
    control("round", {{"seconds", seconds}});
    ASSERT_TRUE(until_network([&] { return rounds() == before + 1; }));
  }
  int rounds() {
    auto* r = Roulette::ServerStuff::Roulette_ServerResponse::instance.get();
    return r ? r->rouletterounds : -1;
  }
  // Runs the countdown out, then the result and the spin, until the win has been asked.
  void finish_round(int winNo) {
    ASSERT_TRUE(until([&] { return screen()->currentTime == 0; }, 60));
    const auto asked = calls().size();
    control("result", {{"winNo", winNo}});
    ASSERT_TRUE(until([&] { return calls().size() > asked && !screen()->_isSpinning; }, 20, 0.1))
        << ::testing::PrintToString(calls());
    settle();
    run_for(0.5);
  }

  engine::TempFolder data_;
  test_support::Backend backend_;
  std::unique_ptr<net::SocketClient> client_;
  engine::World::HookId hook_ = 0;
  std::ostringstream out_;
  std::unique_ptr<engine::ConsoleFrontEnd> console_;
};

}  // namespace roulette_test
