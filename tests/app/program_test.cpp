// The vantor program itself, run as a user runs it: stdin a pipe that stays open, the
// console on stdout, against the test server on loopback.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/temp_folder.h"
#include "tests/support/backend.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

class Program {
 public:
  explicit Program(std::vector<std::string> args) {
    int in[2], out[2];
    EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_adddup2(&fa, out[1], 2);
    args.insert(args.begin(), VANTOR_PROGRAM);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(::posix_spawn(&pid_, VANTOR_PROGRAM, &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    ::close(in[0]);
    ::close(out[1]);
    stdin_ = in[1];
    stdout_ = out[0];
  }
  ~Program() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(stdin_);
    ::close(stdout_);
  }

  void send(const std::string& line) {
    const std::string l = line + "\n";
    EXPECT_EQ(::write(stdin_, l.data(), l.size()), static_cast<ssize_t>(l.size()));
  }
  void signal(int sig) { ::kill(pid_, sig); }

  // Reads the console until `text` shows up; false after the timeout.
  bool wait_for(const std::string& text, std::chrono::milliseconds timeout = 15s) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (output_.find(text, seen_) == std::string::npos) {
      if (!read_some(until)) return false;
    }
    seen_ = output_.find(text, seen_) + text.size();
    return true;
  }

  // True once the program has ended (stdin still open); it is killed when the time is up.
  bool ended_within(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        status_ = status;
        while (read_some(std::chrono::steady_clock::now() + 100ms)) {}
        return true;
      }
      read_some(std::chrono::steady_clock::now() + 20ms);
    }
    return false;
  }
  int exit_code() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
  // Whether the running program has a file of this name mapped.
  bool has_mapped(const std::string& name) const {
    std::ifstream maps("/proc/" + std::to_string(pid_) + "/maps");
    for (std::string line; std::getline(maps, line);)
      if (line.find(name) != std::string::npos) return true;
    return false;
  }
  const std::string& output() const { return output_; }

 private:
  bool read_some(std::chrono::steady_clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{stdout_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char buf[4096];
    const ssize_t n = ::read(stdout_, buf, sizeof buf);
    if (n <= 0) return false;
    output_.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
  bool exited_ = false;
  int status_ = 0;
  std::string output_;
  std::size_t seen_ = 0;
};

class ProgramTest : public ::testing::Test {
 protected:
  test_support::Backend backend_;
  engine::TempFolder data_;
  std::vector<std::string> args() const {
    return {"--host", backend_.base_url(), "--token", backend_.token(), "--data", data_.path().string()};
  }
};

// Every way a user quits ends the program while stdin stays open: the reader thread sits
// in getline all along.
TEST_F(ProgramTest, EveryQuitPathEndsTheProgramWithStdinOpen) {
  const struct {
    std::string name;
    bool log_in;
    std::function<void(Program&)> quit;
  } cases[] = {
      {"quit command", false, [](Program& p) { p.send("quit"); }},
      {"Exit button", false, [](Program& p) { p.send("tap closeapp"); }},
      {"SIGTERM", false, [](Program& p) { p.signal(SIGTERM); }},
      {"SIGINT", false, [](Program& p) { p.signal(SIGINT); }},
      {"back key in the lobby", true, [](Program& p) { p.send("back"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Program p(args());
    ASSERT_TRUE(p.wait_for("input PlayerID: (Login ID (10 digits))")) << p.output();  // the field's hint
    ASSERT_TRUE(p.wait_for("button LoginBtn")) << p.output();
    if (c.log_in) {
      p.send("type PlayerID 1234567890");
      p.send("type Password demo1234");
      p.send("tap LoginBtn");
      ASSERT_TRUE(p.wait_for("== MainScene")) << p.output();
    }
    c.quit(p);
    ASSERT_TRUE(p.ended_within(10s)) << p.output();
    EXPECT_EQ(p.exit_code(), 0);
    EXPECT_NE(p.output().find("vantor: bye"), std::string::npos);
  }
}

// The window comes from its module, loaded only when a window is asked for: the program
// itself carries no SDL, and a screenshot of the table is drawn through the module.
TEST_F(ProgramTest, TheWindowIsDrawnByItsModuleWhichAConsoleRunNeverLoads) {
  {
    auto a = args();
    a.push_back("--console");
    Program p(a);
    ASSERT_TRUE(p.wait_for("== Login ==")) << p.output();
    EXPECT_FALSE(p.has_mapped("libSDL2"));
    EXPECT_FALSE(p.has_mapped("libvantor-window"));
    p.send("quit");
    ASSERT_TRUE(p.ended_within(10s));
  }
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const auto shot = data_.path() / "table.png";
  auto a = args();
  for (const char* x : {"--scene", "Game", "--screenshot", shot.c_str(), "--after-frames", "30"}) a.push_back(x);
  Program p(a);
  ASSERT_TRUE(p.ended_within(30s)) << p.output();
  ::unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(p.exit_code(), 0) << p.output();
  EXPECT_GT(std::filesystem::file_size(shot), 1000u) << p.output();
}

// A flag is matched by its whole name: a typo is refused, not read as another flag.
TEST(ProgramFlags, UnknownOrIncompleteFlagsAreRefusedWithTheirName) {
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--hostX", "http://127.0.0.1:1"}, "unknown option --hostX"},
      {{"--tokens=1"}, "unknown option --tokens=1"},
      {{"--datadir", "/tmp"}, "unknown option --datadir"},
      {{"--settle", "a=b"}, "unknown option --settle"},
      {{"--host"}, "missing value for --host"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    Program p(c.args);
    ASSERT_TRUE(p.ended_within(10s)) << p.output();
    EXPECT_EQ(p.exit_code(), 2);
    EXPECT_NE(p.output().find(c.error), std::string::npos) << p.output();
    EXPECT_NE(p.output().find("usage: vantor"), std::string::npos);
  }
}

}  // namespace
