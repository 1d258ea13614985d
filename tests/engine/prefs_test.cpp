/*
 * Checks the typed key-value store that keeps settings between runs in preferences.json. Setters
 * change memory and mark the store dirty; save() hands the data to a writer thread, and
 * flush_file_writes() waits until it has reached the disk. Each test works in a temporary folder
 * and imitates a new run by resetting the singleton on that same folder. The file tests write
 * content by hand to see how damaged data is read.
 */
#include "engine/prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "engine/credentials.h"
#include "engine/file_writer.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;

// Preferences is a process-wide singleton, so it is pointed at a new temporary folder before each
// test; otherwise keys from one test would show up in the next.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override { Preferences::reset_for_tests(tmp_.path()); }
  // What the next run of the app would see.
  void restart() { Preferences::reset_for_tests(tmp_.path()); }
  // Looks the instance up on each use rather than holding a reference across restart().
  Preferences& prefs() { return Preferences::instance(); }
  engine::TempFolder tmp_;
};

// A value can be read only as the type it was written with. Any other read behaves as if the key
// were absent and gives the default, even where a conversion looks possible, such as int 42 read
// as a float.
TEST_F(PreferencesTest, AbsentKeyAndOtherTypeGiveTheCallersDefault) {
  EXPECT_EQ(prefs().get_string("missing"), "");
  EXPECT_EQ(prefs().get_string("missing", "d"), "d");
  EXPECT_EQ(prefs().get_int("missing"), 0);
  EXPECT_EQ(prefs().get_float("missing", 2.5f), 2.5f);

  prefs().set_string("t", "12");
  prefs().set_int("i", 42);
  prefs().set_float("f", 1.5f);
  // No conversion between types: a number written as text is not a number.
  EXPECT_EQ(prefs().get_int("t", -1), -1);
  EXPECT_EQ(prefs().get_float("t", -1.f), -1.f);
  EXPECT_EQ(prefs().get_string("i", "d"), "d");
  EXPECT_EQ(prefs().get_float("i", -1.f), -1.f);
  EXPECT_EQ(prefs().get_string("f"), "");
  EXPECT_EQ(prefs().get_int("f", -1), -1);

  EXPECT_EQ(prefs().get_string("t"), "12");
  EXPECT_EQ(prefs().get_int("i"), 42);
  EXPECT_EQ(prefs().get_float("f"), 1.5f);

  // A rewrite under another type replaces the entry.
  prefs().set_int("t", 3);
  EXPECT_EQ(prefs().type_of("t"), Preferences::Type::Int);
  EXPECT_EQ(prefs().get_string("t", "gone"), "gone");
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAll) {
  prefs().set_string("email", "9876543210");
  prefs().set_float("points", 10.f);
  // Credentials live in a separate store, yet delete_all() must empty that one too, and the
  // restart below shows that the password does not come back from disk.
  engine::CredentialStore::instance().set("password", "hunter2");
  prefs().delete_key("email");
  prefs().delete_key("never-there");
  EXPECT_FALSE(prefs().has_key("email"));
  EXPECT_TRUE(prefs().has_key("points"));

  prefs().delete_all();
  EXPECT_TRUE(prefs().keys().empty());
  EXPECT_EQ(engine::CredentialStore::instance().get("password"), std::nullopt);
  ASSERT_TRUE(prefs().save());
  restart();
  EXPECT_TRUE(prefs().keys().empty());
  EXPECT_EQ(engine::CredentialStore::instance().get("password"), std::nullopt);
}

