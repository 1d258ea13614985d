// A world on the driven clock with one socket client against its own test server, polled
// in the frame's poll phase as the app does; for the room link and request wrapper tests.
// Test thread only.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "Shared/SocketReplyLine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/world.h"
#include "net/socket_client.h"
#include "tests/support/backend.h"

class RoomFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("ROOM_TEST_LOG")) engine::set_log_to_stderr(true);
    engine::world().reset();
    engine::Preferences::reset_for_tests(temp_.path());
    Shared::SocketReplyLines::reset();
    net::SocketSettings s;
    s.host = backend_.host();
    s.access_token = backend_.token();
    s.retry_first = std::chrono::milliseconds(50);
    s.retry_max = std::chrono::milliseconds(200);
    client_ = std::make_unique<net::SocketClient>(s);
    hook_ = engine::world().add_hook(engine::FramePhase::Poll, [this] { client_->poll(); });
    client_->connect();
    ASSERT_TRUE(frames_until([&] { return client_->is_link_up() && !client_->connection_id().empty(); }));
    // Both "open" notices of the new link are behind us before a room registers.
    frames(3);
  }
  void TearDown() override {
    engine::world().remove_hook(hook_);
    engine::world().reset();
    Shared::SocketReplyLines::reset();
    client_.reset();
  }

  // Frames of the driven clock, with a little real time between them for the network.
  template <class Cond>
  bool frames_until(Cond cond, std::chrono::milliseconds timeout = std::chrono::seconds(5),
                    engine::Seconds frame = engine::Seconds(1.0 / 60)) {
    return test_support::run_until([&] { engine::world().step(frame); }, cond, timeout);
  }
  void frames(int n, engine::Seconds frame = engine::Seconds(1.0 / 60)) {
    for (int i = 0; i < n; ++i) {
      engine::world().step(frame);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Lets the server's answers to what was sent so far arrive and be handed over.
  void settle() { frames(40); }

  // Frames until the server has seen `count` events of that name.
  bool server_got(const std::string& event, int count = 1) {
    return frames_until([&] { return backend_.wait_sent(sid(), event, count, std::chrono::milliseconds(1)); });
  }

  std::string sid() const { return client_->connection_id(); }
  int sent_count(const std::string& event) const {
    return static_cast<int>(backend_.sent(sid(), event)["events"].size());
  }

  engine::TempFolder temp_;
  test_support::Backend backend_;
  std::unique_ptr<net::SocketClient> client_;
  engine::World::HookId hook_ = 0;
};
