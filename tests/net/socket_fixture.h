// A socket client against its own test server, pumped like the frame loop does, with a
// recorder of what reached the handlers. Test thread only.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/socket_client.h"
#include "tests/support/backend.h"

class SocketTest : public ::testing::Test {
 protected:
  // Short times so a test sees retries and pings within a second or two.
  net::SocketSettings quick_settings() const {
    net::SocketSettings s;
    s.host = backend_.host();
    s.access_token = backend_.token();
    s.retry_first = std::chrono::milliseconds(50);
    s.retry_max = std::chrono::milliseconds(200);
    s.connect_timeout = std::chrono::milliseconds(2000);
    return s;
  }

  void start(net::SocketSettings s) {
    client_ = std::make_unique<net::SocketClient>(std::move(s));
    client_->connect();
  }
  void start() { start(quick_settings()); }

  // Runs the client's frame step until cond holds.
  template <class Cond>
  bool pump_until(Cond cond, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    return test_support::run_until([&] { client_->poll(); }, cond, timeout);
  }
  void pump_for(std::chrono::milliseconds d) {
    test_support::run_until([&] { client_->poll(); }, [] { return false; }, d);
  }

  // Records every event of these names as "name" or "name<json>".
  void record(std::initializer_list<const char*> names) {
    for (const char* n : names)
      client_->on(n, {this, "record"}, [this](const std::string& e, const nlohmann::json& d) {
        seen_.push_back(d.is_null() ? e : e + d.dump());
      });
  }
  int count(const std::string& entry) const {
    int n = 0;
    for (const auto& s : seen_) n += s == entry;
    return n;
  }
  bool up_and_open() { return pump_until([&] { return count("open") >= 2 && count("connect") >= 1; }); }

  test_support::Backend backend_;
  std::unique_ptr<net::SocketClient> client_;
  std::vector<std::string> seen_;
};
