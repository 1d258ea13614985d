// The protected credential storage: remembered secrets (the login password). They live in
// the desktop's Secret Service when one answers on the session bus, otherwise in one file
// of the data folder that only its user may read (said once in the log). Process-wide;
// main thread (guarded anyway). No value held here ever reaches a log line.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
class SecretService;
}

class CredentialStore {
 public:
  // Where secrets go: Auto asks the session bus for a Secret Service at first use.
  enum class Backend { Auto, SecretService, File };

  static CredentialStore& instance();

  // Each change is written at once; false (logged, without the value) when the write failed,
  // in which case memory still holds the change for this run. A Secret Service that fails a
  // write hands the store over to the file for the rest of the run.
  bool set(std::string_view key, std::string_view secret);
  std::optional<std::string> get(std::string_view key);
  bool erase(std::string_view key);
  bool clear();  // forgets everything, in the Secret Service and in the file

  bool uses_secret_service();
  std::filesystem::path file_path() const;  // the fallback file
  // Makes `folder` the data folder and forgets what is held; the backend is chosen anew
  // (tests keep to the file unless they ask, so no test touches a desktop keyring).
  static void reset_for_tests(const std::filesystem::path& folder, Backend backend = Backend::File);

 private:
  CredentialStore();
  ~CredentialStore();
  void resolve_locked();
  void use_file_locked();
  void load_locked();
  bool write_locked();

  mutable std::mutex m_;
  std::filesystem::path path_;
  Backend backend_ = Backend::Auto;  // Auto until the first use resolves it
  std::unique_ptr<detail::SecretService> service_;
  // The file's secrets, or what the Secret Service answered (none: nothing there).
  std::map<std::string, std::optional<std::string>, std::less<>> secrets_;
};

}  // namespace engine
