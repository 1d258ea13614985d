/*
 * Starts the app from its first scene and checks the move to Login, the connection object that
 * outlives it, the retry delay and the goodbye on quit. Scene time advances only through frame(),
 * 1/60 s a step, while the link works in real time. Timing checks therefore count frames with
 * frames_for, and checks that depend on the server use frames_until, which pauses between frames.
 */
#include "scenes/boot_scene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LobbyScripts/LobbyServerRequest.h"
#include "Shared/AppSettings.h"
#include "Shared/SocketIOComponent.h"
#include "Shared/SocketLookup.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/world.h"
#include "scenes/register_all.h"
#include "tests/support/backend.h"

namespace {

// The app from its first scene on a driven clock; the link runs in real time beside it.
class FirstScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::world().reset();
    engine::Preferences::reset_for_tests(data_.path());
    engine::install_fake_platform();
    // The settings are shared by the whole process and boot() overwrites the host, so a copy is
    // kept for TearDown to put back.
    saved_ = Shared::AppSettings::Get();
    scenes::register_all();
  }
  void TearDown() override {
    // The world goes first, so its objects are torn down while the test's settings still apply.
    engine::world().reset();
    Shared::AppSettings::Get() = saved_;
  }
  void boot(const std::string& host) {
    // The host must be in place before the load, as the first scene's connection object takes its
    // address from it.
    Shared::AppSettings::Get().host = host;
    engine::world().load_scene(scenes::kFirstScene);
  }
  void frame() { engine::world().step(engine::Seconds(1.0 / 60)); }
  void frames_for(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses none:
    // 0.9 s is 54 frames, 0.15 s is 9.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) frame();
  }
  // Frames with a short real pause each, so the link's threads get their turn.
  template <class Cond>
  bool frames_until(Cond cond, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    // The limit is real time, not driven time. The condition is tested before the clock, so one
    // that already holds returns true without a frame.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!cond()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  std::string active() { return engine::world().active_scene_name(); }

  engine::TempFolder data_;
  Shared::AppSettings saved_;
};

TEST_F(FirstScene, HoldsTheConnectionAcrossTheLoadOfLoginOneSecondLater) {
  test_support::Backend backend;
  boot(backend.base_url());
  frame();  // loaded and awake
  frame();  // started
  ASSERT_EQ(active(), scenes::kFirstScene);
  auto* socket = SocketIOComponent::instance;
  ASSERT_NE(socket, nullptr);
  EXPECT_EQ(Shared::FindSocketClient(), socket->socket());
  EXPECT_EQ(socket->url.find("ws://127.0.0.1:"), 0u);

  // With the two frames above, 56 frames or about 0.93 s have passed; the next 9 carry the scene
  // beyond its one second.
  frames_for(0.9);
  EXPECT_EQ(active(), scenes::kFirstScene);
  frames_for(0.15);
  EXPECT_EQ(active(), "Login");

  // The object outlived the load, with the lobby's handler beside the client; the lobby
  // announces itself on both "open"s of the connection.
  engine::GameObject* connection = engine::world().find(SocketIOComponent::kObjectName, true);
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(connection->GetComponent<SocketIOComponent>(), socket);
  EXPECT_NE(connection->GetComponent<LobbyServerRequest>(), nullptr);
  EXPECT_TRUE(socket->IsConnected());
  EXPECT_TRUE(frames_until([&] { return backend.wait_sent("latest", "onEnterLobby", 2, std::chrono::milliseconds(1)); }));
}

TEST_F(FirstScene, LoadsLoginOnTimeWhenTheServerCannotBeReached) {
  boot("http://127.0.0.1:1");
  frame();
  frame();
  frames_for(1.05);
  EXPECT_EQ(active(), "Login");
  ASSERT_NE(SocketIOComponent::instance, nullptr);
  EXPECT_TRUE(SocketIOComponent::instance->IsConnected());  // started; still trying
}

// The connection object's reconnect delay is where the spacing of failed attempts starts.
TEST_F(FirstScene, TheReconnectDelayStartsTheRetrySpacing) {
  SocketIOComponent* set = nullptr;
  engine::world().register_scene("ConnectionOnly", [&](engine::Scene& s) {
    set = s.create(SocketIOComponent::kObjectName)->AddComponent<SocketIOComponent>();
    // No connection is opened here; only the settings made from the delay are examined.
    set->autoConnect = false;
    set->reconnectDelay = 250;
  });
  engine::world().load_scene("ConnectionOnly");
  frame();
  ASSERT_NE(set, nullptr);
  ASSERT_NE(set->socket(), nullptr);
  EXPECT_EQ(set->socket()->settings().retry_first, std::chrono::milliseconds(250));

  boot("http://127.0.0.1:1");
  frame();
  frame();
  ASSERT_NE(SocketIOComponent::instance, nullptr);
  EXPECT_EQ(SocketIOComponent::instance->socket()->settings().retry_first, std::chrono::milliseconds(5));
}

TEST_F(FirstScene, QuitSaysGoodbyeAndStopsTheLinkWithinASecond) {
  test_support::Backend backend;
  boot(backend.base_url());
  // Both announcements must have arrived before quitting, so the client is known to the server and
  // its id can be read while it is connected.
  ASSERT_TRUE(frames_until([&] { return backend.wait_sent("latest", "onEnterLobby", 2, std::chrono::milliseconds(1)); }));
  const std::string id = backend.clients()["clients"][0]["id"];

  const auto t0 = std::chrono::steady_clock::now();
  engine::world().application_quit();
  // A single frame has to complete the shutdown: the instance and the shared lookup are expected
  // to be null straight after it.
  frame();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
  EXPECT_EQ(SocketIOComponent::instance, nullptr);
  EXPECT_EQ(Shared::FindSocketClient(), nullptr);
  const nlohmann::json sent = backend.sent(id);
  // Stops the test on a shorter list, where size() - 2 would wrap around.
  ASSERT_GE(sent["frames"].size(), 2u);
  // In Socket.IO's framing "41" is a message carrying the disconnect and "1" closes the transport,
  // so their order matters.
  EXPECT_EQ(sent["frames"][sent["frames"].size() - 2], "41");
  EXPECT_EQ(sent["frames"].back(), "1");
}

}  // namespace
