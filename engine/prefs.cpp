/*
 * Keeps typed entries in a mutex-guarded map and converts them to and from one JSON document.
 * Setters and deletions change only memory and raise dirty_; save() turns the map into text under
 * the lock and queues it, and a failed write raises dirty_ again from its callback. First use,
 * load() and reset_for_tests() all read through load_locked(), which needs m_ held and path_
 * already set.
 */
#include "engine/prefs.h"

#include <cmath>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/credentials.h"
#include "engine/data_folder.h"
#include "engine/file_writer.h"
#include "engine/files.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/number_text.h"

namespace engine {
namespace {

constexpr const char* kFileName = "preferences.json";
constexpr int kFormat = 1;

// File form: {"format":1,"entries":{"key":{"text":"..."}|{"int":3}|{"float":1.5}}}.
// A float that JSON cannot carry (NaN, infinities) is stored as its text.
nlohmann::json entry_json(const std::variant<std::string, std::int32_t, float>& v) {
  // The object gets exactly one member, whose name is the type tag; entry_from_json refuses any
  // other count.
  nlohmann::json e = nlohmann::json::object();
  if (const auto* s = std::get_if<std::string>(&v)) {
    e["text"] = *s;
  } else if (const auto* i = std::get_if<std::int32_t>(&v)) {
    e["int"] = *i;
  } else {
    const float f = std::get<float>(v);
    if (std::isfinite(f)) e["float"] = widen_float(f);
    else e["float"] = format_number(f);
  }
  return e;
}

std::optional<float> float_from_json(const nlohmann::json& j) {
  if (j.is_number()) {
    const double d = j.get<double>();
    // Checked before narrowing, because converting a double beyond float's range is undefined:
    // 1e39 is refused, 3e38 passes.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
  }
  // Only these three exact spellings are read back, so format_number must produce them for a
  // non-finite float to survive a reload.
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<float>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
  }
  return std::nullopt;
}

std::optional<std::variant<std::string, std::int32_t, float>> entry_from_json(const nlohmann::json& e) {
  // An entry with two tags, such as {"int":3,"float":1.5}, is refused rather than resolved by
  // picking one.
  if (!e.is_object() || e.size() != 1) return std::nullopt;
  const auto it = e.begin();
  const std::string& type = it.key();
  const nlohmann::json& value = it.value();
  if (type == "text" && value.is_string()) return value.get<std::string>();
  // The parser treats 3.0 as a float, so it is refused under "int". Reading into a wider type lets
  // the range be tested before narrowing: 2147483648 is one too many and gives nullopt.
  if (type == "int" && value.is_number_integer()) {
    const auto n = value.get<long long>();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) {
      return std::nullopt;
    }
    return static_cast<std::int32_t>(n);
  }
  if (type == "float") {
    if (auto f = float_from_json(value)) return *f;
  }
  return std::nullopt;
}

}  // namespace

Preferences& Preferences::instance() {
  static Preferences* prefs = [] {
    auto* p = new Preferences;  // never destroyed: a late save at exit still finds it
    std::lock_guard lock(p->m_);
    // The path has to be in place before load_locked() reads from it.
    p->path_ = data_folder() / kFileName;
    p->load_locked();
    return p;
  }();
  return *prefs;
}

void Preferences::set_string(std::string_view key, std::string_view value) {
  std::lock_guard lock(m_);
  // Replaces the old value together with its type, so a key that held an int becomes text. dirty_
  // goes up even when the value is unchanged.
  entries_.insert_or_assign(std::string(key), Value(std::string(value)));
  dirty_ = true;
}

void Preferences::set_int(std::string_view key, std::int32_t value) {
  std::lock_guard lock(m_);
  entries_.insert_or_assign(std::string(key), Value(value));
  dirty_ = true;
}

void Preferences::set_float(std::string_view key, float value) {
  std::lock_guard lock(m_);
  entries_.insert_or_assign(std::string(key), Value(value));
  dirty_ = true;
}

