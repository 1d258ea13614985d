// Stored files written off the frame: one writer thread takes queued writes in the order
// they were asked for, each as write_file_atomic does it. Callable from any thread; the
// writer thread touches nothing but the files it is given.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/files.h"

namespace engine {

// Queues `bytes` for `path`. A write of the same path still waiting is dropped and this one
// goes to the end of the queue, so a file is never overtaken by an older copy of itself.
// A failure is logged by the writer; the old file is kept. `done`, when given, runs on the
// writer thread with the outcome; a dropped write never calls it.
void write_file_queued(const std::filesystem::path& path, std::string bytes,
                       std::filesystem::perms mode = owner_read_write, std::function<void(bool)> done = {});
// Queues the removal of `path`, after every write of it already queued.
void remove_file_queued(const std::filesystem::path& path);

// What `path` will hold once the queue is through with it: none when nothing for it is
// queued or being written; an empty optional inside when its removal is queued.
std::optional<std::optional<std::string>> queued_content(const std::filesystem::path& path);

// Blocks until everything queued so far is on disk (or has failed and been logged): at the
// program's exit, and in tests before they look at or remove a folder.
void flush_file_writes();

}  // namespace engine
