#include "engine/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace engine {

LogFile::LogFile(std::filesystem::path path, std::size_t max_bytes) : path_(std::move(path)), max_bytes_(max_bytes) {
  std::lock_guard lock(m_);
  open_locked();
}

LogFile::~LogFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool LogFile::is_open() const {
  std::lock_guard lock(m_);
  return fd_ >= 0;
}

void LogFile::open_locked() {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd_ < 0) return;
  struct stat st{};
  if (::fstat(fd_, &st) == 0) {
    // A file left by an older run may be open to others: the log holds account details.
    if ((st.st_mode & 077) != 0) ::fchmod(fd_, S_IRUSR | S_IWUSR);
    size_ = static_cast<std::size_t>(st.st_size);
  }
}

void LogFile::rotate_locked() {
  ::close(fd_);
  fd_ = -1;
  std::filesystem::path old = path_;
  old += ".1";
  std::error_code ec;
  std::filesystem::rename(path_, old, ec);  // replaces the older .1
  if (ec) std::filesystem::remove(path_, ec);  // the file must not grow on regardless
  size_ = 0;
  open_locked();
}

void LogFile::write(std::string_view line) {
  std::string text(line);
  text += '\n';
  std::lock_guard lock(m_);
  if (fd_ < 0) return;
  if (size_ > 0 && size_ + text.size() > max_bytes_) rotate_locked();
  if (fd_ < 0) return;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a full disk loses the line, never the program
    done += static_cast<std::size_t>(n);
  }
  size_ += done;
}

}  // namespace engine
