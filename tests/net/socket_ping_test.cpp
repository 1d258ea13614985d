/*
 * Exercises the client's heartbeat against the test server: answered pings keep one connection up,
 * and a withheld pong makes the client drop it and connect again. Both tests shorten the ping
 * times, then compare the recorded events and the connection id before and after.
 */
#include "net/socket_client.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "tests/net/socket_fixture.h"

namespace {

using Ping = SocketTest;

TEST_F(Ping, AnsweredPingsKeepTheLink) {
  auto s = quick_settings();
  // Five pings at this interval take about 250 ms, well inside the 5 s that pump_until allows.
  s.ping_interval = std::chrono::milliseconds(50);
  s.ping_timeout = std::chrono::milliseconds(300);
  s.pong_check = std::chrono::milliseconds(10);
  start(s);
  record({"open", "connect", "disconnect"});
  ASSERT_TRUE(up_and_open());
  const std::string sid = client_->connection_id();
  ASSERT_TRUE(pump_until([&] { return backend_.sent(sid)["pings"].get<int>() >= 5; }));
  EXPECT_EQ(count("disconnect"), 0);
  EXPECT_EQ(client_->connection_id(), sid);
  const nlohmann::json frames = backend_.sent(sid)["frames"];
  // A leading 2 marks a ping, and the client's pings must be the bare digit with no payload.
  for (const auto& f : frames)
    if (f.get<std::string>().front() == '2') {
      EXPECT_EQ(f, "2");
    }
}

TEST_F(Ping, AMissingPongClosesTheLinkAndTheClientComesBack) {
  auto s = quick_settings();
  s.ping_interval = std::chrono::milliseconds(100);
  s.ping_timeout = std::chrono::milliseconds(300);
  s.pong_check = std::chrono::milliseconds(20);
  start(s);
  record({"open", "connect", "disconnect"});
  ASSERT_TRUE(up_and_open());
  const std::string sid = client_->connection_id();

  engine::LogCapture log;
  backend_.answer_pings(sid, false);
  // The clock starts after the request has returned, so an unanswered ping may already be on its
  // way; the lower bound of 250 ms, under the 300 ms time-out, leaves room for that.
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(pump_until([&] { return count("disconnect") == 1; }));
  const auto waited = std::chrono::steady_clock::now() - t0;
  // At least the time-out, at most an interval, the time-out and a generous margin.
  EXPECT_GE(waited, std::chrono::milliseconds(250));
  EXPECT_LT(waited, std::chrono::milliseconds(2500));
  EXPECT_TRUE(log.contains("no pong"));

  // Counts run on over both links: each link adds one connect and two opens.
  ASSERT_TRUE(pump_until([&] { return count("connect") == 2 && count("open") == 4; }));
  EXPECT_NE(client_->connection_id(), sid);
}

}  // namespace
