/*
 * Measures that closing or destroying a client is quick whatever its threads are doing: sleeping
 * between pings, hanging in a connection attempt or pausing before a retry. The first two tests
 * use the fixture's server and also check the goodbye frames and a later reconnect. The other two
 * build their own client against a silent or a refusing address.
 */
#include "net/socket_client.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/net/socket_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using Shutdown = SocketTest;

// Generous: the bound is 1 s, a loaded machine may add a little.
constexpr auto kQuitBound = std::chrono::milliseconds(1000);

template <class F>
Clock::duration timed(F f) {
  const auto t0 = Clock::now();
  f();
  return Clock::now() - t0;
}

TEST_F(Shutdown, CloseSaysGoodbyeAndEndsTheThreadsWithinASecond) {
  auto s = quick_settings();
  s.ping_interval = std::chrono::seconds(25);  // the ping thread sleeps through the close
  start(s);
  record({"open", "connect"});
  ASSERT_TRUE(up_and_open());
  // Taken before close, since the server is asked about this connection afterwards.
  const std::string sid = client_->connection_id();

  EXPECT_LT(timed([&] { client_->close(); }), kQuitBound);
  EXPECT_FALSE(client_->is_connected());
  EXPECT_FALSE(client_->is_link_up());
  // The server notices the close in its own time, so it is asked repeatedly; the empty step means
  // the client is not polled meanwhile.
  ASSERT_TRUE(test_support::run_until([] {}, [&] { return !backend_.sent(sid)["connected"].get<bool>(); }));
  const auto frames = backend_.sent(sid)["frames"];
  // The goodbye is two frames in this order: 41 ends the session, then 1 closes the transport. The
  // size is unsigned, so without this check size() - 2 could wrap on a short list.
  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(frames[frames.size() - 2], "41");
  EXPECT_EQ(frames.back(), "1");
  EXPECT_LT(timed([&] { client_.reset(); }), kQuitBound);
}

// Handlers are registered once, before the close, so the count reaches 4 only if they survive it:
// two opens from the first link and two from the second.
TEST_F(Shutdown, ConnectAgainAfterCloseStartsANewLink) {
  start();
  record({"open", "connect"});
  ASSERT_TRUE(up_and_open());
  client_->close();
  client_->connect();
  ASSERT_TRUE(pump_until([&] { return count("open") == 4; }));
  EXPECT_TRUE(client_->is_connected());
}

// A server that takes the TCP connection and never answers the upgrade: the attempt is
// bounded by its time-out, and a destroy in the middle of it does not wait for it.
TEST(SocketShutdownSilentServer, AttemptsAreBoundedAndDestroyDoesNotWaitForThem) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still zero here, so the system picks a free one and getsockname reads it back for
  // the host setting.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  // The kernel completes TCP handshakes for a listening socket without an accept, so the client
  // gets its connection and then waits for an answer to its upgrade.
  ASSERT_EQ(::listen(fd, 16), 0);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);

  net::SocketSettings s;
  s.host = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
  s.access_token = "1234";
  s.connect_timeout = std::chrono::milliseconds(300);
  s.retry_first = std::chrono::milliseconds(50);
  {
    net::SocketClient client(s);
    int errors = 0;
    client.on("error", {nullptr, "count"}, [&](auto&, auto&) { ++errors; });
    client.connect();
    const auto waited = timed([&] {
      test_support::run_until([&] { client.poll(); }, [&] { return errors >= 1; }, std::chrono::seconds(5));
    });
    EXPECT_EQ(errors, 1);
    EXPECT_LT(waited, std::chrono::milliseconds(1500));
  }
  {
    // Far above kQuitBound, so a destroy that waited for the attempt to time out would fail the
    // test.
    s.connect_timeout = std::chrono::seconds(30);
    auto client = std::make_unique<net::SocketClient>(s);
    client->connect();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the attempt hangs now
    EXPECT_LT(timed([&] { client.reset(); }), kQuitBound);
  }
  ::close(fd);
}

// Port 1 on loopback normally has no listener, so the attempt is refused at once and the destroy
// falls into the 30 s pause before the next one.
TEST(SocketShutdownUnreachable, DestroyDuringTheRetryPauseIsQuick) {
  net::SocketSettings s;
  s.host = "127.0.0.1:1";
  s.access_token = "1234";
  s.retry_first = s.retry_max = std::chrono::seconds(30);
  auto client = std::make_unique<net::SocketClient>(s);
  client->connect();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_LT(timed([&] { client.reset(); }), kQuitBound);
}

}  // namespace
