/*
 * Keeps secrets by key, behind one mutex, either in the Secret Service or in a JSON file in the
 * data folder. The first call that needs a backend settles it through resolve_locked(); a failed
 * store in set() can still switch from the service to the file, and only reset_for_tests() opens
 * the choice again. The role of secrets_ follows the backend: with the file it is the whole
 * content that write_locked() saves, with the service a cache of answers where nullopt means known
 * to be absent. Methods ending in _locked need m_ held by the caller, as the mutex is not
 * recursive.
 */
#include "engine/credentials.h"

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/data_folder.h"
#include "engine/detail/secret_service.h"
#include "engine/files.h"
#include "engine/json_record.h"
#include "engine/log.h"

namespace engine {
namespace {
constexpr const char* kFileName = "credentials.json";
}  // namespace

CredentialStore::CredentialStore() = default;
CredentialStore::~CredentialStore() = default;

CredentialStore& CredentialStore::instance() {
  static CredentialStore* store = [] {
    auto* s = new CredentialStore;  // never destroyed: usable from other statics' teardown
    std::lock_guard lock(s->m_);
    // The path is fixed at the first call: a later set_data_folder() does not move the store, only
    // reset_for_tests() reads the folder again.
    s->path_ = data_folder() / kFileName;
    return s;
  }();
  return *store;
}

void CredentialStore::resolve_locked() {
  if (backend_ != Backend::Auto) return;
  std::string why;
  service_ = detail::SecretService::connect(data_folder().string(), why);
  if (!service_) {
    log_info("credential store: no Secret Service (" + why + "); secrets kept in " + path_.string() +
             ", readable by its owner only");
    use_file_locked();
    return;
  }
  backend_ = Backend::SecretService;
  log_info("credential store: secrets kept in the desktop's Secret Service");
  // Secrets an earlier run left in the file move over, and the file goes.
  load_locked();
  bool moved = true;
  // One failed store does not stop the loop, but it keeps the whole file, including the entries
  // that did move.
  for (const auto& [key, value] : secrets_)
    if (value && !service_->store(key, *value, why)) moved = false;
  if (!secrets_.empty()) {
    if (moved) remove_file(path_);
    else log_error("credential store: could not move the file's secrets (" + why + "); file kept");
  }
  // From here the map caches the service's answers, so the file's entries must not stay in it.
  secrets_.clear();
}

void CredentialStore::use_file_locked() {
  backend_ = Backend::File;
  service_.reset();
  load_locked();
}

void CredentialStore::load_locked() {
  secrets_.clear();
  const auto text = read_file(path_);
  if (!text) return;
  // An older copy or a hand edit may have left the file open to others: close it first.
  struct stat st{};
  // The mask picks the group and other bits: mode 0644 gives 044 and is cut to 0600, while 0600
  // gives 0 and is left alone.
  if (::stat(path_.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
    log_error("credential store: " + path_.string() + " was readable by others; restricted to its owner");
    ::chmod(path_.c_str(), S_IRUSR | S_IWUSR);
  }
  const nlohmann::json doc = parse_json_as<nlohmann::json>(*text).value_or(nlohmann::json());
  bool ok = doc.is_object();
  if (ok) {
    for (const auto& [key, value] : doc.items()) {
      // A single value that is not a string condemns the whole file: {"a":"x","b":1} ends with
      // nothing loaded, not even "a".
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
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : secrets_)
    if (value) doc[key] = *value;
  if (doc.empty()) return remove_file(path_);
  // Invalid UTF-8 in a secret is replaced rather than thrown on.
  const std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return write_file_atomic(path_, text, owner_read_write);
}

bool CredentialStore::set(std::string_view key, std::string_view secret) {
  std::lock_guard lock(m_);
  resolve_locked();
  if (backend_ == Backend::SecretService) {
    std::string why;
    if (service_->store(key, secret, why)) {
      secrets_.insert_or_assign(std::string(key), std::string(secret));
      return true;
    }
    log_error("credential store: the Secret Service failed to store (" + why + "); the owner-only file " +
              path_.string() + " is used from now on");
    use_file_locked();
  }
  // This must follow use_file_locked(), which refills the map from the file and would drop a
  // secret inserted before it.
  secrets_.insert_or_assign(std::string(key), std::string(secret));
  return write_locked();
}

std::optional<std::string> CredentialStore::get(std::string_view key) {
  std::lock_guard lock(m_);
  resolve_locked();
  if (const auto it = secrets_.find(key); it != secrets_.end()) return it->second;
  if (backend_ != Backend::SecretService) return std::nullopt;
  std::string why;
  auto value = service_->lookup(key, why);
  if (!why.empty()) {
    log_error("credential store: the Secret Service failed a lookup (" + why + "); nothing remembered");
    return std::nullopt;
  }
  // An absent key is cached too, so asking again does not reach the service; a failed lookup
  // returned above uncached and is tried again next time.
  secrets_.emplace(std::string(key), value);
  return value;
}

bool CredentialStore::erase(std::string_view key) {
  std::lock_guard lock(m_);
  resolve_locked();
  if (backend_ == Backend::SecretService) {
    // Recorded before the service is asked, so get() stops returning the secret in this run even
    // if the clear fails.
    secrets_.insert_or_assign(std::string(key), std::nullopt);
    std::string why;
    if (service_->clear(key, why)) return true;
    log_error("credential store: the Secret Service failed to forget a secret (" + why + ")");
    return false;
  }
  const auto it = secrets_.find(key);
  if (it == secrets_.end()) return true;
  secrets_.erase(it);
  return write_locked();
}

bool CredentialStore::clear() {
  std::lock_guard lock(m_);
  resolve_locked();
  secrets_.clear();
  bool ok = remove_file(path_);
  if (backend_ == Backend::SecretService) {
    std::string why;
    if (!service_->clear_all(why)) {
      log_error("credential store: the Secret Service failed to forget (" + why + ")");
      ok = false;
    }
  }
  return ok;
}

bool CredentialStore::uses_secret_service() {
  std::lock_guard lock(m_);
  resolve_locked();
  return backend_ == Backend::SecretService;
}

std::filesystem::path CredentialStore::file_path() const {
  std::lock_guard lock(m_);
  return path_;
}

void CredentialStore::reset_for_tests(const std::filesystem::path& folder, Backend backend) {
  // Set before instance(), whose first call reads data_folder() and would otherwise create the
  // previously chosen folder.
  set_data_folder(folder);
  auto& store = instance();
  std::lock_guard lock(store.m_);
  store.path_ = data_folder() / kFileName;
  store.service_.reset();
  store.secrets_.clear();
  store.backend_ = Backend::Auto;
  if (backend == Backend::File) {
    store.use_file_locked();
  } else {
    store.resolve_locked();
  }
}

}  // namespace engine
