/*
 * Checks that secrets put into the one shared CredentialStore outlive a restart and stay out of
 * the captured log. A restart is imitated with reset_for_tests, which points the shared instance
 * at a folder afresh, so a value read afterwards has to come from storage and not from memory. The
 * fixture tests work on the credentials file in a temp folder: its mode, its loss when corrupt,
 * and a write that fails. The two service tests ask for Backend::Auto instead, once with a private
 * bus and keyring running and once with no bus to reach, and so depend on the bus variables in the
 * process environment.
 */
#include "engine/credentials.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <signal.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::CredentialStore;

// The temp folder belongs to the fixture and not to the store, so it outlives each restart()
// within a test, and the reset store finds what the earlier one saved.
class CredentialStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { restart(); }
  void restart() { CredentialStore::reset_for_tests(tmp_.path()); }
  CredentialStore& store() { return CredentialStore::instance(); }
  // Returns 0 when the file cannot be examined, which no check here expects, so a missing file
  // fails the comparison. The mask drops the file type bits: a regular file's 0100600 becomes
  // 0600.
  mode_t file_mode() {
    struct stat st{};
    if (::stat(store().file_path().c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
  }
  engine::TempFolder tmp_;
};

TEST_F(CredentialStoreTest, RemembersAcrossRunsInAnOwnerOnlyFile) {
  EXPECT_EQ(store().get("password"), std::nullopt);
  // The quote inside the value has to be escaped in the JSON file; written raw it would end the
  // string early and the reload would not give it back.
  ASSERT_TRUE(store().set("password", "s3cr\"et"));
  ASSERT_TRUE(store().set("pin", "1234"));
  EXPECT_EQ(file_mode(), 0600u);
  restart();
  EXPECT_EQ(store().get("password"), "s3cr\"et");
  EXPECT_TRUE(store().erase("pin"));
  // Erasing a key that was never stored counts as success, so callers need not look first.
  EXPECT_TRUE(store().erase("never-there"));
  restart();
  EXPECT_EQ(store().get("pin"), std::nullopt);
  EXPECT_EQ(store().get("password"), "s3cr\"et");

  // Clearing takes the file itself away, not just its entries.
  EXPECT_TRUE(store().clear());
  EXPECT_FALSE(engine::file_exists(store().file_path()));
  restart();
  EXPECT_EQ(store().get("password"), std::nullopt);
}

TEST_F(CredentialStoreTest, LooseFileModeIsTightenedOnLoad) {
  ASSERT_TRUE(store().set("password", "pw-value"));
  ::chmod(store().file_path().c_str(), 0644);
  // The capture has to be in place before the restart, because loading is the step that reads the
  // secret and tightens the mode.
  engine::LogCapture log;
  restart();
  EXPECT_EQ(file_mode(), 0600u);
  EXPECT_EQ(store().get("password"), "pw-value");
  EXPECT_FALSE(log.contains("pw-value"));
}

TEST_F(CredentialStoreTest, CorruptFileIsRemovedAndNothingRemembered) {
  // Three ways to be unusable: not JSON at all, JSON whose top level is a list, and an object
  // whose value is a number where text is needed.
  for (const char* content : {"{not json", "[\"a\"]", "{\"password\":5}"}) {
    SCOPED_TRACE(content);
    ASSERT_TRUE(engine::write_file_atomic(tmp_ / "credentials.json", content));
    engine::LogCapture log;
    restart();
    EXPECT_EQ(store().get("password"), std::nullopt);
    // One line per bad file, and the file goes away with it, so the following start does not meet
    // the same content again.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_FALSE(engine::file_exists(tmp_ / "credentials.json"));
  }
}

TEST_F(CredentialStoreTest, FailedWriteNeverLogsTheSecret) {
  // A folder at the file's own path cannot be replaced by a file, so the save fails; unlike a
  // permission bit, this also holds when the tests run as root.
  fs::create_directories(store().file_path() / "blocker");
  engine::LogCapture log;
  EXPECT_FALSE(store().set("password", "TopSecretValue"));
  EXPECT_EQ(store().get("password"), "TopSecretValue");  // still usable this run
  // Without this check the search below would pass on an empty log and prove nothing.
  EXPECT_FALSE(log.lines().empty());
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("TopSecretValue"), std::string::npos) << line;
}

