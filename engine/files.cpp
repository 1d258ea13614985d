/*
 * Reads, replaces and removes whole files in step with the background writer's queue. The public
 * functions first consult or flush that queue, then the detail functions do the disk work; the
 * writer thread calls the latter directly, since waiting for its own queue would never end. New
 * content is written, given its mode, synced and closed under a temporary name before the rename,
 * so the path holds either the whole old file or the whole new one.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/file_writer.h"
#include "engine/log.h"

namespace engine {
namespace {

std::string errno_text() { return std::strerror(errno); }

std::mutex hook_mutex;
WriteHook hook;

// False, with errno set as a failing disk leaves it, when the hook fails the step.
bool step_allowed(WriteStep step, const std::filesystem::path& path) {
  WriteHook h;
  {
    std::lock_guard lock(hook_mutex);
    // The hook is copied so that it runs without the mutex; it may then be slow, or call
    // set_write_hook, without blocking on it.
    h = hook;
  }
  if (!h || h(step, path)) return true;
  errno = EIO;
  return false;
}

bool write_all(int fd, std::string_view bytes) {
  // write may take fewer bytes than offered: if 4 of 10 are taken, the next round offers the
  // remaining 6. A call interrupted by a signal is repeated.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The rename is only durable once the folder's entry is on disk too; a failure here
// leaves a correct file, so it is not reported.
void sync_folder(const std::filesystem::path& folder) {
  // A bare file name such as "a.json" has an empty parent path, which stands for the current
  // directory.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool write_file_atomic(const std::filesystem::path& path, std::string_view bytes,
                       std::filesystem::perms mode) {
  flush_file_writes();  // a queued older copy must not land over this one
  return detail::write_file_now(path, bytes, mode);
}

bool detail::write_file_now(const std::filesystem::path& path, std::string_view bytes,
                            std::filesystem::perms mode) {
  // mkstemp replaces the X's in place, so temp then holds the real name. Staying in the target's
  // folder keeps the rename within one file system.
  std::string temp = path.string() + ".tmp-XXXXXX";
  const int fd = ::mkstemp(temp.data());  // created 0600, so the bytes are never exposed
  if (fd < 0) {
    log_error("write " + path.string() + ": cannot create a temporary file: " + errno_text() +
              "; old file kept");
    return false;
  }
  // Names the first step that failed; null means that all went well so far.
  const char* step = nullptr;
  if (!step_allowed(WriteStep::Write, path)) {
    write_all(fd, bytes.substr(0, bytes.size() / 2));
    // Set again because the partial write may have changed errno.
    errno = EIO;
    step = "write";
  } else if (!write_all(fd, bytes)) {
    step = "write";
  } else if (::fchmod(fd, static_cast<mode_t>(mode & std::filesystem::perms::mask)) != 0) {
    step = "chmod";
  } else if (!step_allowed(WriteStep::Sync, path) || ::fsync(fd) != 0) {
    step = "fsync";
  }
  // Saved before close, which may overwrite errno.
  std::string reason = step != nullptr ? errno_text() : std::string();
  if (::close(fd) != 0 && step == nullptr) {
    step = "close";
    reason = errno_text();
  }
  if (step == nullptr && (!step_allowed(WriteStep::Rename, path) || ::rename(temp.c_str(), path.c_str()) != 0)) {
    step = "rename";
    reason = errno_text();
  }
  if (step != nullptr) {
    ::unlink(temp.c_str());
    log_error("write " + path.string() + ": " + step + " failed: " + reason + "; old file kept");
    return false;
  }
  sync_folder(path.parent_path());
  return true;
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
  // When a removal is queued the inner optional is empty, so the file reads as missing although it
  // may still be on disk.
  if (auto queued = queued_content(path)) return *queued;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  if (!std::filesystem::is_regular_file(path, ec)) {
    log_error("read " + path.string() + ": not a regular file");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log_error("read " + path.string() + ": cannot open: " + errno_text());
    return std::nullopt;
  }
  std::ostringstream out;
  // An empty file inserts nothing and sets failbit on out, not badbit on in, so the result is an
  // empty string rather than none.
  out << in.rdbuf();
  if (in.bad()) {
    log_error("read " + path.string() + ": read failed");
    return std::nullopt;
  }
  return std::move(out).str();
}

bool file_exists(const std::filesystem::path& path) {
  if (auto queued = queued_content(path)) return queued->has_value();
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool remove_file(const std::filesystem::path& path) {
  // Removing the file directly could let the pending write bring it back afterwards. True here
  // means that the removal is queued, not that it is done.
  if (queued_content(path)) {
    remove_file_queued(path);
    return true;
  }
  return detail::remove_file_now(path);
}

void set_write_hook(WriteHook h) {
  std::lock_guard lock(hook_mutex);
  hook = std::move(h);
}

bool detail::remove_file_now(const std::filesystem::path& path) {
  std::error_code ec;
  // A missing file sets no error, so it counts as removed.
  std::filesystem::remove(path, ec);
  if (ec) {
    log_error("remove " + path.string() + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace engine
