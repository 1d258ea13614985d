// The lobby panels' tests: the lobby world of LobbyTest with the panels' own test controls
// on the test server, and the logged-in user's panel fields back at their defaults.
// One per test; main thread.
#pragma once
#include <string>

#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "tests/LobbyScripts/lobby_fixture.h"

namespace lobby_test {

class PanelTest : public LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    UserDetail::ProfileId = 0;
    UserDetail::Balance = 0;
    UserDetail::Safechip = 0;
    UserDetail::MobileNo.clear();
    UserDetail::refer_id.clear();
  }

  nlohmann::json panel_state() { return backend_.get("/api/paneltest/state").json(); }
  void panel_control(const std::string& path, const nlohmann::json& body = nlohmann::json::object()) {
    ASSERT_EQ(backend_.post("/api/paneltest/" + path, body).status, 200) << path;
  }
  // The next reply of a panel route, exactly as given (a JSON text is sent as text).
  void canned(const std::string& route, const nlohmann::json& reply) {
    panel_control("canned", {{"path", route}, {"reply", reply}});
  }
  // What the server received on a route ("safeLocker", ...), secrets left out.
  nlohmann::json seen(const std::string& route) {
    auto s = panel_state()["seen"];
    return s.contains(route) ? s[route] : nlohmann::json::array();
  }
  std::size_t seen_count(const std::string& route) { return seen(route).size(); }
  // Frames until the route has had `count` requests.
  bool panel_seen(const std::string& route, std::size_t count, double driven = 30) {
    return run_until([&] { return seen_count(route) >= count; }, driven);
  }
  // A few frames, for replies that should change nothing to have arrived.
  void settle() {
    for (int i = 0; i < 20; ++i) frame();
  }

  void type(const std::string& field, const std::string& text) {
    auto* f = widget<engine::InputField>(field);
    ASSERT_NE(f, nullptr) << field;
    f->set_text_from_user(text);
  }
  std::string field_text(const std::string& field) {
    auto* f = widget<engine::InputField>(field);
    return f ? f->text() : "<no " + field + ">";
  }
  std::string sprite_of(const std::string& name) {
    auto* i = widget<engine::Image>(name);
    return i ? i->sprite() : "<no " + name + ">";
  }
  std::vector<std::string> toasts() { return platform_->toast_texts(); }
};

}  // namespace lobby_test
