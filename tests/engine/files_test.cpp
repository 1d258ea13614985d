/*
 * Checks the direct file functions: atomic write, read, existence and removal. A write goes to a
 * temporary file that is then renamed over the target, so the tests look for whole content, for
 * the mode, and for no extra entry in the folder. Failures come back as false or as an empty
 * optional, and the log is counted to see that each real failure is told once while a missing file
 * stays quiet.
 */
#include "engine/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/log.h"
#include "engine/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Permission bits only; 0 also stands for a file that cannot be examined.
mode_t mode_of(const fs::path& p) {
  struct stat st{};
  if (::stat(p.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

std::size_t entries_in(const fs::path& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

TEST(Files, WriteThenReadRoundTripsBytesAndSetsMode) {
  engine::TempFolder tmp;
  const auto file = tmp / "state.bin";
  // The length is given because the bytes contain a NUL, at which a plain literal would stop after
  // "a".
  const std::string bytes("a\0b\nc", 5);
  ASSERT_TRUE(engine::write_file_atomic(file, bytes));
  EXPECT_EQ(engine::read_file(file), bytes);
  EXPECT_EQ(mode_of(file), 0600u);
  EXPECT_EQ(entries_in(tmp.path()), 1u) << "no temporary file is left behind";

  // An explicit mode replaces the 0600 the file already had: 0400 for the owner plus 0040 for the
  // group. Empty content must read back as empty text, which is not the same as no file.
  ASSERT_TRUE(engine::write_file_atomic(file, "", fs::perms::owner_read | fs::perms::group_read));
  EXPECT_EQ(engine::read_file(file), "");
  EXPECT_EQ(mode_of(file), 0440u);
}

TEST(Files, OverwriteReplacesWholeContent) {
  engine::TempFolder tmp;
  const auto file = tmp / "f.txt";
  ASSERT_TRUE(engine::write_file_atomic(file, "a long first content"));
  // The shorter text comes second, so a tail of the first would show if the old bytes were
  // overwritten in place.
  ASSERT_TRUE(engine::write_file_atomic(file, "short"));
  EXPECT_EQ(engine::read_file(file), "short");
}

TEST(Files, FailedWriteKeepsOldStateRemovesTempAndLogsOnce) {
  engine::TempFolder tmp;
  // A non-empty folder in the way makes the final rename fail after the temp was written.
  const auto target = tmp / "occupied";
  fs::create_directory(target);
  ASSERT_TRUE(engine::write_file_atomic(target / "inner", "x"));
  engine::LogCapture log;
  EXPECT_FALSE(engine::write_file_atomic(target, "new"));
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("rename"));
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(entries_in(tmp.path()), 1u) << "the temporary file was removed";

  // Cleared so that the count below belongs to the second failure alone.
  log.clear();
  // The parent folder is not created on demand, so this fails before a temporary file can exist.
  EXPECT_FALSE(engine::write_file_atomic(tmp / "missing" / "f", "x"));
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(Files, ReadOfMissingFileIsNoneWithoutLogButDirectoryIsLogged) {
  engine::TempFolder tmp;
  engine::LogCapture log;
  EXPECT_EQ(engine::read_file(tmp / "nope"), std::nullopt);
  EXPECT_FALSE(engine::file_exists(tmp / "nope"));
  EXPECT_TRUE(log.lines().empty());
  // A folder is there but has no content to read, so unlike absence this is reported.
  EXPECT_EQ(engine::read_file(tmp.path()), std::nullopt);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(Files, RemoveFileToleratesAbsence) {
  engine::TempFolder tmp;
  ASSERT_TRUE(engine::write_file_atomic(tmp / "f", "x"));
  EXPECT_TRUE(engine::remove_file(tmp / "f"));
  EXPECT_FALSE(engine::file_exists(tmp / "f"));
  EXPECT_TRUE(engine::remove_file(tmp / "f"));
}

}  // namespace
