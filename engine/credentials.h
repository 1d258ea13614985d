// The protected credential storage: remembered secrets (the login password) in one file of
// the data folder that only its user may read. Process-wide; main thread (guarded anyway).
// No value held here ever reaches a log line.
#pragma once
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class CredentialStore {
 public:
  static CredentialStore& instance();  // reads its file on first use

  // Each change is written at once; false (logged, without the value) when the write failed,
  // in which case memory still holds the change for this run.
  bool set(std::string_view key, std::string_view secret);
  std::optional<std::string> get(std::string_view key) const;
  bool erase(std::string_view key);
  bool clear();  // forgets everything and removes the file

  std::filesystem::path file_path() const;
  // Makes `folder` the data folder, forgets what is held and reads what is there (tests).
  static void reset_for_tests(const std::filesystem::path& folder);

 private:
  CredentialStore() = default;
  void load_locked();
  bool write_locked();

  mutable std::mutex m_;
  std::filesystem::path path_;
  std::map<std::string, std::string, std::less<>> secrets_;
};

}  // namespace engine
