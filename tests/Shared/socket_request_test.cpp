/*
 * Drives the request wrapper against a test server and checks which callback gets which reply,
 * what goes over the wire and which handlers stay on the client. A replied send registers a
 * handler under the reply event's name, and requests that share such a name stand in one line on
 * the client, where the next goes out when the one in front has ended. Replies come in while
 * frames run, so a test sends, runs frames until a condition holds or things settle, and then
 * looks. Lasting listeners, a client provided late and the masking of logged secrets are covered
 * by the same means.
 */
#include "Shared/SocketRequest.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Shared/SocketLookup.h"
#include "tests/Shared/room_fixture.h"

namespace {

struct Body {
  int id = 0;
  std::string note;
  // The fields named here are what the payload carries: Body{7, "hi"} comes back in the echo as
  // {"id": 7, "note": "hi"}.
  ENGINE_RECORD(Body, id, note)
};

// The false turns parse exceptions off, so malformed text gives a discarded value and no throw
// from parse itself.
nlohmann::json parsed(const std::string& text) { return nlohmann::json::parse(text, nullptr, false); }

class SocketRequestTest : public RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    auto* obj = engine::world().kept_scene().create("Connection");
    request_ = obj->AddComponent<Shared::SocketRequest>();
    // The wrapper is handed its client directly here, so these tests need no ProvideSocketClient.
    // It gets a raw pointer, and the client stays with the fixture.
    request_->socket = client_.get();
  }
  // Collects the callback's texts.
  Shared::ReplyCallback into(std::vector<std::string>& out) {
    // The vector is held by reference, so it must outlive every request that was given this
    // callback.
    return [&out](const std::string& text) { out.push_back(text); };
  }

  Shared::SocketRequest* request_ = nullptr;
};

TEST_F(SocketRequestTest, TheFirstReplyReachesTheCallbackOnceAndItsHandlerGoes) {
  EXPECT_EQ(Shared::SocketRequest::intance.get(), request_);
  std::vector<std::string> replies;
  request_->SendEvent("roomtest.twice", Body{7, "hi"}, into(replies));  // the server answers twice
  EXPECT_EQ(client_->handler_count("roomtest.twice"), 1u);
  // Settling gives the second answer time to arrive. Without it, a single reply would not show
  // that the second one is ignored.
  settle();

  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(parsed(replies[0])["echo"], (nlohmann::json{{"id", 7}, {"note", "hi"}}));
  EXPECT_EQ(client_->handler_count("roomtest.twice"), 0u);
  EXPECT_EQ(Shared::SocketReplyLines::waiting(*client_, "roomtest.twice"), 0u);
}

TEST_F(SocketRequestTest, RequestsOnOneReplyEventEachGetTheirOwnReply) {
  std::vector<std::string> first, second, third;
  request_->SendEvent("roomtest.slow", Body{1, "a"}, into(first));
  request_->SendEvent("roomtest.slow", Body{2, "b"}, into(second));
  request_->SendEvent("roomtest.slow", Body{3, "c"}, into(third));
  // The request already sent counts as well as the two behind it, so three sends read 3.
  EXPECT_EQ(Shared::SocketReplyLines::waiting(*client_, "roomtest.slow"), 3u);
  ASSERT_TRUE(frames_until([&] { return !third.empty(); }));
  settle();

  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  ASSERT_EQ(third.size(), 1u);
  // All three wait on the same event name, which cannot tell the replies apart. The echoed ids
  // show that no callback got a neighbour's answer.
  EXPECT_EQ(parsed(first[0])["echo"]["id"], 1);
  EXPECT_EQ(parsed(second[0])["echo"]["id"], 2);
  EXPECT_EQ(parsed(third[0])["echo"]["id"], 3);
  // Each went out only after the one before had its answer.
  EXPECT_EQ(sent_count("roomtest.slow"), 3);
  EXPECT_EQ(client_->handler_count("roomtest.slow"), 0u);
}

TEST_F(SocketRequestTest, AnExplicitReplyEventIsTheOnlyOneWaitedOn) {
  std::vector<std::string> replies;
  request_->SendEvent("roomtest.ask", Body{4, ""}, into(replies), "roomtest.answer");
  // The fourth argument replaces the event's own name for the wait, so the sent name gets no
  // handler at all.
  EXPECT_EQ(client_->handler_count("roomtest.ask"), 0u);
  EXPECT_EQ(client_->handler_count("roomtest.answer"), 1u);
  ASSERT_TRUE(frames_until([&] { return !replies.empty(); }));
  EXPECT_EQ(parsed(replies[0])["echo"]["id"], 4);
  EXPECT_EQ(client_->handler_count("roomtest.answer"), 0u);
}

TEST_F(SocketRequestTest, TheFormsWithoutPayload) {
  std::vector<std::string> replies;
  request_->SendEvent("roomtest.echo", into(replies));  // waits on its own name
  ASSERT_TRUE(frames_until([&] { return !replies.empty(); }));
  EXPECT_TRUE(parsed(replies[0])["echo"].is_null());

  request_->SendEvent("roomtest.echo");  // emits, waits for nothing
  EXPECT_EQ(client_->handler_count("roomtest.echo"), 0u);
  // Two arrivals: the send with a callback above and the bare emit. The loop below checks that
  // neither carried data.
  ASSERT_TRUE(server_got("roomtest.echo", 2));
  const auto sent = backend_.sent(sid(), "roomtest.echo")["events"];
  for (const auto& e : sent) EXPECT_FALSE(e["hasData"].get<bool>());
}

