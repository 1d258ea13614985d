// The world of the HTTP games' end-to-end tests: the app's scenes, the demo player's stored
// login, the test server as API host with its game routes, and frames stepped on the driven
// clock while the network is served. One per test; main thread.
#pragma once
#include <chrono>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Shared/AppSettings.h"
#include "Shared/WebRequest.h"
#include "engine/console.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "scenes/register_all.h"
#include "tests/support/backend.h"
#include "tests/support/frames.h"

namespace game_test {

inline constexpr const char* kPlayer = "VQ1234567890";

class HttpGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::world().reset();
    engine::Input::clear();
    engine::Preferences::reset_for_tests(data_.path());
    platform_ = &engine::install_fake_platform();
    Shared::AppSettings::Get().host = backend_.base_url();
    Shared::AppSettings::Get().http_timeout = std::chrono::milliseconds(2000);
    prefs().set_string("email", "1234567890");
    prefs().set_float("points", 5000);
    scenes::register_all();
    // A scene with nothing in it, to leave a game without the lobby's own traffic.
    engine::world().register_scene("Elsewhere", [](engine::Scene&) {});
  }
  void TearDown() override {
    engine::world().reset();
    Shared::AppSettings::Get() = saved_;
    engine::set_platform(nullptr);
  }

  engine::Preferences& prefs() { return engine::Preferences::instance(); }

  void frame() {
    Shared::WebRequest::Client().wait(std::chrono::milliseconds(1));
    engine::world().step(engine::Seconds(1.0 / 60));
  }
  // Frames until cond holds; false after `driven` seconds of frames or 10 s of real time.
  bool run_until(const std::function<bool()>& cond, double driven = 10) {
    return test_support::frames_until(cond, [this] { frame(); }, driven, std::chrono::seconds(10));
  }
  void run_for(double seconds) {
    const double end = engine::Time::time + seconds;
    while (engine::Time::time + 1e-9 < end) frame();
  }
  void load(const std::string& scene) {
    engine::world().load_scene(scene);
    frame();
    frame();
    ASSERT_EQ(engine::world().active_scene_name(), scene);
  }

  // What the test server's game routes saw, and its controls.
  nlohmann::json state() { return backend_.get("/api/bingojokertest/state").json(); }
  std::size_t requests(const std::string& path) {
    std::size_t n = 0;
    const nlohmann::json all = state();
    for (const auto& s : all["seen"])
      if (s["path"] == path) ++n;
    return n;
  }
  nlohmann::json last_request(const std::string& path) {
    nlohmann::json last;
    const nlohmann::json all = state();
    for (const auto& s : all["seen"])
      if (s["path"] == path) last = s;
    return last;
  }
  void control(const std::string& what, const nlohmann::json& body) {
    ASSERT_EQ(backend_.post("/api/bingojokertest/" + what, body).status, 200) << what;
  }
  void canned(const std::string& path, const nlohmann::json& body, int status = 200) {
    control("canned", {{"path", path}, {"status", status}, {"body", body}});
  }
  // The server's balance of the demo account.
  double server_balance() {
    const auto r = backend_.post("/api/user/bingoGetBalance", {{"email", kPlayer}}).json();
    return r.value("balance", -1.0);
  }

  engine::GameObject* find(const std::string& name) { return engine::world().find(name); }
  template <class T>
  T* widget(const std::string& name) {
    auto* o = engine::world().find(name);
    if (!o) o = engine::world().find(name, true);
    return o ? o->GetComponent<T>() : nullptr;
  }
  std::string text_of(const std::string& name) {
    auto* t = widget<engine::Text>(name);
    return t ? t->text() : "<no " + name + ">";
  }
  // What the console prints for an object that describes itself in one line.
  std::string line_of(const std::string& name) {
    auto* l = widget<engine::ConsoleLine>(name);
    return l && l->describe ? l->describe() : "<no " + name + ">";
  }
  // A user's tap: nothing when the button cannot be used now.
  void tap(const std::string& name) {
    auto* b = widget<engine::Button>(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
  }
  bool usable(const std::string& name) {
    auto* b = widget<engine::Button>(name);
    return b && b->usable();
  }
  bool toasted(const std::string& text) const {
    for (const auto& t : platform_->toasts)
      if (t.text == text) return true;
    return false;
  }

  engine::TempFolder data_;
  test_support::Backend backend_;
  engine::FakePlatform* platform_ = nullptr;
  engine::LogCapture log_;
  Shared::AppSettings saved_ = Shared::AppSettings::Get();
};

}  // namespace game_test
