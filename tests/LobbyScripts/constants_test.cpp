/*
 * Checks how the base address of the API is derived from the host setting. Each test writes the
 * shared host and then uses MAINURL, which works out its text at that moment and does not keep an
 * earlier result.
 */
#include "LobbyScripts/Constants.h"

#include <gtest/gtest.h>

#include "Shared/AppSettings.h"

namespace {

class MainUrl : public ::testing::Test {
 protected:
  void TearDown() override { Shared::AppSettings::Get().host = saved_; }
  // Taken when the fixture is constructed, before the test body changes the shared setting, and
  // put back in TearDown so that other tests see the original host.
  std::string saved_ = Shared::AppSettings::Get().host;
};

// The host setting decides the scheme; a bare host is plain http.
TEST_F(MainUrl, FollowsTheHostSettingAndItsScheme) {
  const struct {
    const char* host;
    const char* mainurl;
  } cases[] = {
      {"http://127.0.0.1:3000", "http://127.0.0.1:3000/api"},
      {"https://games.example.com", "https://games.example.com/api"},
      {"HTTPS://games.example.com/", "https://games.example.com/api"},
      {"127.0.0.1:3000", "http://127.0.0.1:3000/api"},
      {" games.example.com:8443// ", "http://games.example.com:8443/api"},
  };
  for (const auto& c : cases) {
    Shared::AppSettings::Get().host = c.host;
    EXPECT_EQ(std::string(LobbyScripts::Constants::MAINURL), c.mainurl) << c.host;
  }
}

TEST_F(MainUrl, IsReadAtEachUseSoALateSettingCounts) {
  Shared::AppSettings::Get().host = "http://a.test";
  // Storing the result in a string fixes it, so the later change of host must not alter this copy.
  const std::string before = LobbyScripts::Constants::MAINURL + "/auth/login";
  Shared::AppSettings::Get().host = "https://b.test";
  EXPECT_EQ(before, "http://a.test/api/auth/login");
  EXPECT_EQ(LobbyScripts::Constants::MAINURL + "/auth/login", "https://b.test/api/auth/login");
}

}  // namespace
