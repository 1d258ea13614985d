#include "engine/log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LogMask, HidesSecretValuesAndLeavesTheRest) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {R"({"email":"VQ1","password":"hunter2"})", R"({"email":"VQ1","password":"***"})"},
      {R"({"PIN" : 1234, "points":5})", R"({"PIN" : "***", "points":5})"},
      {R"({"old_password":"a\"b","new_password":"c"})", R"({"old_password":"***","new_password":"***"})"},
      {R"({"otp":null})", R"({"otp":"***"})"},
      {R"(["x",{"current_password":"p","c_password":"q"}])", R"(["x",{"current_password":"***","c_password":"***"}])"},
      // A payload carried as a JSON text inside a JSON text.
      {R"({"data":"{\"pin\":\"9999\",\"n\":1}"})", R"({"data":"{\"pin\":\"***\",\"n\":1}"})"},
      {"email=VQ1&password=hunter2&x=1", "email=VQ1&password=***&x=1"},
      {"POST /x?otp=123456 done", "POST /x?otp=*** done"},
      // Names that only contain a key, or a key used as a value, are not secrets.
      {R"({"pinCode":"1","spin":"2","type":"password"})", R"({"pinCode":"1","spin":"2","type":"password"})"},
      {"opinion=fine", "opinion=fine"},
      // A line cut inside a value still hides what is there.
      {R"({"password":"hunt)", R"({"password":"***")"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::mask_secrets(c.in), c.out) << c.in;
}

// The server controls these texts: a long secret or a long line must not take the log down.
TEST(LogMask, LongValuesAreMaskedInOnePassAndLinesAreClipped) {
  const std::string huge(200000, 'x');
  for (const std::string key : {"password", "pin", "otp"}) {
    const std::string line = "reply {\"" + key + "\":\"" + huge + "\",\"n\":1}";
    EXPECT_EQ(engine::mask_secrets(line), "reply {\"" + key + "\":\"***\",\"n\":1}");
    EXPECT_EQ(engine::mask_secrets(key + "=" + huge), key + "=***");
  }
  EXPECT_EQ(engine::mask_secrets(std::string(200000, '"')).size(), 200000u);

  engine::LogCapture log;
  engine::log_info("body " + huge);
  ASSERT_EQ(log.lines().size(), 1u);
  const std::string kept = log.lines().front();
  EXPECT_LT(kept.size(), engine::kMaxLineBytes + 64);
  EXPECT_EQ(kept.rfind("body xxx", 0), 0u);
  EXPECT_NE(kept.find("200005 bytes in all"), std::string::npos) << kept.substr(kept.size() - 60);

  // The cut keeps whole UTF-8 characters.
  const std::string wide = std::string(engine::kMaxLineBytes - 1, 'a') + "\xC3\xBC" + huge;
  const std::string clipped = engine::clip_line(wide);
  EXPECT_EQ(clipped.substr(0, engine::kMaxLineBytes), std::string(engine::kMaxLineBytes - 1, 'a') + " ");
}

}  // namespace
