// Whole-file reads and crash-safe writes for stored state. Any thread; no shared state.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

constexpr std::filesystem::perms owner_read_write =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// Writes a temporary file beside `path`, flushes it to disk and renames it over `path`.
// On failure the old file is untouched, the temporary is removed, one line is logged and
// false returned. The parent folder must exist.
bool write_file_atomic(const std::filesystem::path& path, std::string_view bytes,
                       std::filesystem::perms mode = owner_read_write);

// The whole file; none when it does not exist or cannot be read (the latter is logged).
std::optional<std::string> read_file(const std::filesystem::path& path);

bool file_exists(const std::filesystem::path& path);

// Removes the file if present; false (and a line) only when it exists and cannot be removed.
bool remove_file(const std::filesystem::path& path);

}  // namespace engine