TEST_F(SocketRequestTest, WhilePausedTheRepliedSendsDoNothing) {
  request_->isApplicationPaused = true;
  std::vector<std::string> replies;
  request_->SendEvent("roomtest.echo", Body{1, ""}, into(replies));
  request_->SendEvent("roomtest.echo", into(replies));
  // The pause is checked before anything is registered, so the two replied sends leave no handler
  // behind.
  EXPECT_EQ(client_->handler_count("roomtest.echo"), 0u);
  request_->SendEvent("roomtest.echo");  // the bare emit is not held back
  ASSERT_TRUE(server_got("roomtest.echo", 1));
  settle();
  EXPECT_EQ(sent_count("roomtest.echo"), 1);
  EXPECT_TRUE(replies.empty());
}

TEST_F(SocketRequestTest, AnotherListenerOfTheReplyEventStays) {
  int lasting = 0;
  // The pair of owner and name marks this handler as separate from the request's own. Both hear
  // the same reply, and only the request's handler is removed after it.
  client_->on("roomtest.echo", {this, "lasting"}, [&](const std::string&, const nlohmann::json&) { ++lasting; });
  std::vector<std::string> replies;
  request_->SendEvent("roomtest.echo", Body{1, ""}, into(replies));
  ASSERT_TRUE(frames_until([&] { return !replies.empty(); }));
  EXPECT_EQ(lasting, 1);
  EXPECT_EQ(client_->handler_count("roomtest.echo"), 1u);  // the lasting one
}

TEST_F(SocketRequestTest, AThrowingCallbackDoesNotTakeTheNextRequestsReply) {
  std::vector<std::string> second;
  int first_calls = 0;
  request_->SendEvent("roomtest.echo", Body{1, ""}, [&](const std::string&) {
    ++first_calls;
    // The throw comes while the reply is being delivered. The line must still move on, or the
    // second request would never be sent.
    throw std::runtime_error("screen failed");
  });
  request_->SendEvent("roomtest.echo", Body{2, ""}, into(second));
  ASSERT_TRUE(frames_until([&] { return !second.empty(); }));
  settle();
  // Unlike a ListenEvent callback, a request's callback is not called again with "" after it
  // throws.
  EXPECT_EQ(first_calls, 1);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(parsed(second[0])["echo"]["id"], 2);
}

TEST_F(SocketRequestTest, RemoveListnersDropsWaitingRequests) {
  std::vector<std::string> replies;
  // The server leaves this event unanswered, so the request keeps the front of the "roomtest.echo"
  // line and holds the next one back unsent.
  request_->SendEvent("roomtest.silent", Body{1, ""}, into(replies), "roomtest.echo");
  request_->SendEvent("roomtest.echo", Body{2, ""}, into(replies));
  request_->RemoveListners("roomtest.echo");
  EXPECT_EQ(client_->handler_count("roomtest.echo"), 0u);
  EXPECT_EQ(Shared::SocketReplyLines::waiting(*client_, "roomtest.echo"), 0u);
  request_->RemoveListners("roomtest.nothing");  // a name without handlers: nothing happens
  settle();
  EXPECT_TRUE(replies.empty());
  EXPECT_EQ(sent_count("roomtest.echo"), 0);  // the second never went out
}

// A room's sweep took every handler of the reply event and another listener of that name
// came since: the line sees its own handler gone and the next request goes out at once.
TEST_F(SocketRequestTest, ALineWhoseHandlerWasSweptDoesNotWaitForItsTimeout) {
  std::vector<std::string> lost, later;
  request_->SendEvent("roomtest.silent", Body{1, ""}, into(lost), "roomtest.echo");
  // This takes the handler off the client behind the line's back; the line still has its entry for
  // the lost request.
  client_->off_all("roomtest.echo");
  // With this listener the event has a handler again, so a plain handler count could not tell the
  // line that its own is gone.
  client_->on("roomtest.echo", {this, "lasting"}, [](const std::string&, const nlohmann::json&) {});
  request_->SendEvent("roomtest.echo", Body{2, ""}, into(later));
  EXPECT_EQ(Shared::SocketReplyLines::waiting(*client_, "roomtest.echo"), 1u);
  // The limit is part of the check: the request must get through well before the reply time-out,
  // which the next test places beyond 20 seconds.
  ASSERT_TRUE(frames_until([&] { return !later.empty(); }, std::chrono::seconds(2)));
  EXPECT_EQ(parsed(later[0])["echo"]["id"], 2);
  EXPECT_TRUE(lost.empty());
}

