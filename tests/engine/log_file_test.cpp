#include "engine/log_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/temp_folder.h"

namespace {

std::string read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

mode_t mode_of(const std::filesystem::path& p) {
  struct stat st{};
  ::stat(p.c_str(), &st);
  return st.st_mode & 0777;
}

TEST(LogFile, OnlyItsOwnerMayReadIt) {
  engine::TempFolder dir;
  {
    engine::LogFile log(dir / "vantor.log");
    log.write("[info] one");
  }
  EXPECT_EQ(mode_of(dir / "vantor.log"), 0600u);
  EXPECT_EQ(read(dir / "vantor.log"), "[info] one\n");

  // A file an older run left open to others is closed to them, and appended to.
  ::chmod((dir / "vantor.log").c_str(), 0644);
  engine::LogFile again(dir / "vantor.log");
  again.write("[info] two");
  EXPECT_EQ(mode_of(dir / "vantor.log"), 0600u);
  EXPECT_EQ(read(dir / "vantor.log"), "[info] one\n[info] two\n");
}

// A flood fills at most the file and one old copy.
TEST(LogFile, RotatesPastItsSizeKeepingOneOldFile) {
  engine::TempFolder dir;
  engine::LogFile log(dir / "vantor.log", 100);
  const std::string line(39, 'a');  // 40 bytes with its newline
  for (int i = 0; i < 2; ++i) log.write(line);
  EXPECT_FALSE(std::filesystem::exists(dir / "vantor.log.1"));
  log.write("b");  // 80 + 2 still fits
  log.write(line);  // would pass 100: the file moves aside first
  EXPECT_EQ(read(dir / "vantor.log.1"), line + "\n" + line + "\nb\n");
  EXPECT_EQ(read(dir / "vantor.log"), line + "\n");
  for (int i = 0; i < 10; ++i) log.write("c" + std::to_string(i) + line);
  EXPECT_LE(std::filesystem::file_size(dir / "vantor.log"), 100u);
  EXPECT_LE(std::filesystem::file_size(dir / "vantor.log.1"), 100u);
  EXPECT_FALSE(std::filesystem::exists(dir / "vantor.log.2"));
  EXPECT_EQ(mode_of(dir / "vantor.log"), 0600u);
  EXPECT_EQ(mode_of(dir / "vantor.log.1"), 0600u);

  // A single line larger than the limit still goes in, alone.
  log.write(std::string(300, 'z'));
  EXPECT_EQ(std::filesystem::file_size(dir / "vantor.log"), 301u);
}

}  // namespace
