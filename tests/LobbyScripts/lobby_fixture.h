// The lobby tests' world: a fresh data folder, a fake platform, the app's scenes, the test
// server as API host, and frames stepped on the driven clock while the network is served.
// One per test; main thread.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "LobbyScripts/HomeScript.h"
#include "LobbyScripts/LobbyServerRequest.h"
#include "LobbyScripts/LoginScript.h"
#include "LobbyScripts/onlinechecker.h"
#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "Shared/AppSettings.h"
#include "Shared/WebRequest.h"
#include "engine/credentials.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "net/socket_client.h"
#include "scenes/register_all.h"
#include "tests/support/backend.h"
#include "tests/support/frames.h"

namespace lobby_test {

inline constexpr const char* kDemoId = "1234567890";
inline constexpr const char* kDemoPassword = "demo1234";
// What the test server puts in the account row's password column.
inline constexpr const char* kPasswordColumn = "$2b$10$testserver.passwordcolumn.notasecret";

class LobbyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::world().reset();
    engine::Input::clear();
    engine::Preferences::reset_for_tests(data_.path());
    platform_ = &engine::install_fake_platform();
    Shared::AppSettings::Get().host = backend_.base_url();
    Shared::AppSettings::Get().http_timeout = std::chrono::milliseconds(5000);
    UserDetail::UserId = 0;
    UserDetail::ID.clear();
    UserDetail::Name.clear();
    scenes::register_all();
  }

  void TearDown() override {
    engine::world().reset();
    if (hook_) engine::world().remove_hook(*hook_);
    socket_.reset();
  }

  engine::Preferences& prefs() { return engine::Preferences::instance(); }

  // One frame of 1/60 s; the HTTP client gets a moment to take in replies first.
  void frame() {
    Shared::WebRequest::Client().wait(std::chrono::milliseconds(1));
    engine::world().step(engine::Seconds(1.0 / 60));
  }
  // Frames until cond holds; false when `driven` seconds of frames or 10 s of real time pass.
  bool run_until(const std::function<bool()>& cond, double driven = 30) {
    return test_support::frames_until(cond, [this] { frame(); }, driven, std::chrono::seconds(10));
  }
  // Frames until cond holds or `real` passes: for what only the network decides (a socket's
  // reconnect, a server event), where frames alone could spend any driven limit in no time.
  bool run_until_network(const std::function<bool()>& cond,
                         std::chrono::milliseconds real = std::chrono::seconds(10)) {
    return test_support::frames_until_network(cond, [this] { frame(); }, real);
  }
  void run_for(double seconds) {
    const double end = engine::Time::time + seconds;
    while (engine::Time::time + 1e-9 < end) frame();
  }
  // Waits (in frames) until the server's record of `key` has `count` entries.
  bool server_seen(const std::string& key, std::size_t count, double driven = 30) {
    return run_until([&] { return state()[key].size() >= count; }, driven);
  }

  nlohmann::json state() { return backend_.get("/api/lobbytest/state").json(); }
  void control(const std::string& path, const nlohmann::json& body = nlohmann::json::object()) {
    ASSERT_EQ(backend_.post("/api/lobbytest/" + path, body).status, 200) << path;
  }

  std::string active() { return engine::world().active_scene_name(); }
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
  bool visible(const std::string& name) {
    auto* o = find(name);
    return o && o->activeInHierarchy();
  }
  void click(const std::string& name) {
    auto* b = widget<engine::Button>(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
  }

  // Starts at "Login" and waits for the splash to end.
  void start_login_scene() {
    engine::world().load_scene("Login");
    frame();
    ASSERT_EQ(active(), "Login");
    ASSERT_TRUE(run_until([&] { return !visible("SplashScreen"); }, 3));
  }
  void type_and_login(const std::string& id, const std::string& password) {
    widget<engine::InputField>("PlayerID")->set_text_from_user(id);
    widget<engine::InputField>("Password")->set_text_from_user(password);
    click("LoginBtn");
  }
  // A full login of the demo account, ending in the lobby with its balance refreshed.
  void login_demo() {
    start_login_scene();
    type_and_login(kDemoId, kDemoPassword);
    ASSERT_TRUE(run_until([&] { return active() == "MainScene"; }));
    ASSERT_TRUE(server_seen("balances", 1));
  }

  // The persistent connection object with the lobby's socket handler on a real link to
  // the test server; the link is served every frame.
  LobbyServerRequest* connect_lobby_socket() {
    net::SocketSettings s;
    s.host = backend_.host();
    s.access_token = backend_.token();
    socket_ = std::make_unique<net::SocketClient>(s);
    net::SocketClient* client = socket_.get();
    hook_ = engine::world().add_hook(engine::FramePhase::Poll, [client] { client->poll(); });
    engine::GameObject* conn = engine::world().kept_scene().create("SocketConnection");
    auto* lobby = conn->AddComponent<LobbyServerRequest>();
    lobby->socket = client;
    frame();  // its handlers go in when it starts; only then may the link open
    client->connect();
    return lobby;
  }

  engine::TempFolder data_;
  test_support::Backend backend_;
  engine::FakePlatform* platform_ = nullptr;
  std::unique_ptr<net::SocketClient> socket_;
  std::optional<engine::World::HookId> hook_;
  engine::LogCapture log_;
};

}  // namespace lobby_test
