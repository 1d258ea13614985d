/*
 * Tests how a points figure is read from server JSON, printed as text and kept in preferences.
 * Reading is checked on single JSON values and then through a parsed record, where a refused
 * figure must not spoil its neighbours. Log output is captured alongside, because a refusal has to
 * leave a line while an absent value stays silent.
 */
#include "Shared/Points.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"

namespace {

// Every figure a server may send, through the one reader: a points figure to the cent, or
// refused with a line, the caller keeping its last good one.
TEST(ReadPoints, TakesPointsFiguresAndRefusesEverythingElseWithALine) {
  // An empty read with logged false means no figure was sent, as with null or a blank string; with
  // logged true, a value was there but was refused.
  struct Case {
    const char* json;
    std::optional<double> read;
    bool logged;
  };
  const Case cases[] = {
      {"5000", 5000, false},
      {"\"5000\"", 5000, false},
      {"\" 12.5 \"", 12.5, false},
      {"0", 0, false},
      {"123456789", 123456789, false},
      {"2147483647", 2147483647.0, false},
      {"99.999", 100, false},  // two decimals
      {"1000000000000", 1e12, false},
      {"null", std::nullopt, false},
      {"\"\"", std::nullopt, false},
      {"-1", std::nullopt, true},
      {"\"-1\"", std::nullopt, true},
      {"-2147483648", std::nullopt, true},
      {"\"9.223372e+18\"", std::nullopt, true},
      {"9223372036854775808", std::nullopt, true},
      {"18446744073709551615", std::nullopt, true},
      {"\"18446744073709551616.00\"", std::nullopt, true},
      {"1e308", std::nullopt, true},
      {"\"NaN\"", std::nullopt, true},
      {"\"inf\"", std::nullopt, true},
      {"\"abc\"", std::nullopt, true},
      {"true", std::nullopt, true},
      {"[5]", std::nullopt, true},
      {"{\"balance\":5}", std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // A fresh capture for each case keeps an earlier refusal from satisfying a later check.
    engine::LogCapture log;
    EXPECT_EQ(Shared::ReadPoints(engine::json::parse(c.json), "balance"), c.read);
    EXPECT_EQ(log.contains("balance: refused"), c.logged);
  }
}

struct Reply {
  int status = 0;
  Shared::ServerPoints balance;
  ENGINE_RECORD(Reply, status, balance)
};

TEST(ReadPoints, ARefusedFieldLeavesTheRestOfItsRecordRead) {
  engine::LogCapture log;
  const auto bad = engine::parse_record<Reply>(R"({"status":200,"balance":-100})");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 200);
  EXPECT_FALSE(bad->balance);
  EXPECT_TRUE(log.contains("refused the figure -100"));

  const auto good = engine::parse_record<Reply>(R"({"status":200,"balance":"4900.00"})");
  ASSERT_TRUE(good && good->balance);
  EXPECT_EQ(*good->balance, 4900);
  EXPECT_FALSE(engine::parse_record<Reply>(R"({"status":200})")->balance);
}

TEST(PointsText, FiguresPrintWholeAtEveryMagnitude) {
  EXPECT_EQ(Shared::PointsText(100000), "100000.00");
  EXPECT_EQ(Shared::PointsText(123456789), "123456789.00");
  EXPECT_EQ(Shared::PointsText(2147483647), "2147483647.00");
  EXPECT_EQ(Shared::WholePointsText(5000000), "5000000");
  EXPECT_EQ(Shared::WholePointsText(2147483647), "2147483647");
  // The fraction is cut, not rounded: 99.99 gives 99, whereas ReadPoints turns 99.999 into 100.
  EXPECT_EQ(Shared::WholePointsText(99.99), "99");
  EXPECT_EQ(Shared::WholePointsText(1e12), "1000000000000");
}

// The stored float rounds past 2^24; the exact copy beside it keeps the figure, unless the
// float entry was written since without it.
TEST(StoredPoints, KeepFiguresPastAFloatsPrecisionWhole) {
  engine::TempFolder dir;
  engine::Preferences::reset_for_tests(dir.path());
  auto& prefs = engine::Preferences::instance();
  // As a float this figure would become 123456792, since neighbouring floats are 8 apart at this
  // size, so the checks below pass only if the exact copy is used.
  Shared::StorePoints(123456789);
  EXPECT_EQ(Shared::StoredPoints(), 123456789);
  EXPECT_EQ(Shared::PointsText(Shared::StoredPoints()), "123456789.00");
  // Writes the float entry alone, leaving the exact copy at 123456789; the two now disagree and
  // the float must win.
  prefs.set_float("points", 500);
  EXPECT_EQ(Shared::StoredPoints(), 500);
}

}  // namespace
