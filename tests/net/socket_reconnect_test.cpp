#include "net/socket_client.h"

#include <gtest/gtest.h>

#include "tests/net/socket_fixture.h"

namespace {

using Reconnect = SocketTest;

// However the server drops the link, the client comes back on its own with its handlers,
// reports the loss and the return once each on the frame step, and opens twice again.
TEST_F(Reconnect, AfterTheServerDropsTheLinkHandlersStayAndOpenRunsTwiceAgain) {
  for (const char* how : {"close", "terminate", "disconnect"}) {
    SCOPED_TRACE(how);
    seen_.clear();
    start();
    record({"open", "connect", "disconnect", "close", "OnWinNo"});
    ASSERT_TRUE(up_and_open());
    const std::string first = client_->connection_id();

    backend_.drop(first, how);
    ASSERT_TRUE(pump_until([&] { return count("connect") == 2 && count("open") == 4; }));
    EXPECT_EQ(count("disconnect"), 1);
    EXPECT_GE(count("close"), 1);
    EXPECT_NE(client_->connection_id(), first);

    backend_.push(client_->connection_id(), "OnWinNo", {{"winNo", 3}});
    ASSERT_TRUE(pump_until([&] { return count(R"(OnWinNo{"winNo":3})") == 1; }));
    client_->emit("RegisterPlayer", {{"playerId", "VQ1"}, {"gameId", "7"}});
    EXPECT_TRUE(backend_.wait_sent(client_->connection_id(), "RegisterPlayer"));
    client_.reset();
  }
}

TEST_F(Reconnect, ALossHealedBetweenTwoFramesIsStillReportedOnce) {
  start();
  record({"open", "connect", "disconnect"});
  ASSERT_TRUE(up_and_open());
  backend_.drop("latest");
  // No frame runs while the link goes down and comes back.
  ASSERT_TRUE(test_support::run_until([] {}, [&] {
    return backend_.clients()["clients"].size() == 2 && backend_.clients()["clients"][1]["connected"] &&
           client_->is_link_up();
  }));
  client_->poll();
  EXPECT_EQ(count("disconnect"), 1);
  EXPECT_EQ(count("connect"), 2);
  pump_for(std::chrono::milliseconds(50));
  EXPECT_EQ(count("disconnect"), 1);
  EXPECT_EQ(count("connect"), 2);
}

TEST_F(Reconnect, CloseLinkReopensAtOnceWhileOpenLinkOnAnUpLinkDoesNothing) {
  start();
  record({"open", "connect", "disconnect"});
  ASSERT_TRUE(up_and_open());
  client_->open_link();
  pump_for(std::chrono::milliseconds(100));
  EXPECT_EQ(count("open"), 2);

  client_->close_link();
  ASSERT_TRUE(pump_until([&] { return count("open") == 4; }));
  EXPECT_TRUE(client_->is_connected());
}

// The test server's two faults as a client meets them: a stall lets an event through only
// once it ends; a restart cuts the link and lets the client back only after its down time.
TEST_F(Reconnect, AStalledServerAnswersLateAndARestartedOneLetsTheClientBackAfterItsDownTime) {
  start();
  record({"open", "connect", "disconnect", "echo"});
  ASSERT_TRUE(up_and_open());

  // Timed from before the request: the stall starts when the server reads it.
  const auto stalled_at = std::chrono::steady_clock::now();
  backend_.stall(std::chrono::milliseconds(400));
  client_->emit("echo", {{"n", 1}});
  ASSERT_TRUE(pump_until([&] { return count(R"(echo{"n":1})") == 1; }));
  EXPECT_GE(std::chrono::steady_clock::now() - stalled_at, std::chrono::milliseconds(400));

  const std::string first = client_->connection_id();
  const int lost = count("disconnect");
  const int links = count("connect");
  const auto cut_at = std::chrono::steady_clock::now();
  backend_.restart(std::chrono::milliseconds(1500));
  ASSERT_TRUE(pump_until([&] { return count("disconnect") == lost + 1; }));
  ASSERT_TRUE(pump_until([&] { return count("connect") == links + 1; }, std::chrono::seconds(15)));
  EXPECT_GE(std::chrono::steady_clock::now() - cut_at, std::chrono::milliseconds(1500));
  EXPECT_TRUE(pump_until([&] { return client_->connection_id() != first; })) << first;
}

}  // namespace