TEST_F(PreferencesTest, SaveThenNextRunReadsEveryValueExactly) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  prefs().set_string("empty", "");
  prefs().set_string("unicode", "na\xC3\xAFve \"quoted\"\n");
  prefs().set_int("min", std::numeric_limits<std::int32_t>::min());
  prefs().set_int("max", std::numeric_limits<std::int32_t>::max());
  prefs().set_float("tenth", 0.1f);
  prefs().set_float("big", 3.4e38f);
  prefs().set_float("nan", nan);
  prefs().set_float("neg_inf", -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(prefs().dirty());
  ASSERT_TRUE(prefs().save());
  EXPECT_FALSE(prefs().dirty());

  engine::flush_file_writes();  // the writer thread puts it on disk
  struct stat st{};
  ASSERT_EQ(::stat(prefs().file_path().c_str(), &st), 0);
  // Only the owner may read or write the file, with nothing granted to group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  restart();
  EXPECT_EQ(prefs().type_of("empty"), Preferences::Type::Text);
  EXPECT_EQ(prefs().get_string("unicode"), "na\xC3\xAFve \"quoted\"\n");
  EXPECT_EQ(prefs().get_int("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(prefs().get_int("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(prefs().get_float("tenth"), 0.1f);
  EXPECT_EQ(prefs().get_float("big"), 3.4e38f);
  // NaN never compares equal to itself, so it needs isnan where the other values use an exact
  // comparison.
  EXPECT_TRUE(std::isnan(prefs().get_float("nan")));
  EXPECT_EQ(prefs().get_float("neg_inf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(prefs().keys().size(), 8u);
}

TEST_F(PreferencesTest, UnsavedWritesDoNotReachTheNextRun) {
  prefs().set_int("a", 1);
  ASSERT_TRUE(prefs().save_if_dirty());
  prefs().set_int("a", 2);
  // The value 2 was set but not saved, so the reset drops it and the file still says 1.
  restart();
  EXPECT_EQ(prefs().get_int("a"), 1);
  EXPECT_TRUE(prefs().save_if_dirty());  // nothing to do
}

TEST_F(PreferencesTest, CorruptFileIsMovedAsideAndReadAsEmpty) {
  // The cases cover text that is not JSON, an empty file, a wrong top-level type, absent entries,
  // entries of the wrong type, and an object cut off before its last brace.
  const char* cases[] = {"not json at all", "", "[1,2]", "{\"format\":1}", "{\"entries\":[]}",
                         "{\"entries\":{\"a\":{\"text\":\"x\"}"};
  for (const char* content : cases) {
    SCOPED_TRACE(content);
    const fs::path file = tmp_ / "preferences.json";
    // Clears the copy set aside by the previous case, so the check below sees this case's content.
    fs::remove(tmp_ / "preferences.json.corrupt");
    ASSERT_TRUE(engine::write_file_atomic(file, content));
    engine::LogCapture log;
    restart();
    EXPECT_TRUE(prefs().keys().empty());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_FALSE(engine::file_exists(file));
    EXPECT_EQ(engine::read_file(tmp_ / "preferences.json.corrupt"), content);

    // The store must be usable straight after the bad file was moved. There is no flush between
    // save() and restart(), and the reload must still see the value.
    prefs().set_int("after", 1);
    ASSERT_TRUE(prefs().save());
    restart();
    EXPECT_EQ(prefs().get_int("after"), 1);
  }
}

// Six entries are dropped: a quoted number, 4294967296 (one past 32 bits), an entry with two
// types, a float beyond range, an unknown type and a bare string. The three good ones come back
// sorted by key, not in file order, and one log line covers all six.
TEST_F(PreferencesTest, MalformedEntriesAreSkippedTheRestKept) {
  ASSERT_TRUE(engine::write_file_atomic(tmp_ / "preferences.json", R"({"format":1,"entries":{
    "ok":{"text":"x"}, "n":{"int":7}, "f":{"float":2},
    "int_as_text":{"int":"5"}, "too_big":{"int":4294967296}, "two":{"text":"y","int":1},
    "float_overflow":{"float":1e300}, "unknown":{"bool":true}, "bare":"z"}})"));
  engine::LogCapture log;
  restart();
  EXPECT_EQ(prefs().keys(), (std::vector<std::string>{"f", "n", "ok"}));
  EXPECT_EQ(prefs().get_float("f"), 2.f);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("skipped 6"));
}

TEST_F(PreferencesTest, FailedSaveKeepsMemoryAndStaysDirty) {
  // A non-empty folder where the file goes makes the final rename fail.
  fs::create_directories(prefs().file_path() / "x");
  prefs().set_int("a", 2);
  engine::LogCapture log;
  EXPECT_TRUE(prefs().save());  // handed to the writer, which fails later
  engine::flush_file_writes();
  EXPECT_EQ(log.lines().size(), 1u);
  // The failure shows up on the writer thread after save() returned true, so the store must be
  // dirty again once the flush is done, or the value would never be written.
  EXPECT_TRUE(prefs().dirty());
  EXPECT_EQ(prefs().get_int("a"), 2);
}

}  // namespace