// gnome-keyring's Secret Service on a bus of this test's own, with its keyring files in a
// temp folder: nothing of the machine's desktop is touched.
class PrivateKeyring {
 public:
  // Each early return leaves ok_ false, which the test turns into a skip and not a failure on
  // machines that lack the daemons.
  PrivateKeyring() {
    const std::string data = (dir_ / "data").string(), run = (dir_ / "run").string();
    fs::create_directories(data);
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all);
    // With --fork the command ends once the bus runs in the background, so pclose returns. The bus
    // prints its address and then its pid on standard output, one line each, and the reads below
    // follow that order.
    FILE* bus = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
    if (!bus) return;
    char address[512] = {}, pid[64] = {};
    const bool read = std::fgets(address, sizeof address, bus) && std::fgets(pid, sizeof pid, bus);
    ::pclose(bus);
    if (!read) return;
    address_ = address;
    while (!address_.empty() && address_.back() == '\n') address_.pop_back();
    // atoi stops at the newline, so only the address needs trimming.
    bus_pid_ = std::atoi(pid);
    // These assignments prefix the daemon's command and so apply to it alone. The quotes keep the
    // shell from splitting a bus address at characters such as a semicolon.
    const std::string env = "DBUS_SESSION_BUS_ADDRESS='" + address_ + "' XDG_DATA_HOME='" + data +
                            "' XDG_RUNTIME_DIR='" + run + "' ";
    // With --unlock the daemon reads the login keyring's password from standard input and creates
    // that keyring if there is none, so no prompt appears.
    const std::string start = "printf testpw | " + env + "gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1";
    if (std::system(start.c_str()) != 0) return;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    // The daemon answers before its login keyring takes items: wait until a store sticks.
    engine::TempFolder probe;
    // Up to 100 tries with 50 ms between them, about five seconds of waiting. Each try resets the
    // store so that the backend is chosen anew.
    for (int i = 0; i < 100 && !ok_; ++i) {
      CredentialStore::reset_for_tests(probe.path(), CredentialStore::Backend::Auto);
      auto& store = CredentialStore::instance();
      // A successful set is not enough, since the file fallback succeeds too; the service must be
      // the one in use.
      ok_ = store.set("probe", "x") && store.uses_secret_service();
      if (ok_) store.clear();
      else ::usleep(50000);
    }
  }
  ~PrivateKeyring() {
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // The pid is still -1 if no bus came up, and kill with a negative pid would signal a whole
    // group of processes.
    if (bus_pid_ > 0) ::kill(bus_pid_, SIGTERM);  // the keyring daemon leaves with its bus
  }
  bool ok() const { return ok_; }

 private:
  // Deleted after the destructor body has run, so the bus is told to stop before its folders go.
  engine::TempFolder dir_;
  std::string address_;
  int bus_pid_ = -1;
  bool ok_ = false;
};

TEST(CredentialSecretService, KeepsSecretsThereAndMovesAnOldFileOver) {
  PrivateKeyring ring;
  if (!ring.ok()) GTEST_SKIP() << "no dbus-daemon or gnome-keyring-daemon here";
  using Backend = CredentialStore::Backend;
  engine::TempFolder tmp, other;
  // This reference is used across the resets below, so reset_for_tests must renew the instance in
  // place.
  auto& store = CredentialStore::instance();
  // The old file has to exist before the reset, because the move into the service happens during
  // that call.
  ASSERT_TRUE(engine::write_file_atomic(tmp / "credentials.json", R"({"password":"from-old-file"})",
                                        engine::owner_read_write));
  engine::LogCapture log;
  CredentialStore::reset_for_tests(tmp.path(), Backend::Auto);
  ASSERT_TRUE(store.uses_secret_service());
  EXPECT_FALSE(engine::file_exists(tmp / "credentials.json")) << "moved into the Secret Service";
  EXPECT_EQ(store.get("password"), "from-old-file");

  ASSERT_TRUE(store.set("password", "changed-pw"));
  EXPECT_FALSE(engine::file_exists(tmp / "credentials.json"));
  CredentialStore::reset_for_tests(tmp.path(), Backend::Auto);  // a new run asks the service
  EXPECT_EQ(store.get("password"), "changed-pw");

  // The bus and keyring are the same as before; only the folder differs, so entries must be kept
  // apart by data folder.
  CredentialStore::reset_for_tests(other.path(), Backend::Auto);
  EXPECT_EQ(store.get("password"), std::nullopt) << "another data folder sees nothing";

  CredentialStore::reset_for_tests(tmp.path(), Backend::Auto);
  EXPECT_TRUE(store.erase("password"));
  EXPECT_EQ(store.get("password"), std::nullopt);
  ASSERT_TRUE(store.set("pin", "4321"));
  EXPECT_TRUE(store.clear());
  // Reading after another reset shows that the clearing reached the service and not just the
  // values held in memory.
  CredentialStore::reset_for_tests(tmp.path(), Backend::Auto);
  EXPECT_EQ(store.get("pin"), std::nullopt);

  for (const auto& line : log.lines())
    for (const char* secret : {"from-old-file", "changed-pw", "4321"}) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  if (HasFailure())
    for (const auto& line : log.lines()) ADD_FAILURE() << "log: " << line;
}

TEST(CredentialSecretService, WithoutOneTheOwnerOnlyFileIsUsedAndSaidOnce) {
  // D-Bus clients may look for a socket in XDG_RUNTIME_DIR when no address is set, so that
  // variable is pointed at an empty folder as well.
  engine::TempFolder tmp, runtime;
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  engine::LogCapture log;
  CredentialStore::reset_for_tests(tmp.path(), CredentialStore::Backend::Auto);
  auto& store = CredentialStore::instance();
  EXPECT_FALSE(store.uses_secret_service());
  ASSERT_TRUE(store.set("password", "pw-in-file"));
  EXPECT_EQ(store.get("password"), "pw-in-file");
  struct stat st{};
  ASSERT_EQ(::stat((tmp / "credentials.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  int said = 0;
  // Each matching line adds 1. The reset, the set and the get together must produce a single
  // notice.
  for (const auto& line : log.lines()) said += line.find("no Secret Service") != std::string::npos;
  EXPECT_EQ(said, 1);
}

}  // namespace
