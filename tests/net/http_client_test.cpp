/*
 * Runs the HTTP client against a local test backend over real sockets, while the client's clock
 * stands still unless a test moves it. A callback made by keep stores the result in an optional,
 * and pump polls the client until that optional is filled. The backend counts requests by name,
 * which lets a test tell what the server saw from what the client reports. The blocking
 * post_form_now works without the client or its polling, and its time limit runs in real time.
 */
#include "net/http_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>

#include "engine/log.h"
#include "tests/support/backend.h"

namespace {

using namespace std::chrono_literals;

// A loopback port with nothing listening: bound once, then released.
int dead_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed port asks the system to choose a free one, which is why getsockname has to read it
  // back after the bind.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(fd);
  return ntohs(a.sin_port);
}

class HttpClientTest : public ::testing::Test {
 protected:
  // Requests time out on this clock, which only the test moves.
  std::chrono::nanoseconds fake_now_{0};
  // The lambda reads the member on each call, so adding to fake_now_ is enough to move the
  // client's time.
  net::HttpClient client_{[this] { return fake_now_; }};
  test_support::Backend backend_;

  std::string url(const std::string& path) const { return backend_.base_url() + "/api" + path; }
  // Asks through the backend's own get, so the question never counts as a request of client_. A
  // reply without a count gives -1, which differs from zero hits.
  int hits(const std::string& name) const {
    return backend_.get("/api/httptest/hits/" + name).json().value("count", -1);
  }
  // Runs frames (real socket work, frozen clock) until the result is in.
  bool pump(const std::optional<net::HttpResult>& r) {
    return test_support::run_until([&] { client_.wait(2ms); client_.poll(); }, [&] { return r.has_value(); });
  }
  // The callback holds a reference, so the optional must outlive the request.
  net::HttpCallback keep(std::optional<net::HttpResult>& r) {
    return [&r](const net::HttpResult& res) { r = res; };
  }
};

// A space becomes a plus, so a real plus has to become %2B. Escaping goes byte by byte: ü is two
// bytes in UTF-8 and gives %C3%BC. Form encoding also keeps the star and escapes the tilde, unlike
// plain URL escaping.
TEST(FormEncode, EscapesEveryReservedByte) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"VQ1234567890", "VQ1234567890"}, {"a b", "a+b"}, {"a&b=c", "a%26b%3Dc"},
               {"100%+", "100%25%2B"},          {"ü", "%C3%BC"},   {"-._*~", "-._*%7E"},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(net::form_escape(c.in), c.out) << c.in;
  EXPECT_EQ(net::form_encode({{"playerId", "VQ1"}, {"game_id", "7"}}), "playerId=VQ1&game_id=7");
}

// The server reads back exactly the fields and the JSON the client meant.
TEST_F(HttpClientTest, FormAndJsonBodiesArriveIntact) {
  std::optional<net::HttpResult> form, json;
  // An unescaped & in the email would split it into two fields, and the = would then start a value
  // of its own.
  client_.post_form(url("/httptest/echo"), {{"email", "VQ 12&x=ü"}, {"game_id", "7"}}, keep(form));
  client_.post_json(url("/httptest/echo"), R"({"name":"Zoë","n":3})", keep(json));
  ASSERT_TRUE(pump(form));
  ASSERT_TRUE(pump(json));

  ASSERT_TRUE(form->ok()) << form->error_text;
  const auto f = test_support::HttpReply{form->status, form->body}.json();
  EXPECT_EQ(f["contentType"], "application/x-www-form-urlencoded");
  EXPECT_EQ(f["body"]["email"], "VQ 12&x=ü");
  EXPECT_EQ(f["body"]["game_id"], "7");

  const auto j = test_support::HttpReply{json->status, json->body}.json();
  EXPECT_EQ(j["contentType"], "application/json");
  EXPECT_EQ(j["body"]["name"], "Zoë");
  EXPECT_EQ(j["body"]["n"], 3);
}

// Whether a request may be sent again depends on whether the server could have seen it.
TEST_F(HttpClientTest, SortsOutcomesByWhetherTheServerSawTheRequest) {
  std::optional<net::HttpResult> refused, status500, dropped;
  // The connection is refused before any byte of the request goes out, so sending it again could
  // not make the server act twice.
  client_.get("http://127.0.0.1:" + std::to_string(dead_port()) + "/api/x", keep(refused));
  client_.post_json(url("/httptest/status500"), "{}", keep(status500));
  client_.post_json(url("/httptest/drop?name=kinds"), "{}", keep(dropped));
  ASSERT_TRUE(pump(refused));
  ASSERT_TRUE(pump(status500));
  ASSERT_TRUE(pump(dropped));

  EXPECT_EQ(refused->error, net::HttpError::NeverReached);
  EXPECT_EQ(refused->status, 0);
  EXPECT_FALSE(refused->error_text.empty());

  EXPECT_EQ(status500->error, net::HttpError::None);  // an HTTP error is still a reply
  EXPECT_EQ(status500->status, 500);
  EXPECT_NE(status500->body.find("<html>"), std::string::npos);

  EXPECT_EQ(dropped->error, net::HttpError::FailedAfterSend);
  // Exactly one hit: the request did arrive, and the client did not repeat it by itself after the
  // connection dropped.
  EXPECT_EQ(hits("kinds"), 1);
  EXPECT_EQ(client_.in_flight(), 0u);
}

