// Whole-file reads and crash-safe writes for stored state. Any thread. Reads see what the
// file writer (engine/file_writer.h) still has queued for the file.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

constexpr std::filesystem::perms owner_read_write =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// Writes a temporary file beside `path`, flushes it to disk and renames it over `path`, on
// the caller's thread, after whatever the file writer still has queued. On failure the old
// file is untouched, the temporary is removed, one line is logged and false returned. The
// parent folder must exist.
bool write_file_atomic(const std::filesystem::path& path, std::string_view bytes,
                       std::filesystem::perms mode = owner_read_write);

// The whole file, or the newest copy of it still queued; none when it does not exist or
// cannot be read (the latter is logged).
std::optional<std::string> read_file(const std::filesystem::path& path);

bool file_exists(const std::filesystem::path& path);

// Removes the file if present; false (and a line) only when it exists and cannot be removed.
// A file with a write still queued is removed after it, by the writer.
bool remove_file(const std::filesystem::path& path);

// A disk that fails or crawls, for tests and benchmarks: called on the writing thread before
// each step of write_file_atomic; false fails that step as the disk would (EIO). A failed
// Write step has written half the bytes first. Empty: no hook.
enum class WriteStep { Write, Sync, Rename };
using WriteHook = std::function<bool(WriteStep, const std::filesystem::path&)>;
void set_write_hook(WriteHook hook);

// The writer's own steps, which wait for nothing queued.
namespace detail {
bool write_file_now(const std::filesystem::path& path, std::string_view bytes, std::filesystem::perms mode);
bool remove_file_now(const std::filesystem::path& path);
}  // namespace detail

}  // namespace engine
