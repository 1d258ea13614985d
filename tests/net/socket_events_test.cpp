#include "net/socket_client.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/log.h"
#include "tests/net/socket_fixture.h"

namespace {

using nlohmann::json;
using Events = SocketTest;

TEST_F(Events, LinkOpensTwiceConnectsOnceAndEmitsBothWireForms) {
  start();
  record({"open", "connect", "close", "error"});
  ASSERT_TRUE(up_and_open());
  pump_for(std::chrono::milliseconds(50));
  EXPECT_EQ(count("open"), 2);
  EXPECT_EQ(count("connect"), 1);
  EXPECT_EQ(count("close") + count("error"), 0);
  EXPECT_TRUE(client_->is_connected());

  const std::string sid = client_->connection_id();
  ASSERT_FALSE(sid.empty());
  client_->emit("onEnterLobby", json{{"playerId", "VQ1234567890"}});
  client_->emit("test");
  client_->emit_text("OnChangePassword", R"({"user_id":"7"})");
  client_->emit_text("notSent", "[1,2]");  // not an object: dropped with a line
  ASSERT_TRUE(backend_.wait_sent(sid, "", 3));

  const json sent = backend_.sent(sid);
  std::vector<std::string> frames;
  for (const auto& f : sent["frames"])
    if (f.get<std::string>().rfind("42", 0) == 0) frames.push_back(f);
  EXPECT_EQ(frames, (std::vector<std::string>{R"(42["onEnterLobby",{"playerId":"VQ1234567890"}])",
                                              R"(42["test"])", R"(42["OnChangePassword",{"user_id":"7"}])"}));
  EXPECT_FALSE(sent["events"][1]["hasData"].get<bool>());
}

TEST_F(Events, ServerEventsReachHandlersOnPollWithOrWithoutData) {
  start();
  record({"open", "connect", "OnWinNo", "OnWait"});
  ASSERT_TRUE(up_and_open());
  backend_.push(client_->connection_id(), "OnWinNo", {{"winNo", 7}});
  backend_.push(client_->connection_id(), "OnWait");
  backend_.push(client_->connection_id(), "nobodyListens", {{"x", 1}});
  // Nothing runs off the frame step: the events wait in the inbox until poll.
  ASSERT_TRUE(test_support::run_until([] {}, [&] { return client_->queued() >= 3; }));
  EXPECT_EQ(count("OnWait"), 0);
  EXPECT_EQ(client_->poll(), 3u);
  EXPECT_EQ(count(R"(OnWinNo{"winNo":7})"), 1);
  EXPECT_EQ(count("OnWait"), 1);
}

// Thousands of frames sent in one go reach the client in few reads, each holding many
// frames and cutting some; one frame larger than a read spans several. All of them, and
// the notices around them, are handed over in arrival order by one poll.
TEST_F(Events, ABurstOfFramesIsHandedOverWholeAndInOrder) {
  start();
  record({"open", "connect"});
  ASSERT_TRUE(up_and_open());
  std::vector<int> order;
  std::size_t big = 0;
  client_->on("n", {this, "n"}, [&](auto&, const nlohmann::json& d) { order.push_back(d["i"].get<int>()); });
  client_->on("big", {this, "big"}, [&](auto&, const nlohmann::json& d) { big = d["text"].get<std::string>().size(); });
  std::vector<std::string> frames;
  const std::string pad(150, 'p');
  for (int i = 0; i < 3000; ++i) {
    frames.push_back("42[\"n\",{\"i\":" + std::to_string(i) + ",\"pad\":\"" + pad + "\"}]");
    if (i == 1500) frames.push_back("42[\"big\",{\"text\":\"" + std::string(200000, 'b') + "\"}]");
  }
  backend_.raw(client_->connection_id(), frames);
  ASSERT_TRUE(test_support::run_until([] {}, [&] { return client_->queued() >= frames.size(); }));
  EXPECT_EQ(client_->poll(), frames.size());
  ASSERT_EQ(order.size(), 3000u);
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(order[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(big, 200000u);
}

TEST_F(Events, HandlersRunInOrderAndAThrowingOneDoesNotStopTheNext) {
  start();
  record({"open", "connect"});
  ASSERT_TRUE(up_and_open());
  std::vector<std::string> ran;
  int a = 0, b = 0;
  client_->on("OnTimerStart", {&a, "first"}, [&](auto&, auto&) {
    ran.push_back("first");
    throw std::runtime_error("half done");
  });
  client_->on("OnTimerStart", {&b, "second"}, [&](auto&, auto&) { ran.push_back("second"); });
  client_->on("OnTimerStart", {&b, "twice"}, [&](auto&, auto&) { ran.push_back("twice"); });
  client_->on("OnTimerStart", {&b, "twice"}, [&](auto&, auto&) { ran.push_back("twice"); });
  client_->on("OnTimerStart", {&a, "other"}, [&](auto&, auto&) { throw 42; });

  engine::LogCapture log;
  backend_.push("latest", "OnTimerStart", {{"t", 1}});
  backend_.push("latest", "OnTimerStart", {{"t", 2}});
  ASSERT_TRUE(pump_until([&] { return ran.size() >= 8; }));
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "twice", "twice", "first", "second", "twice",
                                           "twice"}));
  EXPECT_TRUE(log.contains("\"OnTimerStart\" threw: half done"));
}

