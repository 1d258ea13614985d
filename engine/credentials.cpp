#include "engine/credentials.h"

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/data_folder.h"
#include "engine/files.h"
#include "engine/log.h"

namespace engine {
namespace {
constexpr const char* kFileName = "credentials.json";
}  // namespace

CredentialStore& CredentialStore::instance() {
  static CredentialStore* store = [] {
    auto* s = new CredentialStore;  // never destroyed: usable from other statics' teardown
    std::lock_guard lock(s->m_);
    s->path_ = data_folder() / kFileName;
    s->load_locked();
    return s;
  }();
  return *store;
}

void CredentialStore::load_locked() {
  secrets_.clear();
  const auto text = read_file(path_);
  if (!text) return;
  // An older copy or a hand edit may have left the file open to others: close it first.
  struct stat st{};
  if (::stat(path_.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
    log_error("credential store: " + path_.string() + " was readable by others; restricted to its owner");
    ::chmod(path_.c_str(), S_IRUSR | S_IWUSR);
  }
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  bool ok = doc.is_object();
  if (ok) {
    for (const auto& [key, value] : doc.items()) {
      if (!value.is_string()) {
        ok = false;
        break;
      }
      secrets_.emplace(key, value.get<std::string>());
    }
  }
  if (!ok) {
    // Keeping an unreadable copy of secrets around serves nobody: the user types them again.
    secrets_.clear();
    log_error("credential store: " + path_.string() + " is unreadable; removed, nothing remembered");
    remove_file(path_);
  }
}

bool CredentialStore::write_locked() {
  if (secrets_.empty()) return remove_file(path_);
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : secrets_) doc[key] = value;
  // Invalid UTF-8 in a secret is replaced rather than thrown on.
  const std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return write_file_atomic(path_, text, owner_read_write);
}

bool CredentialStore::set(std::string_view key, std::string_view secret) {
  std::lock_guard lock(m_);
  secrets_.insert_or_assign(std::string(key), std::string(secret));
  return write_locked();
}

std::optional<std::string> CredentialStore::get(std::string_view key) const {
  std::lock_guard lock(m_);
  const auto it = secrets_.find(key);
  if (it == secrets_.end()) return std::nullopt;
  return it->second;
}

bool CredentialStore::erase(std::string_view key) {
  std::lock_guard lock(m_);
  const auto it = secrets_.find(key);
  if (it == secrets_.end()) return true;
  secrets_.erase(it);
  return write_locked();
}

bool CredentialStore::clear() {
  std::lock_guard lock(m_);
  secrets_.clear();
  return remove_file(path_);
}

std::filesystem::path CredentialStore::file_path() const {
  std::lock_guard lock(m_);
  return path_;
}

void CredentialStore::reset_for_tests(const std::filesystem::path& folder) {
  set_data_folder(folder);
  auto& store = instance();
  std::lock_guard lock(store.m_);
  store.path_ = data_folder() / kFileName;
  store.load_locked();
}

}  // namespace engine
