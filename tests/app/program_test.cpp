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
#include "tests/app/program.h"
#include "tests/support/backend.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using test_program::Program;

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
