// A world on the driven clock, stored preferences in a temp folder and the test server
// as the API host, for the HTTP layer's tests. One per test; main thread.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "LobbyScripts/Constants.h"
#include "Shared/AppSettings.h"
#include "Shared/WebRequest.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/world.h"
#include "tests/support/backend.h"

namespace http_test {

using namespace std::chrono_literals;

// A loopback port with nothing listening: bound once, then released.
inline int dead_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(fd);
  return ntohs(a.sin_port);
}

inline std::size_t count_lines(const engine::LogCapture& log, std::string_view fragment) {
  const auto lines = log.lines();
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(fragment) != std::string::npos;
  }));
}

class HttpFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::world().reset();
    platform_ = &engine::install_fake_platform();
    engine::Preferences::reset_for_tests(tmp_.path());
    Shared::AppSettings::Get().host = backend_.base_url();
  }
  void TearDown() override {
    engine::world().reset();
    Shared::AppSettings::Get() = saved_;
    engine::set_platform(nullptr);
  }

  int hits(const std::string& name) const {
    return backend_.get("/api/httptest/hits/" + name).json().value("count", -1);
  }
  void use_dead_host() { Shared::AppSettings::Get().host = "http://127.0.0.1:" + std::to_string(dead_port()); }

  // Frames of 16 ms on the driven clock until cond holds; the sockets work meanwhile.
  template <class Cond>
  bool frames_until(Cond cond) {
    return test_support::run_until(
        [] {
          Shared::WebRequest::Client().wait(2ms);
          engine::world().step(engine::Seconds(0.016));
        },
        cond);
  }
  // Socket work only, with the clock standing still.
  template <class Cond>
  bool io_until(Cond cond) {
    return test_support::run_until(
        [] {
          Shared::WebRequest::Client().wait(2ms);
          Shared::WebRequest::Client().poll();
        },
        cond);
  }

  engine::FakePlatform* platform_ = nullptr;
  engine::TempFolder tmp_;
  test_support::Backend backend_;
  Shared::AppSettings saved_ = Shared::AppSettings::Get();
};

}  // namespace http_test
