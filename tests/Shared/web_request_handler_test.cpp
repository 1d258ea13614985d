/*
 * Checks how a post ends, in its callback form and its awaited form, and what is posted when the
 * application quits. The handler under test lives in a "Login" scene that is loaded before each
 * test. The flag given to the caller tells whether a reply came, not whether its status was good.
 * The tests break the request at different points, before the server, at the server, at the
 * time-out or on an offline device, and the server's hit counts by name show how often it really
 * arrived.
 */
#include "Shared/WebRequestHandler.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/Shared/http_fixture.h"

namespace {

using namespace std::chrono_literals;
using Dez::Ezezed::WebUtils::WebRequestHandler;
using LobbyScripts::Constants;

struct Reply {
  int calls = 0;
  std::string text;
  bool ok = false;
  // The callback holds this object's address, so a Reply must stay where it is and outlive its
  // request. Calls are counted to make a second call visible.
  WebRequestHandler::Callback callback() {
    return [this](const std::string& t, bool o) {
      ++calls;
      text = t;
      ok = o;
    };
  }
};

class WebRequestHandlerTest : public http_test::HttpFixture {
 protected:
  void SetUp() override {
    HttpFixture::SetUp();
    // The function only runs when the scene is loaded, so handler_ stays null until load_scene
    // below.
    engine::world().register_scene("Login", [this](engine::Scene& s) {
      handler_ = s.create("WebRequestHandler")->AddComponent<WebRequestHandler>();
    });
    engine::world().load_scene("Login");
    engine::world().step();
    ASSERT_EQ(WebRequestHandler::instance.get(), handler_);
  }
  WebRequestHandler* handler_ = nullptr;
};

// Nothing reached the server, so sending again is safe: three sends, one callback.
TEST_F(WebRequestHandlerTest, ARefusedPostIsSentThreeTimesThenFails) {
  use_dead_host();
  engine::LogCapture log;
  Reply reply;
  handler_->Post(Constants::MAINURL + "/user/profile", R"({"user_id":"7"})", reply.callback());
  ASSERT_TRUE(frames_until([&] { return reply.calls > 0; }));
  // Half a second more gives a wrong second callback the chance to show up.
  engine::world().run_for(engine::Seconds(0.5));

  EXPECT_EQ(reply.calls, 1);
  EXPECT_FALSE(reply.ok);
  EXPECT_FALSE(reply.text.empty());
  // The first send and two repeats give three of these lines; the other marker appears once less.
  EXPECT_EQ(http_test::count_lines(log, "url>>>>>  "), 3u);
  EXPECT_EQ(http_test::count_lines(log, ">>>>>PostRequest>>>"), 2u);
  EXPECT_TRUE(log.contains(">>>>>>>>" + reply.text));
}

// Once the server may have seen the request, it is never sent twice.
TEST_F(WebRequestHandlerTest, AnyReplyGoesToTheCallbackAndABrokenLinkIsNotResent) {
  Reply error500, dropped;
  handler_->Post(Constants::MAINURL + "/httptest/status500?name=h500", "{}", error500.callback());
  handler_->Post(Constants::MAINURL + "/httptest/drop?name=hdrop", "{}", dropped.callback());
  ASSERT_TRUE(frames_until([&] { return error500.calls > 0 && dropped.calls > 0; }));
  engine::world().run_for(engine::Seconds(0.5));

  // A 500 is still a reply: the flag is true and the caller has to find the error in the text.
  EXPECT_TRUE(error500.ok);
  EXPECT_NE(error500.text.find("500 Internal Server Error"), std::string::npos);
  EXPECT_EQ(hits("h500"), 1);

  EXPECT_FALSE(dropped.ok);
  EXPECT_EQ(dropped.calls, 1);
  // One hit although the post failed: the link broke after the server had the request, so it is
  // not repeated as a refused connection is.
  EXPECT_EQ(hits("hdrop"), 1);
}

TEST_F(WebRequestHandlerTest, APostWithoutAnswerEndsAsAConnectionErrorAtTheTimeout) {
  Shared::AppSettings::Get().http_timeout = 2s;
  Reply reply;
  handler_->Post(Constants::MAINURL + "/httptest/slow?name=hslow", "{}", reply.callback());
  // The request must be at the server before the clock is stepped, so that the time-out hits a
  // post under way.
  ASSERT_TRUE(io_until([&] { return hits("hslow") == 1; }));

  // Nineteen steps of 0.1 s make 1.9 s, just under the limit of 2 s. The two steps after the loop
  // reach 2.1 s, clear of rounding at the limit itself.
  for (int frame = 0; frame < 19; ++frame) engine::world().step(engine::Seconds(0.1));
  EXPECT_EQ(reply.calls, 0);
  engine::world().step(engine::Seconds(0.1));
  engine::world().step(engine::Seconds(0.1));
  ASSERT_EQ(reply.calls, 1);
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(hits("hslow"), 1);
}

TEST_F(WebRequestHandlerTest, AnOfflineDeviceSendsNothingAndCallsNothing) {
  platform_->reachable = false;
  engine::LogCapture log;
  Reply reply;
  handler_->Post(Constants::MAINURL + "/httptest/echo?name=offline", "{}", reply.callback());
  engine::world().run_for(engine::Seconds(0.5));
  // In this form the callback is dropped without a call, so a caller cannot count on it to learn
  // that the post has ended.
  EXPECT_EQ(reply.calls, 0);
  EXPECT_EQ(hits("offline"), 0);
  EXPECT_TRUE(log.contains("check internet connection"));
  EXPECT_EQ(platform_->toast_texts(), std::vector<std::string>{"check internet connection"});

  const auto awaited = handler_->Post(Constants::MAINURL + "/httptest/echo?name=offline", "{}");
  ASSERT_TRUE(awaited.done());  // an awaiting routine is not left waiting for ever
  EXPECT_FALSE(awaited.value().ok);
  EXPECT_EQ(hits("offline"), 0);
}

// Request and reply bodies are logged, their secrets never.
TEST_F(WebRequestHandlerTest, LoggedBodiesHideSecrets) {
  engine::LogCapture log;
  Reply reply;
  handler_->Post(Constants::MAINURL + "/httptest/echo",
                 R"({"email":"VQ1234567890","password":"s3cret-Pass","pin":"7319","otp":"551902"})",
                 reply.callback());
  ASSERT_TRUE(frames_until([&] { return reply.calls > 0; }));
  ASSERT_TRUE(reply.ok);
  ASSERT_NE(reply.text.find("s3cret-Pass"), std::string::npos);  // the caller gets it whole
  // Shows that the reply line was really logged; otherwise the searches below would pass on a log
  // without it.
  EXPECT_TRUE(log.contains("PostRequest reply 200"));
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.find("s3cret-Pass"), std::string::npos) << line;
    EXPECT_EQ(line.find("551902"), std::string::npos) << line;
    // Searched together with its key, because four bare digits could turn up in a line by chance.
    EXPECT_EQ(line.find(R"("pin":"7319")"), std::string::npos) << line;
  }
}

