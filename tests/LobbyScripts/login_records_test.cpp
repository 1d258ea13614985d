/*
 * Checks the lobby's plain data rules without a scene or a server: how a login form is serialised,
 * how a login reply is parsed, how loosely typed server numbers become integers or indexes, when a
 * forced logout names the stored login, and which recovery flags a login writes. Most tests run a
 * table of inputs through one function and print the failing input. Only the recovery flags touch
 * storage, so that test points the shared preferences at its own temporary folder first.
 */
#include "LobbyScripts/LoginRecords.h"

#include <gtest/gtest.h>

#include "LobbyScripts/LobbyServerRequest.h"
#include "LobbyScripts/LoginScript.h"
#include "LobbyScripts/ServerNumber.h"
#include "Shared/GetObjectOfType.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"

namespace {

using Dez::Ezezed::WebUtils::LoginStatus;

TEST(LoginForm, IsWrittenInFieldOrder) {
  const LoginForm form{"VQ1234567890", "pw", "dev"};
  EXPECT_EQ(engine::dump_ordered(form), R"({"email":"VQ1234567890","password":"pw","device_id":"dev"})");
}

TEST(LoginStatus, ReadsTheReplyAndDropsThePasswordColumn) {
  engine::LogCapture log;
  // The reply has two coins values, 5 outside and 1250 inside data, so the check on 1250 proves
  // that the inner one is read. IMEI_no comes as an object to show that an odd type there does not
  // spoil the parse.
  const auto s = Shared::GetObjectOfType<LoginStatus>(
      R"({"status":"200","message":"ok","coins":5,"data":{"id":"7","user_id":"VQ1","password":"hash-xyz",)"
      R"("IMEI_no":{"any":1},"coins":1250,"IsBlocked":"0"}})");
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->status, "200");
  ASSERT_TRUE(s->data.has_value());
  EXPECT_EQ(s->data->id, "7");
  EXPECT_EQ(LobbyScripts::ServerInt32(s->data->coins), 1250);
  // Nothing of the record holds the password column any more.
  EXPECT_EQ(engine::dump_general(*s).find("hash-xyz"), std::string::npos);
  EXPECT_FALSE(log.contains("hash-xyz"));
}

TEST(LoginStatus, StatusIsTextEvenWhenSentAsANumber) {
  const struct {
    const char* body;
    const char* status;
  } cases[] = {
      {R"({"status":200})", "200"},
      {R"({"status":"200"})", "200"},
      {R"({"status":" 200 "})", " 200 "},  // read as it is; only exactly "200" logs in
      {R"({"status":"401","data":null})", "401"},
      {R"({"message":"no status"})", ""},
  };
  for (const auto& c : cases) {
    const auto s = Shared::GetObjectOfType<LoginStatus>(c.body);
    ASSERT_TRUE(s.has_value()) << c.body;
    EXPECT_EQ(s->status, c.status) << c.body;
  }
  // A body that is not JSON, or whose top level is an array, gives no record at all, unlike an
  // object without a status, which gives an empty status.
  EXPECT_FALSE(Shared::GetObjectOfType<LoginStatus>("<html>").has_value());
  EXPECT_FALSE(Shared::GetObjectOfType<LoginStatus>("[1,2]").has_value());
}

// Fractions are cut, not rounded (987.9 gives 987), and values beyond 32 bits stop at the nearest
// limit (5e12 gives INT32_MAX). A boolean is not taken as 1.
TEST(ServerNumber, WholeNumbersAreReadTolerantlyAndHeldInRange) {
  const struct {
    engine::json in;
    std::optional<std::int32_t> out;
  } cases[] = {
      {1250, 1250},
      {-5, -5},
      {1250.0, 1250},
      {987.9, 987},
      {"1250", 1250},
      {" 42 ", 42},
      {"12.5", 12},
      {5e12, INT32_MAX},
      {-5e12, INT32_MIN},
      {"abc", std::nullopt},
      {nullptr, std::nullopt},
      {engine::json::object(), std::nullopt},
      {true, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(LobbyScripts::ServerInt32(c.in), c.out) << c.in.dump();
}

TEST(ServerNumber, IndexesAreBoundsChecked) {
  EXPECT_EQ(LobbyScripts::ServerIndex(engine::json(2), 3), 2u);
  EXPECT_EQ(LobbyScripts::ServerIndex(engine::json("0"), 3), 0u);
  // With three entries the last index is 2, so 3 is already out. 1.5 is refused here although
  // ServerInt32 would cut it to 1: an index has to be exact.
  for (const engine::json& bad : {engine::json(3), engine::json(-1), engine::json(1.5), engine::json("x")})
    EXPECT_FALSE(LobbyScripts::ServerIndex(bad, 3).has_value()) << bad.dump();
  EXPECT_FALSE(LobbyScripts::ServerIndex(engine::json(0), 0).has_value());
}

// The prefix is case sensitive, and an empty stored login matches nothing, even "VQ", which is the
// prefix plus an empty id.
TEST(ForceExit, NamesTheStoredLoginWithOrWithoutPrefix) {
  const struct {
    const char* email;
    const char* stored;
    bool match;
  } cases[] = {
      {"1234567890", "1234567890", true},   {"VQ1234567890", "1234567890", true},
      {"VQ1234567891", "1234567890", false}, {"vq1234567890", "1234567890", false},
      {"", "", false},                        {"VQ", "", false},
      {"1234567890", "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LobbyServerRequest::NamesStoredLogin(c.email, c.stored), c.match) << c.email << " / " << c.stored;
}

TEST(RecoveryFlags, AFreshLoginMarksEveryGameStartedAndUnpaused) {
  engine::TempFolder dir;
  engine::Preferences::reset_for_tests(dir.path());
  auto& p = engine::Preferences::instance();
  // Old values of the opposite meaning are planted first, so the test fails if the flags are
  // merely left alone. funpaused has to be removed, not set to false.
  p.set_int("funpaused", 1);
  p.set_string("roulettepaused", "true");
  LoginScript::WriteRecoveryFlags();
  const struct {
    const char* key;
    const char* value;
  } texts[] = {
      {"roulettepaused", "false"}, {"roulettestarted", "true"}, {"triplestarted", "true"},
      {"andarstarted", "true"},    {"funstarted", "true"},      {"triplepaused", "false"},
      {"andarpaused", "false"},    {"funtargetround", "false"},
  };
  for (const auto& t : texts) EXPECT_EQ(p.get_string(t.key), t.value) << t.key;
  EXPECT_FALSE(p.has_key("funpaused"));
  EXPECT_EQ(p.get_int("funtargetround"), 0);  // the Fun Target reads its round as a number
  EXPECT_FALSE(p.dirty());                    // on disk already
}

}  // namespace
