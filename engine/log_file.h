// The program's log file: created for its owner only (mode 0600), one line per write,
// rotated past a size so a flood of events or huge replies cannot fill the disk (one old
// file kept, as NAME.1). Thread-safe; the log sink calls it from any thread.
#pragma once
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string_view>

namespace engine {

class LogFile {
 public:
  static constexpr std::size_t default_max_bytes = 4u << 20;

  explicit LogFile(std::filesystem::path path, std::size_t max_bytes = default_max_bytes);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  bool is_open() const;
  // Appends the line and a newline; a line that would take the file past the size moves
  // the file to NAME.1 first.
  void write(std::string_view line);

 private:
  void open_locked();
  void rotate_locked();

  mutable std::mutex m_;
  std::filesystem::path path_;
  std::size_t max_bytes_;
  int fd_ = -1;
  std::size_t size_ = 0;
};

}  // namespace engine
