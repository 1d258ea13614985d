// Worlds for the Triple Chance tests: "TripleFun2" built by its scene builder on the driven
// clock, either offline (no socket, HTTP to a closed port) or against the test server with a
// live socket and the console front end. Test thread only.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "Shared/AppSettings.h"
#include "Shared/SocketLookup.h"
#include "Shared/SocketReplyLine.h"
#include "Shared/WebRequest.h"
#include "TripleChanceScripts/TripleChance_Server/TripleChance_ServerStuff.h"
#include "TripleFun/TripleFunScreen.h"
#include "TripleFun/TripleFunWheel.h"
#include "TripleFun/UiAnimation.h"
#include "engine/console.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/world.h"
#include "Shared/last_round_holders.h"
#include "net/socket_client.h"
#include "scenes/lobby_scenes.h"
#include "tests/support/backend.h"
#include "tests/support/frames.h"

namespace triple_test {

using Screen = TripleChance::GamePlay::TripleFunScreen;
using Wheel = TripleChance::GamePlay::TripleFunWheel;
using Link = TripleChance::ServerStuff::TripleChance_ServerResponse;

inline constexpr const char* kLogin = "1234567890";

inline void reset_holders() {
  Triplelast::winamount = 0;
  Triplelast::singlebet = {};
  Triplelast::doublebet = {};
  Triplelast::triplebet.clear();
  Triplelast::tripleval.clear();
  Triplelast::playerid.clear();
  Triplewithin::winamount = 0;
  Triplewithin::Roundcount = 0;
  Triplewithin::tripleconfirmed = false;
  Triplewithin::singlebet = {};
  Triplewithin::doublebet = {};
  Triplewithin::triplebet.clear();
  Triplewithin::tripleval.clear();
}

// Offline: the room link finds no socket, so every event is handed in by the test.
class TripleOffline : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::world().reset();
    engine::Input::clear();
    engine::Preferences::reset_for_tests(data_.path());
    platform_ = &engine::install_fake_platform();
    Shared::AppSettings::Get().host = "http://127.0.0.1:9";  // nothing listens: requests fail at once
    Shared::AppSettings::Get().http_timeout = std::chrono::milliseconds(2000);
    reset_holders();
    prefs().set_string("email", kLogin);
    prefs().set_float("points", 5000.f);
    for (const char* name : {"MainScene", "Login"})
      engine::world().register_scene(name, [](engine::Scene& s) { s.create("Screen"); });
    engine::world().register_scene("TripleFun2", scenes::build_triple_fun_scene);
    engine::world().load_scene("TripleFun2");
    frames(2);
    ASSERT_NE(screen(), nullptr);
  }
  void TearDown() override { engine::world().reset(); }

  engine::Preferences& prefs() { return engine::Preferences::instance(); }
  Screen* screen() { return Screen::Instance.get(); }
  Wheel* wheel() { return Wheel::instance.get(); }
  Link* link() { return Link::instance.get(); }

  void frames(int n, double frame = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine::world().step(engine::Seconds(frame));
  }
  void run_for(double seconds, double frame = 1.0 / 60) {
    const double end = engine::Time::time + seconds;
    while (engine::Time::time + 1e-9 < end) engine::world().step(engine::Seconds(frame));
  }
  // A round opened as the link does on "OnTimerStart".
  void start_round(int seconds) {
    screen()->canPlaceBet = true;
    screen()->OnTimerStart(R"({"result":)" + std::to_string(seconds) + "}");
    ++link()->tripleround;
  }
  engine::GameObject* find(const std::string& name) { return engine::world().find(name, true); }
  std::string text_of(const std::string& name) {
    auto* o = find(name);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<no " + name + ">";
  }
  void set_win_text(int v) { screen()->winTxt->set_text(std::to_string(v)); }

  engine::TempFolder data_;
  engine::FakePlatform* platform_ = nullptr;
  engine::LogCapture log_;
};