// A server that takes the request and never answers: the client's clock ends it.
TEST_F(HttpClientTest, ARequestWithoutReplyTimesOutOnTheClientsClock) {
  client_.set_timeout(30s);
  std::optional<net::HttpResult> r;
  client_.post_json(url("/httptest/slow?name=timeout"), "{}", keep(r));
  // Real time passes here but the clock stands still. The limit is thus tested on a request the
  // server already holds, not on one still connecting.
  ASSERT_TRUE(test_support::run_until([&] { client_.wait(2ms); client_.poll(); },
                                      [&] { return hits("timeout") == 1; }));
  for (int frame = 0; frame < 299; ++frame) {  // 29.9 s in frames of 0.1 s
    fake_now_ += 100ms;
    client_.poll();
  }
  EXPECT_FALSE(r.has_value());
  // This brings the clock to exactly 30.0 s, so reaching the limit is enough to time out; it need
  // not be passed.
  fake_now_ += 100ms;
  client_.poll();
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->error, net::HttpError::Timeout);
  EXPECT_EQ(client_.in_flight(), 0u);
}

TEST_F(HttpClientTest, CallbacksMayChainRequestsAndCancelledOnesStaySilent) {
  std::optional<net::HttpResult> second;
  bool cancelled_ran = false;
  const auto id = client_.get(url("/httptest/slow?name=cancel"), [&](const net::HttpResult&) { cancelled_ran = true; });
  // This callback runs inside poll, so it checks that cancelling a request and starting another
  // are both allowed there.
  client_.get(url("/httptest/echo"), [&](const net::HttpResult&) {
    client_.cancel(id);
    client_.get(url("/httptest/echo?name=chained"), keep(second));
  });
  ASSERT_TRUE(pump(second));
  EXPECT_TRUE(second->ok());
  EXPECT_FALSE(cancelled_ran);
  EXPECT_EQ(client_.in_flight(), 0u);

  // Both end in one poll; the first one's callback cancels the second.
  net::RequestId later = 0;
  int calls = 0;
  // later is captured by reference and still 0 here. It is set by the next statement, before any
  // poll can run this callback.
  client_.get(url("/httptest/slow"), [&](const net::HttpResult&) { ++calls; client_.cancel(later); });
  later = client_.get(url("/httptest/slow"), [&](const net::HttpResult&) { ++calls; });
  // One jump past both limits makes the two requests end in the same poll. The second is already
  // due when the first one's callback cancels it, and its callback must still not run.
  fake_now_ += net::HttpClient::default_timeout;
  client_.poll();
  EXPECT_EQ(calls, 1);
}

// A redirect must not carry a login's body to another host or scheme; within the origin it
// is followed, keeping the body for 307/308 and turning to a GET for 303.
TEST_F(HttpClientTest, RedirectsAreFollowedOnlyWithinTheSameOrigin) {
  const std::string port = std::to_string(backend_.port());
  // The whole address is escaped because it travels as a value in another address's query.
  const auto target = [&](const std::string& origin, const std::string& name) {
    return net::form_escape(origin + "/api/httptest/echo?name=" + name);
  };
  const struct {
    std::string name;
    int code;
    std::string origin;
    bool followed;
    std::string method = "POST";
  } cases[] = {
      {"same307", 307, "http://127.0.0.1:" + port, true},
      {"same308", 308, "http://127.0.0.1:" + port, true},
      {"same303", 303, "http://127.0.0.1:" + port, true, "GET"},
      {"otherhost", 307, "http://localhost:" + port, false},
      {"otherport", 308, "http://127.0.0.1:" + std::to_string(dead_port()), false},
      {"otherscheme", 307, "https://127.0.0.1:" + port, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    std::optional<net::HttpResult> r;
    client_.post_json(url("/httptest/redirect?code=" + std::to_string(c.code) + "&to=" + target(c.origin, c.name)),
                      R"({"email":"VQ1","password":"hunter2"})", keep(r));
    ASSERT_TRUE(pump(r));
    if (c.followed) {
      ASSERT_TRUE(r->ok()) << r->error_text;
      const auto echo = test_support::HttpReply{r->status, r->body}.json();
      EXPECT_EQ(echo["method"], c.method);
      // The 303 case arrives as a GET, so there is no password to look for.
      if (c.method == "POST") {
        EXPECT_EQ(echo["body"]["password"], "hunter2");
      }
      EXPECT_EQ(hits(c.name), 1);
    } else {
      // The first server has already had the request by the time it answers with a redirect, so
      // this cannot count as never reached.
      EXPECT_EQ(r->error, net::HttpError::FailedAfterSend);
      EXPECT_NE(r->error_text.find("redirect"), std::string::npos) << r->error_text;
      EXPECT_TRUE(log.contains("refused"));
    }
  }
  // With the same port, localhost leads back to this backend, so a redirect followed by mistake
  // would show up as a hit.
  EXPECT_EQ(hits("otherhost"), 0) << "nothing reached the other host";

  // The blocking form POST of the quit obeys the same rule.
  const auto away = net::post_form_now(
      url("/httptest/redirect?code=307&to=" + target("http://localhost:" + port, "quitaway")), {{"email", "VQ42"}});
  EXPECT_FALSE(away.ok());
  EXPECT_EQ(hits("quitaway"), 0);
}

TEST_F(HttpClientTest, ABlockingPostIsSentAndBoundedInTime) {
  // No poll is needed: the call returns with the result, as a program that is quitting runs no
  // more frames.
  const auto sent = net::post_form_now(url("/user/SetplayerOffline"), {{"email", "VQ42"}});
  EXPECT_TRUE(sent.ok()) << sent.error_text;
  EXPECT_EQ(backend_.get("/api/httptest/offline").json()["emails"].back(), "VQ42");

  const auto start = std::chrono::steady_clock::now();
  const auto late = net::post_form_now(url("/httptest/slow"), {{"email", "VQ42"}}, 200ms);
  EXPECT_EQ(late.error, net::HttpError::Timeout);
  // The limit is 200 ms; the bound of 2 s leaves room for a slow machine and still shows that the
  // call did not hang.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

}  // namespace
