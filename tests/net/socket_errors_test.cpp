#include "net/socket_client.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/log.h"
#include "tests/net/socket_fixture.h"

namespace {

using nlohmann::json;
using Errors = SocketTest;

// A loopback port that nothing listens on (bound once, then let go).
int free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

TEST_F(Errors, MalformedServerPacketsAreDroppedWithALineAndTheLinkStays) {
  start();
  record({"open", "connect", "disconnect", "x", "after"});
  ASSERT_TRUE(up_and_open());
  engine::LogCapture log;
  // A payload nested 100 000 levels deep (as a hostile server may send) is refused unread.
  std::string deep_objects;
  for (int i = 0; i < 100000; ++i) deep_objects += R"({"a":)";
  deep_objects += "1" + std::string(100000, '}');
  const std::string deep_arrays = R"(42["x",{"a":)" + std::string(100000, '[') + std::string(100000, ']') + "}]";
  backend_.raw(client_->connection_id(),
               {"42[", "42[1]", R"(42["x",5])", R"(42["x",[1]])", R"(42["x",{},{}])", "42[]", R"(42"x")",
                "0notjson", "9zz", "", R"(42["x",)" + deep_objects + "]", deep_arrays,
                R"(42["after",{"ok":true}])"});
  ASSERT_TRUE(pump_until([&] { return count(R"(after{"ok":true})") == 1; }));
  EXPECT_EQ(count("x"), 0);
  EXPECT_EQ(count("disconnect"), 0);
  EXPECT_TRUE(client_->is_link_up());
  int dropped = 0;
  for (const auto& l : log.lines()) dropped += l.find("dropped a server packet") != std::string::npos;
  EXPECT_EQ(dropped, 12);
}

// A server that refuses the token in a socket.io error packet: ignored, the link stays,
// and the refusal is in the log with its message.
TEST_F(Errors, AServersErrorPacketIsLoggedWithItsMessage) {
  start();
  record({"open", "connect", "error", "disconnect", "after"});
  ASSERT_TRUE(up_and_open());
  engine::LogCapture log;
  backend_.raw(client_->connection_id(), {R"(44"bad tkn")", R"(42["after"])"});
  ASSERT_TRUE(pump_until([&] { return count("after") == 1; }));
  EXPECT_TRUE(log.contains(R"(the server reported an error: "bad tkn")"));
  EXPECT_EQ(count("error") + count("disconnect"), 0);
  EXPECT_TRUE(client_->is_link_up());
}

// The handler that meets the "error" emits again while the link is down: the new "error"
// is queued for the next frame instead of deadlocking on the inbox.
TEST_F(Errors, EmitWhileTheLinkIsDownRaisesErrorOnTheNextFrame) {
  auto s = quick_settings();
  s.host = "127.0.0.1:" + std::to_string(free_port());
  s.retry_first = s.retry_max = std::chrono::seconds(30);  // one failed attempt, then quiet
  start(s);
  int errors = 0;
  client_->on("error", {this, "count"}, [&](auto&, auto&) { ++errors; });
  ASSERT_TRUE(pump_until([&] { return errors == 1; }));  // the failed attempt
  client_->on("error", {this, "re-emit"}, [&](auto&, auto&) {
    if (errors == 2) client_->emit("OnChipMove", json{{"chip", 10}});
  });

  engine::LogCapture log;
  ASSERT_FALSE(client_->is_link_up());
  client_->emit("onEnterLobby", json{{"playerId", "VQ1"}});
  EXPECT_TRUE(log.contains("emit \"onEnterLobby\" lost"));
  EXPECT_EQ(client_->poll(), 1u);
  EXPECT_EQ(errors, 2);
  EXPECT_TRUE(log.contains("emit \"OnChipMove\" lost"));
  EXPECT_EQ(client_->poll(), 1u);  // the handler's own loss, one frame later
  EXPECT_EQ(errors, 3);
}

TEST_F(Errors, FailedAttemptsAreSpacedNotHammered) {
  auto s = quick_settings();
  s.host = "127.0.0.1:" + std::to_string(free_port());
  s.retry_first = std::chrono::milliseconds(100);
  s.retry_max = std::chrono::milliseconds(400);
  start(s);
  record({"error", "open"});
  engine::LogCapture log;
  pump_for(std::chrono::milliseconds(1500));
  // Pauses of 100, 200, 400, 400 ms, each spread over its upper half: from 6 to 10
  // attempts; with no spacing there would be hundreds.
  EXPECT_GE(count("error"), 3);
  EXPECT_LE(count("error"), 11);
  EXPECT_EQ(count("open"), 0);
  EXPECT_TRUE(client_->is_connected());
}

TEST_F(Errors, AWrongTokenIsRefusedAndNeverLogged) {
  auto s = quick_settings();
  s.access_token = "9731";
  engine::LogCapture log;
  start(s);
  record({"error", "open"});
  ASSERT_TRUE(pump_until([&] { return count("error") >= 1; }));
  EXPECT_EQ(count("open"), 0);
  EXPECT_GE(backend_.clients()["rejected"].get<int>(), 1);
  for (const auto& l : log.lines()) EXPECT_EQ(l.find("9731"), std::string::npos) << l;
  EXPECT_TRUE(log.contains("tkn=***"));
  EXPECT_TRUE(log.contains("the server said: HTTP ")) << "the refusal's own words are logged";
}

TEST(SocketTls, AnHttpsHostMakesAVerifiedWssLink) {
  const std::string dir = std::string(VANTOR_SOURCE_DIR) + "/tests/backend/fixtures/";
  test_support::Backend tls_backend({"--tls-cert", dir + "tls-cert.pem", "--tls-key", dir + "tls-key.pem"});
  net::SocketSettings s;
  s.host = "https://" + tls_backend.host();
  s.access_token = tls_backend.token();
  s.tls_ca_file = dir + "tls-cert.pem";
  net::SocketClient client(s);
  int opens = 0;
  client.on("open", {nullptr, "count"}, [&](auto&, auto&) { ++opens; });
  client.connect();
  EXPECT_TRUE(test_support::run_until([&] { client.poll(); }, [&] { return opens == 2; }));
  EXPECT_NE(client.masked_address().rfind("wss://", 0), std::string::npos);

  // Without trusting the test CA the same server is refused.
  s.tls_ca_file.clear();
  net::SocketClient untrusting(s);
  int errors = 0, opened = 0;
  untrusting.on("error", {nullptr, "count"}, [&](auto&, auto&) { ++errors; });
  untrusting.on("open", {nullptr, "count"}, [&](auto&, auto&) { ++opened; });
  untrusting.connect();
  EXPECT_TRUE(test_support::run_until([&] { untrusting.poll(); }, [&] { return errors >= 1; }));
  EXPECT_EQ(opened, 0);
}

}  // namespace

TEST(SocketRetry, EachPauseLiesBetweenHalfAndTheWholeOfItsValue) {
  using ms = std::chrono::milliseconds;
  struct Case {
    ms nominal;
    double unit;
    ms want;
  };
  for (const Case c : {Case{ms(5), 0.0, ms(2)}, Case{ms(5), 0.999, ms(4)}, Case{ms(5000), 0.0, ms(2500)},
                       Case{ms(5000), 0.5, ms(3750)}, Case{ms(5000), 1.0, ms(5000)}, Case{ms(1), 0.7, ms(0)}}) {
    EXPECT_EQ(net::spread_pause(c.nominal, c.unit), c.want) << c.nominal.count() << " at " << c.unit;
  }
}
