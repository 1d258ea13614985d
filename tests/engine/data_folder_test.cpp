/*
 * Checks where the engine keeps its data: in a folder chosen through set_data_folder, or else in a
 * default derived from XDG_DATA_HOME. Both the choice and the variable are process-wide, so the
 * fixture saves the variable before each test and puts both back afterwards. Asking for
 * data_folder() also creates the folder, which is why the tests look at the disk after the call.
 */
#include "engine/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/temp_folder.h"

namespace {

namespace fs = std::filesystem;

mode_t mode_of(const fs::path& p) {
  struct stat st{};
  if (::stat(p.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

class DataFolderTest : public ::testing::Test {
 protected:
  // The empty path withdraws the chosen folder; otherwise a later test would get it in place of
  // the default.
  void TearDown() override {
    engine::set_data_folder({});
    if (saved_xdg_) ::setenv("XDG_DATA_HOME", saved_xdg_->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
  }
  void SetUp() override {
    if (const char* x = std::getenv("XDG_DATA_HOME")) saved_xdg_ = x;
  }
  // Empty means the variable was not set at all, which TearDown restores by unsetting it and not
  // by storing an empty text.
  std::optional<std::string> saved_xdg_;
};

TEST_F(DataFolderTest, ChosenFolderIsCreatedOwnerOnly) {
  engine::TempFolder tmp;
  const auto folder = tmp / "a" / "b";
  engine::set_data_folder(folder);
  EXPECT_EQ(engine::data_folder(), folder);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(mode_of(folder), 0700u);

  // Removed behind our back (a test cleaning up, a user): made again on next use.
  fs::remove_all(tmp / "a");
  EXPECT_EQ(engine::data_folder(), folder);
  EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(DataFolderTest, DefaultFollowsXdgOnlyWhenAbsolute) {
  engine::TempFolder tmp;
  ::setenv("XDG_DATA_HOME", tmp.path().c_str(), 1);
  EXPECT_EQ(engine::default_data_folder(), tmp / "vantor");
  EXPECT_EQ(engine::data_folder(), tmp / "vantor");
  EXPECT_TRUE(fs::is_directory(tmp / "vantor"));

  ::setenv("XDG_DATA_HOME", "relative/dir", 1);
  // The home folder differs between machines, so only the shape of the path is checked: absolute
  // and ending in share/vantor.
  const auto fallback = engine::default_data_folder();
  EXPECT_TRUE(fallback.is_absolute());
  EXPECT_EQ(fallback.filename(), "vantor");
  EXPECT_EQ(fallback.parent_path().filename(), "share");
}

}  // namespace