struct Caller : engine::Component {
  std::string url;
  std::optional<WebRequestHandler::PostReply> got;
  // Start runs in a later step and not inside AddComponent, which leaves the test time to set url
  // first.
  void Start() override { StartCoroutine(Run()); }
  engine::Routine Run() {
    WebRequestHandler::PostReply r = co_await WebRequestHandler::instance->Post(url, "{}");
    got = r;
  }
};

TEST_F(WebRequestHandlerTest, APostCanBeAwaitedAndEndsFalseWhenItsHandlerCannotRun) {
  auto* fast = engine::world().create_object("Caller")->AddComponent<Caller>();
  fast->url = Constants::MAINURL + "/httptest/echo";
  ASSERT_TRUE(frames_until([&] { return fast->got.has_value(); }));
  EXPECT_TRUE(fast->got->ok);
  EXPECT_NE(fast->got->text.find("\"method\":\"POST\""), std::string::npos);

  // An inactive handler cannot run the post, so the awaited form comes back already done, with ok
  // false and without a frame being run.
  handler_->gameObject()->SetActive(false);
  const auto not_sent = handler_->Post(Constants::MAINURL + "/httptest/echo", "{}");
  ASSERT_TRUE(not_sent.done());
  EXPECT_FALSE(not_sent.value().ok);
  handler_->gameObject()->SetActive(true);

  auto* slow = engine::world().create_object("Caller")->AddComponent<Caller>();
  slow->url = Constants::MAINURL + "/httptest/slow";
  // One step starts the routine, so its post is under way when the handler is destroyed. The
  // waiting routine must still be resumed, with ok false.
  engine::world().step();
  engine::world().destroy(handler_->gameObject());
  ASSERT_TRUE(frames_until([&] { return slow->got.has_value(); }));
  EXPECT_FALSE(slow->got->ok);
}

// Once per quit, though two scenes with a handler are loaded.
TEST_F(WebRequestHandlerTest, QuittingPostsTheOfflineNoticeOnce) {
  engine::world().create_object("WebRequestHandler")->AddComponent<WebRequestHandler>();
  engine::Preferences::instance().set_string("email", "1234567890");
  engine::LogCapture log;
  engine::world().application_quit();
  // No frame runs between the quit and this query, so the notice has to be delivered before
  // application_quit returns. The stored number arrives with "VQ" in front.
  EXPECT_EQ(backend_.get("/api/httptest/offline").json()["emails"], engine::json::array({"VQ1234567890"}));
  EXPECT_EQ(http_test::count_lines(log, "Offline//"), 10u);
}

TEST_F(WebRequestHandlerTest, QuittingWithTheServerDownLogsTheErrorAndStillQuits) {
  use_dead_host();
  // Built after use_dead_host, so that the quit's post goes to the dead host too.
  handler_->setplayeroffline = Constants::MAINURL + "/user/SetplayerOffline";
  engine::LogCapture log;
  engine::world().application_quit();
  EXPECT_TRUE(engine::world().quitting());
  // These lines belong to a notice that got its answer; a failed one logs its error instead.
  EXPECT_EQ(http_test::count_lines(log, "Offline//"), 0u);
  EXPECT_TRUE(log.contains("Couldn't connect"));
}

}  // namespace
