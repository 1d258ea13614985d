// The key-value preferences store: typed entries (text, 32-bit integer, 32-bit float) kept
// in memory and handed by save() to the file writer, one JSON file in the data folder. Process-wide;
// used from the main thread (guarded anyway, so a stray call from elsewhere is safe).
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Preferences {
 public:
  enum class Type { Text, Int, Float };

  static Preferences& instance();  // reads the file on first use

  // Writes take effect for reads at once; they reach the disk with save().
  void set_string(std::string_view key, std::string_view value);
  void set_int(std::string_view key, std::int32_t value);
  void set_float(std::string_view key, float value);

  // An absent key, or an entry written under another type, gives the fallback.
  std::string get_string(std::string_view key, std::string_view fallback = "") const;
  std::int32_t get_int(std::string_view key, std::int32_t fallback = 0) const;
  float get_float(std::string_view key, float fallback = 0.f) const;

  bool has_key(std::string_view key) const;
  std::optional<Type> type_of(std::string_view key) const;
  std::vector<std::string> keys() const;  // sorted
  void delete_key(std::string_view key);
  // Removes every entry and the remembered credentials (CredentialStore::clear).
  void delete_all();

  // Queues the whole store for the file writer (written atomically, off the frame); true once
  // queued. A write that fails is logged and leaves the store dirty, memory unchanged.
  bool save();
  bool save_if_dirty();  // for pause and quit: writes only after a change
  bool dirty() const;
  // Replaces memory with the file's entries. A corrupt file is logged, renamed with a
  // ".corrupt" suffix and read as empty; a missing file reads as empty.
  void load();

  std::filesystem::path file_path() const;
  // Makes `folder` the data folder, then has the store and the credential store forget
  // what they hold and read what is there. For tests; the real data folder is never touched.
  static void reset_for_tests(const std::filesystem::path& folder);

 private:
  using Value = std::variant<std::string, std::int32_t, float>;
  Preferences() = default;
  void load_locked();

  mutable std::mutex m_;
  std::filesystem::path path_;
  std::map<std::string, Value, std::less<>> entries_;
  bool dirty_ = false;
};

}  // namespace engine
