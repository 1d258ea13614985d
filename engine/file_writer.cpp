/*
 * Runs one background thread that drains a queue of file writes and removals, with at most one
 * waiting job per path. Callers push jobs under a mutex; the thread takes the front job, does the
 * disk work with the mutex released, then reports the outcome. Lookups search the waiting jobs and
 * the one in progress, so readers see new content before it reaches the disk.
 */
#include "engine/file_writer.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {
namespace {

struct Job {
  std::filesystem::path path;
  std::optional<std::string> bytes;  // none: remove the file
  std::filesystem::perms mode = owner_read_write;
  std::function<void(bool)> done;
};

class FileWriter {
 public:
  static FileWriter& instance() {
    static FileWriter w;
    return w;
  }

  void push(Job job) {
    std::lock_guard lock(m_);
    // A job already being written has left the queue and is not dropped; it finishes first and
    // this one then replaces its result.
    std::erase_if(queue_, [&](const Job& j) { return j.path == job.path; });
    queue_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    wake_.notify_all();
  }

  std::optional<std::optional<std::string>> queued(const std::filesystem::path& path) {
    std::lock_guard lock(m_);
    // Waiting jobs are searched before current_, because a waiting job for the same path is the
    // newer one.
    for (auto it = queue_.rbegin(); it != queue_.rend(); ++it)
      if (it->path == path) return it->bytes;
    if (busy_ && current_.path == path) return current_.bytes;
    return std::nullopt;
  }

  void flush() {
    std::unique_lock lock(m_);
    // The job in progress is no longer in queue_, so busy_ must be checked too. Not to be called
    // from a done callback: busy_ stays set until that callback returns.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }

  // At static destruction nothing queued is lost: the queue is drained first.
  ~FileWriter() {
    {
      std::lock_guard lock(m_);
      stop_ = true;
      wake_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
  }

 private:
  FileWriter() = default;

  void run() {
    std::unique_lock lock(m_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left
      current_ = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      // The job stays visible to readers until it is on disk.
      const bool ok = current_.bytes ? detail::write_file_now(current_.path, *current_.bytes, current_.mode)
                                     : detail::remove_file_now(current_.path);
      // Runs with the mutex released, so a callback may queue further jobs.
      if (current_.done) current_.done(ok);
      lock.lock();
      busy_ = false;
      current_ = {};
      if (queue_.empty()) idle_.notify_all();
    }
  }

  std::mutex m_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  Job current_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace

void write_file_queued(const std::filesystem::path& path, std::string bytes, std::filesystem::perms mode,
                       std::function<void(bool)> done) {
  FileWriter::instance().push({path, std::move(bytes), mode, std::move(done)});
}

void remove_file_queued(const std::filesystem::path& path) { FileWriter::instance().push({path, std::nullopt, owner_read_write, {}}); }

std::optional<std::optional<std::string>> queued_content(const std::filesystem::path& path) {
  return FileWriter::instance().queued(path);
}

void flush_file_writes() { FileWriter::instance().flush(); }

}  // namespace engine
