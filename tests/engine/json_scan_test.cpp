/*
 * Runs a table of texts through the quick JSON reader and the full parser, and fails where one
 * accepts what the other refuses or where their values differ. The full parser is the reference,
 * so that table holds no expected results. A second table gives the byte length the scanner must
 * report for the first value in a text, or no length when the value is incomplete or absent.
 */
#include "engine/json_scan.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/json_same.h"

namespace {

// The quick reader and the full parser agree on every text: what each accepts, and the value.
TEST(JsonScan, TheQuickReaderReadsEveryTextAsTheParserDoes) {
  // The two texts are one level apart, so a nesting bound that the readers count differently shows
  // up as a disagreement.
  const std::string deep_ok = std::string(256, '[') + std::string(256, ']');
  const std::string too_deep = std::string(257, '[') + std::string(257, ']');
  const std::string cases[] = {
      "{}", "[]", " {\"a\":1} ", "\t[ ]\n", "1", "\"x\"", "true", "null",
      R"({"i":12345,"pad":"abc","n":[1,-2,0,-0,true,false,null,{"y":"z"}]})",
      R"({"esc":"\"\\\/\b\f\n\r\t\u0041\u00e9\ud83d\ude00"})",
      R"({"f":1.5,"e":2E-3,"big":-12345678901234567890,"u":18446744073709551615,"over":18446744073709551616})",
      R"({"k":1,"k":2})", R"({"":""})", "{\"utf8\":\"\xc3\xa9\"}",
      // refused by both
      "", "   ", "{", "{\"a\":1,}", "[1 2]", "{\"a\" 1}", "{\"a\":01}", "{\"a\":1e400}", "-", "-1.", "1.e3",
      "tru", "nul", "\"\\x\"", R"({"s":"\ud800"})", R"({"s":"\udc00x"})", "{\"bad\":\"\xff\"}",
      "\"a\nb\"", "[1]x", "{\"a\":[}", deep_ok, too_deep,
      // long strings, read eight bytes at a time up to what stops them
      R"({"pad":"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"})",
      R"({"s":"abcdefgh\"ijklmnop\\qrstuvwx\u0041yz"})", "{\"s\":\"abcdefgh\xc3\xa9ijklmnopqrst\"}",
      "{\"s\":\"abcdefghijklm\x01nopqrstu\"}", "{\"s\":\"abcdefghijklmnopqrstuvwxyz", "\"abcdefghijklmnop\xff\""};
  for (const auto& text : cases) {
    SCOPED_TRACE(text.substr(0, 80));
    const auto quick = engine::parse_json_quick<nlohmann::json>(text);
    const auto full = engine::parse_json_as<nlohmann::json>(text);
    // ASSERT ends the test on a mismatch, so below a set quick means that full can be dereferenced
    // too.
    ASSERT_EQ(quick.has_value(), full.has_value());
    if (quick) {
      EXPECT_TRUE(test_support::same_json(*quick, *full)) << quick->dump() << " vs " << full->dump();
    }
  }
}

TEST(JsonScan, TheScannerMeasuresOneValue) {
  // Whitespace on both sides counts towards the length: a space, the three bytes of "x" and the
  // space before the comma make 5. What follows the value, even a stray bracket, does not matter.
  const struct {
    std::string_view in;
    std::optional<std::size_t> length;
  } cases[] = {{R"({"a":[1,2]},{"b":1})", 11}, {R"( "x" ,1)", 5}, {"[1,2]]", 5}, {"{\"a\":", std::nullopt}, {"", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(engine::scan_json_value(c.in), c.length) << c.in;
}

}  // namespace