std::string Preferences::get_string(std::string_view key, std::string_view fallback) const {
  std::lock_guard lock(m_);
  const auto it = entries_.find(key);
  if (it == entries_.end()) return std::string(fallback);
  // Types are matched exactly, with no conversion: a key stored as int 3 gives the fallback here,
  // and get_float does the same with it.
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

std::int32_t Preferences::get_int(std::string_view key, std::int32_t fallback) const {
  std::lock_guard lock(m_);
  const auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  const auto* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : fallback;
}

float Preferences::get_float(std::string_view key, float fallback) const {
  std::lock_guard lock(m_);
  const auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

bool Preferences::has_key(std::string_view key) const {
  std::lock_guard lock(m_);
  return entries_.find(key) != entries_.end();
}

std::optional<Preferences::Type> Preferences::type_of(std::string_view key) const {
  std::lock_guard lock(m_);
  const auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return static_cast<Type>(it->second.index());  // variant order matches Type
}

std::vector<std::string> Preferences::keys() const {
  std::lock_guard lock(m_);
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& [key, value] : entries_) out.push_back(key);
  return out;
}

void Preferences::delete_key(std::string_view key) {
  std::lock_guard lock(m_);
  const auto it = entries_.find(key);
  // Deleting an absent key leaves dirty_ alone, so it causes no write in save_if_dirty().
  if (it == entries_.end()) return;
  entries_.erase(it);
  dirty_ = true;
}

void Preferences::delete_all() {
  {
    // The inner scope releases m_ before the credential store is called, so the two stores' work
    // never nests under this lock.
    std::lock_guard lock(m_);
    entries_.clear();
    dirty_ = true;
  }
  CredentialStore::instance().clear();
}

bool Preferences::save() {
  std::lock_guard lock(m_);
  nlohmann::json entries = nlohmann::json::object();
  for (const auto& [key, value] : entries_) entries[key] = entry_json(value);
  // nlohmann::json reads a list of pairs that each start with a string as an object, not an array.
  const nlohmann::json doc = {{"format", kFormat}, {"entries", std::move(entries)}};
  // Invalid UTF-8 in a key or text is replaced rather than thrown on.
  const std::string text = doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The disk's pace is the writer's: the frame only hands the text over. A write that
  // fails leaves the store dirty, so the next save_if_dirty tries again.
  dirty_ = false;
  // The callback locks m_, which is not recursive, so it must not run on this thread before save()
  // returns. Capturing this is sound because the instance is never destroyed.
  write_file_queued(path_, text, owner_read_write, [this](bool ok) {
    // Success leaves dirty_ untouched, since a setter may have raised it after this text was made.
    if (ok) return;
    std::lock_guard relock(m_);
    dirty_ = true;
  });
  return true;
}

bool Preferences::save_if_dirty() {
  {
    // The lock must be dropped before save() takes it again; a change slipping in between is
    // simply included.
    std::lock_guard lock(m_);
    if (!dirty_) return true;
  }
  return save();
}

bool Preferences::dirty() const {
  std::lock_guard lock(m_);
  return dirty_;
}

void Preferences::load() {
  std::lock_guard lock(m_);
  load_locked();
}

void Preferences::load_locked() {
  entries_.clear();
  // Cleared before reading, so every early return leaves an empty store that counts as unchanged.
  dirty_ = false;
  const auto text = read_file(path_);
  if (!text) return;
  // Text that does not parse becomes a null document, which fails the shape test below like any
  // wrongly shaped file. There, contains() must come before the const lookup, which is undefined
  // for a missing key.
  const nlohmann::json doc = parse_json_as<nlohmann::json>(*text).value_or(nlohmann::json());
  const bool shaped = doc.is_object() && doc.contains("entries") && doc["entries"].is_object();
  if (!shaped) {
    std::filesystem::path aside = path_;
    aside += ".corrupt";
    std::error_code ec;
    // The error_code overload reports failure instead of throwing, and the log message depends on
    // it.
    std::filesystem::rename(path_, aside, ec);
    log_error("preferences: " + path_.string() + " is not a preferences file; " +
              (ec ? "left in place" : "moved to " + aside.string()) + ", starting empty");
    return;
  }
  std::size_t skipped = 0;
  for (const auto& [key, e] : doc["entries"].items()) {
    if (auto v = entry_from_json(e)) entries_.emplace(key, std::move(*v));
    else ++skipped;
  }
  if (skipped > 0) {
    // The file is still ours; the next save writes it without them.
    log_error("preferences: skipped " + std::to_string(skipped) + " malformed entries in " + path_.string());
  }
}

std::filesystem::path Preferences::file_path() const {
  std::lock_guard lock(m_);
  return path_;
}

void Preferences::reset_for_tests(const std::filesystem::path& folder) {
  // Runs before m_ is taken, because a failed write's callback needs that lock. The folder is then
  // set before instance(), so a first use here already reads the test folder; an existing instance
  // gets its new path below.
  flush_file_writes();
  set_data_folder(folder);
  auto& prefs = instance();
  {
    std::lock_guard lock(prefs.m_);
    prefs.path_ = data_folder() / kFileName;
    prefs.load_locked();
  }
  CredentialStore::reset_for_tests(folder);
}

}  // namespace engine