// Live: the test server runs the room; the socket is provided as the persistent one, and the
// console front end drives the screen as a player does.
class TripleLive : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("TRIPLE_TEST_LOG")) engine::set_log_to_stderr(true);
    engine::world().reset();
    engine::Input::clear();
    engine::Preferences::reset_for_tests(data_.path());
    platform_ = &engine::install_fake_platform();
    Shared::SocketReplyLines::reset();
    Shared::AppSettings::Get().host = backend_.base_url();
    Shared::AppSettings::Get().http_timeout = std::chrono::milliseconds(5000);
    reset_holders();
    prefs().set_string("email", kLogin);
    prefs().set_float("points", 5000.f);
    prefs().set_string("triplestarted", "true");
    prefs().set_string("triplepaused", "false");
    control("config", {{"auto", false}, {"round", 40}});
    net::SocketSettings s;
    s.host = backend_.host();
    s.access_token = backend_.token();
    s.retry_first = std::chrono::milliseconds(50);
    s.retry_max = std::chrono::milliseconds(200);
    client_ = std::make_unique<net::SocketClient>(s);
    hook_ = engine::world().add_hook(engine::FramePhase::Poll, [this] { client_->poll(); });
    Shared::ProvideSocketClient(client_.get());
    client_->connect();
    ASSERT_TRUE(until([&] { return client_->is_link_up() && !client_->connection_id().empty(); }));
    for (const char* name : {"MainScene", "Login"})
      engine::world().register_scene(name, [](engine::Scene& sc) { sc.create("Screen"); });
    engine::world().register_scene("TripleFun2", scenes::build_triple_fun_scene);
    console_ = std::make_unique<engine::ConsoleFrontEnd>(out_);
  }
  void TearDown() override {
    console_.reset();
    engine::world().remove_hook(hook_);
    engine::world().reset();
    Shared::SocketReplyLines::reset();
    Shared::WithdrawSocketClient(client_.get());
    client_.reset();
  }

  engine::Preferences& prefs() { return engine::Preferences::instance(); }
  Screen* screen() { return Screen::Instance.get(); }
  Wheel* wheel() { return Wheel::instance.get(); }
  Link* link() { return Link::instance.get(); }

  void frame(double seconds = 0) {
    Shared::WebRequest::Client().wait(std::chrono::milliseconds(1));
    engine::world().step(engine::Seconds(seconds > 0 ? seconds : frame_));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Frames until cond holds; false after `driven` seconds of frames or 10 s of real time.
  bool until(const std::function<bool()>& cond, double driven = 60) {
    return test_support::frames_until(cond, [this] { frame(); }, driven, std::chrono::seconds(10));
  }
  void run_for(double seconds) {
    const double end = engine::Time::time + seconds;
    while (engine::Time::time + 1e-9 < end) frame();
  }
  void settle() {
    for (int i = 0; i < 30; ++i) frame(1.0 / 60);
  }

  nlohmann::json state() { return backend_.get("/api/tripletest/state").json(); }
  void control(const std::string& path, const nlohmann::json& body = nlohmann::json::object()) {
    ASSERT_EQ(backend_.post("/api/tripletest/" + path, body).status, 200) << path;
  }
  std::string sid() const { return client_->connection_id(); }
  bool server_got(const std::string& event, int count = 1) {
    return until([&] { return backend_.wait_sent(sid(), event, count, std::chrono::milliseconds(1)); });
  }
  int sent_count(const std::string& event) const {
    return static_cast<int>(backend_.sent(sid(), event)["events"].size());
  }
  nlohmann::json last_sent(const std::string& event) const {
    auto events = backend_.sent(sid(), event)["events"];
    return events.empty() ? nlohmann::json() : events.back()["data"];
  }

  // Enters the room and waits for the first sync and the join's first win reply (until it the
  // board takes no chip: a win may wait).
  void enter() {
    engine::world().load_scene("TripleFun2");
    ASSERT_TRUE(until([&] { return link() && link()->on_current && screen() && !screen()->started; }));
  }
  void cmd(const std::string& line) { console_->run(line); }
  // The server opens a round; the client's countdown shows it.
  void start(int seconds) {
    control("start", {{"seconds", seconds}});
    ASSERT_TRUE(until([&] { return text_of("Timer") == "00 : " + std::to_string(seconds); }, 5));
  }
  // The server ends the round with the result once the client's countdown shows 0, then the
  // wheels turn and the win shows.
  void finish(int triple) {
    ASSERT_TRUE(until([&] { return text_of("Timer") == "0"; }, 70));
    control("end", {{"triple", triple}});
    ASSERT_TRUE(until([&] { return text_of("WinNo_txt") == std::to_string(triple); }, 20));
    run_for(6);  // the winning spots' blink, and the win text is final
  }
  // The shown balance as the server's account would read.
  static std::string points(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
  }
  std::string text_of(const std::string& name) {
    auto* o = engine::world().find(name, true);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<no " + name + ">";
  }
  double server_balance() {
    return backend_.get(std::string("/api/tripletest/balance?playerId=VQ") + kLogin).json()["balance"].get<double>();
  }

  engine::TempFolder data_;
  test_support::Backend backend_;
  engine::FakePlatform* platform_ = nullptr;
  std::unique_ptr<net::SocketClient> client_;
  engine::World::HookId hook_ = 0;
  std::ostringstream out_;
  std::unique_ptr<engine::ConsoleFrontEnd> console_;
  engine::LogCapture log_;
  double frame_ = 1.0 / 30;  // the driven clock's step of a frame
};

}  // namespace triple_test
