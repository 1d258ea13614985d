#include "Shared/WebRequest.h"

#include <gtest/gtest.h>

#include "Shared/winneramount.h"
#include "tests/Shared/http_fixture.h"

namespace {

class GameFormPost : public http_test::HttpFixture {
 protected:
  // The request as a game screen sends it, and its reply as the game reads it.
  std::optional<winneramount> ask_win(const char* email) {
    engine::Preferences::instance().set_string("email", email);
    auto sent = Shared::WebRequest::PostGameForm("httptestWin", "7");
    EXPECT_TRUE(frames_until([&] { return sent.done(); }));
    return Shared::WebRequest::ReadReply<winneramount>(sent.value(), "Winamount");
  }
};

TEST_F(GameFormPost, SendsPlayerIdAndGameIdAndReadsTheReply) {
  const auto win = ask_win("1234567890");
  ASSERT_TRUE(win);
  EXPECT_EQ(win->status, 200);
  ASSERT_TRUE(win->data);
  EXPECT_EQ(win->data->Winamount, 450);
}

TEST_F(GameFormPost, AFailedRequestLogsAnErrorAndGivesNothing) {
  {
    const auto unknown = ask_win("999");  // a reply, but not a 200: the game acts on nothing
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
  }
  {
    use_dead_host();
    engine::LogCapture log;
    EXPECT_FALSE(ask_win("1234567890"));
    EXPECT_TRUE(log.contains("Error Winamount"));
  }
  {
    Shared::AppSettings::Get().host = backend_.base_url();
    auto sent = Shared::WebRequest::PostForm(LobbyScripts::Constants::MAINURL + "/httptest/status500", {});
    ASSERT_TRUE(frames_until([&] { return sent.done(); }));
    engine::LogCapture log;
    EXPECT_FALSE(Shared::WebRequest::ReadReply<winneramount>(sent.value(), "Winamount"));
    EXPECT_TRUE(log.contains("GetObjectOfType"));
  }
}

// The quit's posts against a server that takes them and never answers: the quit waits
// for one budget in all, not one per post.
using QuitPosts = http_test::HttpFixture;

TEST_F(QuitPosts, ShareOneBudgetAgainstAServerThatNeverAnswers) {
  const std::string slow = backend_.base_url() + "/api/httptest/slow?name=quit";
  std::vector<net::HttpResult> results;
  for (int i = 0; i < 3; ++i) results.push_back(Shared::WebRequest::PostFormAtQuit(slow, {{"email", "VQ1"}}));
  for (const auto& r : results) EXPECT_EQ(r.error, net::HttpError::Timeout) << r.error_text;
  EXPECT_NE(results[2].error_text.find("spent"), std::string::npos) << results[2].error_text;
  EXPECT_EQ(backend_.get("/api/httptest/hits/quit").json()["count"], 1) << "only the first was sent";
}

}  // namespace

namespace {

using HttpsHost = http_test::HttpFixture;

// The scheme of the host setting decides; the server's certificate is checked.
TEST_F(HttpsHost, AnHttpsHostSettingSendsVerifiedHttps) {
  const std::string dir = std::string(VANTOR_SOURCE_DIR) + "/tests/backend/fixtures/";
  test_support::Backend tls({"--tls-cert", dir + "tls-cert.pem", "--tls-key", dir + "tls-key.pem"});
  engine::Preferences::instance().set_string("email", "1234567890");
  auto& settings = Shared::AppSettings::Get();
  auto ask = [&] {
    auto sent = Shared::WebRequest::PostGameForm("httptestWin", "7");
    EXPECT_TRUE(frames_until([&] { return sent.done(); }));
    return sent.value();
  };

  settings.host = "https://" + tls.host();
  settings.tls_ca_file = dir + "tls-cert.pem";
  const auto over_tls = ask();
  EXPECT_TRUE(over_tls.ok()) << over_tls.error_text;
  EXPECT_EQ(over_tls.status, 200);

  settings.host = tls.host();  // a bare host is plain http, which this server refuses
  EXPECT_FALSE(ask().ok());

  settings.host = "https://" + tls.host();
  settings.tls_ca_file.clear();  // the test CA is not trusted: no reply is accepted
  const auto untrusted = ask();
  EXPECT_FALSE(untrusted.ok());
  EXPECT_NE(untrusted.error_text.find("certificate"), std::string::npos) << untrusted.error_text;
}

}  // namespace
