#include "engine/credentials.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::CredentialStore;

class CredentialStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { restart(); }
  void restart() { CredentialStore::reset_for_tests(tmp_.path()); }
  CredentialStore& store() { return CredentialStore::instance(); }
  mode_t file_mode() {
    struct stat st{};
    if (::stat(store().file_path().c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
  }
  engine::TempFolder tmp_;
};

TEST_F(CredentialStoreTest, RemembersAcrossRunsInAnOwnerOnlyFile) {
  EXPECT_EQ(store().get("password"), std::nullopt);
  ASSERT_TRUE(store().set("password", "s3cr\"et"));
  ASSERT_TRUE(store().set("pin", "1234"));
  EXPECT_EQ(file_mode(), 0600u);
  restart();
  EXPECT_EQ(store().get("password"), "s3cr\"et");
  EXPECT_TRUE(store().erase("pin"));
  EXPECT_TRUE(store().erase("never-there"));
  restart();
  EXPECT_EQ(store().get("pin"), std::nullopt);
  EXPECT_EQ(store().get("password"), "s3cr\"et");

  EXPECT_TRUE(store().clear());
  EXPECT_FALSE(engine::file_exists(store().file_path()));
  restart();
  EXPECT_EQ(store().get("password"), std::nullopt);
}

TEST_F(CredentialStoreTest, LooseFileModeIsTightenedOnLoad) {
  ASSERT_TRUE(store().set("password", "pw-value"));
  ::chmod(store().file_path().c_str(), 0644);
  engine::LogCapture log;
  restart();
  EXPECT_EQ(file_mode(), 0600u);
  EXPECT_EQ(store().get("password"), "pw-value");
  EXPECT_FALSE(log.contains("pw-value"));
}

TEST_F(CredentialStoreTest, CorruptFileIsRemovedAndNothingRemembered) {
  for (const char* content : {"{not json", "[\"a\"]", "{\"password\":5}"}) {
    SCOPED_TRACE(content);
    ASSERT_TRUE(engine::write_file_atomic(tmp_ / "credentials.json", content));
    engine::LogCapture log;
    restart();
    EXPECT_EQ(store().get("password"), std::nullopt);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_FALSE(engine::file_exists(tmp_ / "credentials.json"));
  }
}

TEST_F(CredentialStoreTest, FailedWriteNeverLogsTheSecret) {
  fs::create_directories(store().file_path() / "blocker");
  engine::LogCapture log;
  EXPECT_FALSE(store().set("password", "TopSecretValue"));
  EXPECT_EQ(store().get("password"), "TopSecretValue");  // still usable this run
  EXPECT_FALSE(log.lines().empty());
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("TopSecretValue"), std::string::npos) << line;
}

}  // namespace