// Equality is by owner and operation: a handler built anew for the same pair removes the
// first registration; removing all of a name from inside its own dispatch still lets the
// rest of that dispatch run, and nothing of it from the next event on.
TEST_F(Events, RemovingOneHandlerAgainstAllOfAName) {
  start();
  record({"open", "connect"});
  ASSERT_TRUE(up_and_open());
  int owner = 0;
  std::map<std::string, int> runs;
  auto add = [&](const std::string& event, const std::string& op) {
    client_->on(event, {&owner, op}, [&runs, op](auto&, auto&) { ++runs[op]; });
  };
  add("OnWinAmount", "dup");
  add("OnWinAmount", "dup");
  add("OnWinAmount", "keep");
  client_->off("OnWinAmount", {&owner, "dup"});
  client_->off("OnWinAmount", {&owner, "never"});  // not there: nothing changes
  client_->off("noSuchName", {&owner, "dup"});
  client_->off_all("noSuchName");
  EXPECT_EQ(client_->handler_count("OnWinAmount"), 2u);

  client_->on("OnBetsPlaced", {&owner, "reply"}, [&](auto& e, auto&) {
    ++runs["reply"];
    client_->off_all(e);
  });
  add("OnBetsPlaced", "after_reply");

  for (const char* e : {"OnWinAmount", "OnBetsPlaced", "OnBetsPlaced"}) backend_.push("latest", e, {{"status", 200}});
  ASSERT_TRUE(pump_until([&] { return runs["keep"] == 1 && runs["reply"] == 1; }));
  pump_for(std::chrono::milliseconds(100));  // the second OnBetsPlaced has come and gone
  EXPECT_EQ(runs["dup"], 1);
  EXPECT_EQ(runs["keep"], 1);
  EXPECT_EQ(runs["reply"], 1);
  EXPECT_EQ(runs["after_reply"], 1);
  EXPECT_EQ(client_->handler_count("OnBetsPlaced"), 0u);
}

// Emits from several threads, with pings in between, go out as whole packets: the one
// WebSocket is written by one thread, one write at a time.
TEST_F(Events, EmitsFromSeveralThreadsArriveWholeAndInOrderPerThread) {
  auto s = quick_settings();
  s.ping_interval = std::chrono::milliseconds(5);
  start(s);
  record({"open", "connect"});
  ASSERT_TRUE(up_and_open());
  constexpr int kThreads = 4, kEach = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) client_->emit("OnChipMove", json{{"t", t}, {"i", i}, {"pad", std::string(300, 'x')}});
    });
  for (auto& th : threads) th.join();
  ASSERT_TRUE(backend_.wait_sent(client_->connection_id(), "OnChipMove", kThreads * kEach));
  const json sent = backend_.sent(client_->connection_id(), "OnChipMove");
  std::vector<int> next(kThreads, 0);
  for (const auto& e : sent["events"]) {
    const int t = e["data"]["t"], i = e["data"]["i"];
    EXPECT_EQ(i, next[t]++);
  }
  EXPECT_GT(sent["pings"].get<int>(), 0);
}

}  // namespace
