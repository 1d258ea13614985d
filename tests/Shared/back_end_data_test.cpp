/*
 * Checks how server replies become typed records. GetObjectOfType parses the text and fills an
 * envelope whose status is a text, a flag or a number by its type; the status in the reply may be
 * of another kind. ValidateData then looks at the numeric status. Bad input ends as an empty
 * optional and one log line, which the tests catch with LogCapture.
 */
#include "Shared/BackEndData.h"

#include <gtest/gtest.h>

#include "LobbyScripts/Constants.h"
#include "Shared/Constant.h"
#include "engine/log.h"

namespace {

namespace data = Dez::Ezezed::Frontend::Data;

// The payload for the envelopes. Its zero start value is what shows when a reply has no data.
struct Balance {
  int balance = 0;
  ENGINE_RECORD(Balance, balance)
};

TEST(BackEndData, EnvelopesReadTheirStatusKindLeniently) {
  // The status is the number 200 and the balance the text 75; both are converted to the type of
  // the field.
  const auto text = data::Constant::GetObjectOfType<data::BackEndData<Balance>>(
      R"({"status":200,"message":"ok","data":{"balance":"75"}})");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->status, "200");
  EXPECT_EQ(text->data.balance, 75);

  const auto flag = data::Constant::GetObjectOfType<data::BackEndData2<engine::json>>(
      R"({"status":"true","message":"m","data":[1,2]})");
  ASSERT_TRUE(flag);
  EXPECT_TRUE(flag->status);
  EXPECT_EQ(flag->data.size(), 2u);

  const auto number = LobbyScripts::Constants::GetObjectOfType<LobbyScripts::BackEndData3<Balance>>(
      R"({"status":"401","message":"Invalid user"})");
  ASSERT_TRUE(number);
  EXPECT_EQ(number->status, 401);
  EXPECT_EQ(number->data.balance, 0);  // absent data keeps its default
}

TEST(BackEndData, ValidateDataAcceptsOnly200AndNeverRunsTheFailureAction) {
  bool ran = false;
  engine::LogCapture log;
  LobbyScripts::BackEndData3<engine::json> reply;
  reply.status = 401;
  reply.message = "Invalid user";
  EXPECT_FALSE(reply.ValidateData([&] { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_TRUE(log.contains("Status401"));
  EXPECT_TRUE(log.contains("msgInvalid user"));
  // The action isn't run on success either, so a caller can't use it as a completion step.
  reply.status = 200;
  EXPECT_TRUE(reply.ValidateData([&] { ran = true; }));
  EXPECT_FALSE(ran);
}

// Unreadable input gives none and one line with the reader's reason, never a throw.
TEST(GetObjectOfType, GivesNoneAndLogsTheReasonOnBadInput) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"<html>502 Bad Gateway</html>", "parse error"},
      {"", "parse error"},
      {R"({"status":"two hundred"})", "status"},
      {R"([1,2,3])", "object"},
  };
  // A fresh capture per case, so the count of one line belongs to that input alone.
  for (const auto& c : cases) {
    engine::LogCapture log;
    EXPECT_FALSE(Shared::GetObjectOfType<data::BackEndData3<Balance>>(c.text)) << c.text;
    ASSERT_EQ(log.lines().size(), 1u) << c.text;
    EXPECT_TRUE(log.contains("GetObjectOfType")) << c.text;
    EXPECT_TRUE(log.contains(c.reason)) << log.lines()[0];
  }
}

// Socket payloads arrive as a JSON object or as a string that holds one.
TEST(GetObjectOfType, ReadsAValueOrAStringThatCarriesJson) {
  const engine::json object = {{"balance", 12}};
  const engine::json stringified = R"({"balance":34})";
  EXPECT_EQ(Shared::GetObjectOfType<Balance>(object)->balance, 12);
  EXPECT_EQ(Shared::GetObjectOfType<Balance>(stringified)->balance, 34);
}

}  // namespace
