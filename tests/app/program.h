// The vantor program run as a user runs it: stdin a pipe that stays open, the console on
// stdout. Test-side only; the program's path comes from VANTOR_PROGRAM.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace test_program {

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
  // What was printed since `from` was seen, up to `to` (both waited for); empty on a timeout.
  std::string between(const std::string& from, const std::string& to, std::chrono::milliseconds timeout = 15s) {
    if (!wait_for(from, timeout)) return {};
    const std::size_t start = seen_;
    if (!wait_for(to, timeout)) return {};
    return output_.substr(start, seen_ - to.size() - start);
  }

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

}  // namespace test_program
