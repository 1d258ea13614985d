// The console log: info and error lines, a capture for tests, and the one filter
// that masks secrets. Callable from any thread.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

// Every line passes mask_secrets before it is written or captured.
void log_info(std::string_view line);
void log_error(std::string_view line);
void log(LogLevel level, std::string_view line);

// Hides the values of pin, password, old_password, new_password, c_password,
// current_password and otp (any letter case) in JSON text ("password":"x" -> "password":"***",
// also inside a stringified payload) and in form bodies (password=x). Linear in the text.
std::string mask_secrets(std::string_view text);

// A line keeps its first kMaxLineBytes and says how long it was: a huge reply body or
// flood of events must not fill the log.
inline constexpr std::size_t kMaxLineBytes = 4096;
std::string clip_line(std::string_view line);

// Where lines go besides the capture; the program prints them to stderr.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void set_log_sink(LogSink sink);  // empty: lines go nowhere but to captures
void set_log_to_stderr(bool on);

// Records every line logged while it lives (nesting is allowed).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  bool contains(std::string_view fragment) const;
  void clear();

 private:
  friend void log(LogLevel, std::string_view);
  void push(const std::string& line);
  struct Impl;
  Impl* impl_;
};

}  // namespace engine