// A request whose answer never comes gives up after the reply time-out, on the driven
// clock, and the one behind it goes out.
TEST_F(SocketRequestTest, ALostReplyHoldsTheLineOnlyUntilTheTimeout) {
  engine::LogCapture log;
  std::vector<std::string> lost, later;
  request_->SendEvent("roomtest.silent", Body{1, ""}, into(lost), "roomtest.answer");
  request_->SendEvent("roomtest.ask", Body{2, ""}, into(later), "roomtest.answer");
  // Twenty steps of one second stay below the time-out and the second request is still held.
  // Eleven more make 31 seconds, which is past it.
  frames(20, engine::Seconds(1));
  EXPECT_EQ(sent_count("roomtest.ask"), 0);
  frames(11, engine::Seconds(1));
  ASSERT_TRUE(frames_until([&] { return !later.empty(); }));
  // Giving up does not call the lost request's callback, not even with an empty text.
  EXPECT_TRUE(lost.empty());
  EXPECT_EQ(parsed(later[0])["echo"]["id"], 2);
  EXPECT_TRUE(log.contains("it gives up"));
}

TEST_F(SocketRequestTest, SecretsAreMaskedInEveryLoggedLine) {
  engine::LogCapture log;
  std::vector<std::string> replies;
  const engine::json body = {{"user_id", "VQ1234567890"}, {"old_password", "Old$ecret1"},
                             {"new_password", "New$ecret2"}, {"pin", "4711"}};
  request_->SendEvent("roomtest.echo", body, into(replies));
  ASSERT_TRUE(frames_until([&] { return !replies.empty(); }));

  // The wire and the callback carry the values; no log line does.
  EXPECT_EQ(parsed(replies[0])["echo"]["old_password"], "Old$ecret1");
  const auto sent = backend_.sent(sid(), "roomtest.echo")["events"];
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["data"]["pin"], "4711");
  int masked_lines = 0;
  for (const auto& line : log.lines()) {
    // Both passwords contain "$ecret", so one search covers the old and the new.
    EXPECT_EQ(line.find("$ecret"), std::string::npos) << line;
    EXPECT_EQ(line.find("4711"), std::string::npos) << line;
    // The comparison adds 1 for a line that shows the masked field and 0 for any other.
    masked_lines += line.find(R"("new_password":"***")") != std::string::npos;
  }
  EXPECT_EQ(masked_lines, 3);  // "sending event", "res  ", "received event"
}

TEST_F(SocketRequestTest, ListenEventKeepsItsHandler) {
  std::vector<std::string> heard;
  request_->ListenEvent("roomtest.push", into(heard));
  engine::LogCapture log;
  backend_.push(sid(), "roomtest.push", {{"a", 1}});
  // This push adds a log line but no call, which is why three pushes end as two texts heard and
  // three lines logged.
  backend_.push(sid(), "roomtest.push");  // no payload: logged, nothing called
  backend_.push(sid(), "roomtest.push", {{"a", 2}});
  ASSERT_TRUE(frames_until([&] { return heard.size() == 2; }));
  settle();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(parsed(heard[0]), (nlohmann::json{{"a", 1}}));
  EXPECT_EQ(parsed(heard[1]), (nlohmann::json{{"a", 2}}));
  int logged = 0;
  for (const auto& line : log.lines()) logged += line.find("received event roomtest.push res: ") != std::string::npos;
  EXPECT_EQ(logged, 3);

  // A callback that throws is called once more with "".
  std::vector<std::string> retried;
  request_->ListenEvent("roomtest.fail", [&](const std::string& text) {
    retried.push_back(text);
    // Throws for a real payload only, so the repeat with "" returns normally and the list ends as
    // the payload's text followed by "".
    if (!text.empty()) throw std::runtime_error("bad payload");
  });
  backend_.push(sid(), "roomtest.fail", {{"b", 2}});
  ASSERT_TRUE(frames_until([&] { return retried.size() == 2; }));
  EXPECT_EQ(retried[1], "");
  // The throw does not cost the listener its place; it stays registered for later pushes.
  EXPECT_EQ(client_->handler_count("roomtest.fail"), 1u);
}

// Woken before the connection provides its client, the wrapper finds it when it sends;
// once the client is withdrawn it sends nothing and touches nothing.
TEST_F(SocketRequestTest, TheWrapperFindsTheProvidedClientWhenItSends) {
  auto* early = engine::world().kept_scene().create("Early")->AddComponent<Shared::SocketRequest>();
  // No client has been provided yet, and being without one must not make isConnected fail.
  EXPECT_EQ(early->socket, nullptr);
  EXPECT_FALSE(early->isConnected());
  Shared::ProvideSocketClient(client_.get());
  std::vector<std::string> replies;
  early->SendEvent("roomtest.echo", Body{5, ""}, into(replies));
  ASSERT_TRUE(frames_until([&] { return !replies.empty(); }));
  EXPECT_TRUE(early->isConnected());

  Shared::WithdrawSocketClient(client_.get());
  early->SendEvent("roomtest.echo", Body{6, ""}, into(replies));
  EXPECT_FALSE(early->isConnected());
  // Leaves time for a stray send to reach the server; the count of 1 below is the request made
  // before the withdrawal.
  settle();
  EXPECT_EQ(sent_count("roomtest.echo"), 1);
}

}  // namespace
