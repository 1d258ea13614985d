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

}  // namespace
