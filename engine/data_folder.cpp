#include "engine/data_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/log.h"

namespace engine {
namespace {

struct State {
  std::mutex m;
  std::filesystem::path chosen;   // empty: the default
  std::filesystem::path restricted;  // the folder whose mode was set last, so it is set once
};

State& state() {
  static State s;
  return s;
}

std::filesystem::path home_folder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  // No usable HOME (a service account, a stripped environment): ask the user database.
  std::string buffer(16384, '\0');
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return std::filesystem::temp_directory_path() / ("vantor-" + std::to_string(getuid()));
}

// Returns true when the folder exists and its mode was set.
bool make_ready(const std::filesystem::path& folder, bool restrict_mode) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      log_error("data folder: cannot create " + folder.string() + ": " + ec.message() +
                "; stored state will not be saved");
      return false;
    }
    restrict_mode = true;
  }
  if (!restrict_mode) return true;
  // Only the owner may look inside: the folder holds the remembered credential.
  if (::chmod(folder.c_str(), S_IRWXU) != 0) {
    log_error("data folder: cannot restrict " + folder.string() + " to its owner");
  }
  return true;
}

}  // namespace

std::filesystem::path default_data_folder() {
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "vantor";
  }
  return home_folder() / ".local" / "share" / "vantor";
}

std::filesystem::path data_folder() {
  auto& s = state();
  std::lock_guard lock(s.m);
  std::filesystem::path folder = s.chosen.empty() ? default_data_folder() : s.chosen;
  if (make_ready(folder, folder != s.restricted)) s.restricted = folder;
  return folder;
}

void set_data_folder(const std::filesystem::path& folder) {
  auto& s = state();
  std::lock_guard lock(s.m);
  s.chosen = folder;
  s.restricted.clear();
}

}  // namespace engine
