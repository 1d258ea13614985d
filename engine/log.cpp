#include "engine/log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& log_mutex() {
  static std::mutex m;
  return m;
}
std::vector<LogCapture*>& captures() {
  static std::vector<LogCapture*> c;
  return c;
}
LogSink& sink() {
  static LogSink s;
  return s;
}
bool g_stderr = false;

}  // namespace

struct LogCapture::Impl {
  mutable std::mutex m;
  std::vector<std::string> lines;
};

LogCapture::LogCapture() : impl_(new Impl) {
  std::lock_guard lock(log_mutex());
  captures().push_back(this);
}

LogCapture::~LogCapture() {
  {
    std::lock_guard lock(log_mutex());
    auto& c = captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
  }
  delete impl_;
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(impl_->m);
  return impl_->lines;
}

bool LogCapture::contains(std::string_view fragment) const {
  std::lock_guard lock(impl_->m);
  return std::any_of(impl_->lines.begin(), impl_->lines.end(),
                     [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

void LogCapture::clear() {
  std::lock_guard lock(impl_->m);
  impl_->lines.clear();
}

void LogCapture::push(const std::string& line) {
  std::lock_guard lock(impl_->m);
  impl_->lines.push_back(line);
}

namespace {

constexpr std::string_view kSecretKeys[] = {"pin",        "password",         "old_password", "new_password",
                                            "c_password", "current_password", "otp"};

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool is_secret_key(std::string_view name) {
  for (const auto key : kSecretKeys) {
    if (key.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < key.size() && same; ++i) same = lower(name[i]) == key[i];
    if (same) return true;
  }
  return false;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_key_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// End of a JSON value that starts at `at`: a string (quote `q`, either `"` or `\"` inside a
// stringified payload) runs to its closing quote, anything else to the next , } ] or blank.
// An unterminated value runs to the end, so a cut line still hides it.
std::size_t value_end(std::string_view t, std::size_t at, std::string_view q) {
  if (t.substr(at, q.size()) != q) {
    std::size_t i = at;
    while (i < t.size() && t[i] != ',' && t[i] != '}' && t[i] != ']' && t[i] != '\\' && !is_space(t[i])) ++i;
    return i;
  }
  std::size_t i = at + q.size();
  while (i < t.size()) {
    if (t.substr(i, q.size()) == q) return i + q.size();
    if (t[i] != '\\') {
      ++i;
      continue;
    }
    // An escape. A stringified payload doubles the inner ones: \\\" is an inner \".
    if (q.size() > 1 && (t.substr(i, 4) == "\\\\\\\"" || t.substr(i, 4) == "\\\\\\\\")) i += 4;
    else i += 2;
  }
  return t.size();
}

}  // namespace

std::string mask_secrets(std::string_view text) {
  // One pass over the text, no backtracking: a server controls these lines and their length.
  std::string out;
  std::size_t copied = 0;  // text before this index is in `out`
  std::size_t i = 0;
  while (i < text.size()) {
    // A word made of key characters, possibly a secret's name.
    if (!is_key_char(text[i]) || (i > 0 && is_key_char(text[i - 1]))) {
      ++i;
      continue;
    }
    std::size_t word_end = i;
    while (word_end < text.size() && is_key_char(text[word_end])) ++word_end;
    const std::string_view word = text.substr(i, word_end - i);
    if (!is_secret_key(word)) {
      i = word_end;
      continue;
    }
    std::size_t value_at = std::string_view::npos;
    std::size_t value_stop = 0;
    std::string replacement;
    // JSON: "key" : value, also \"key\" : \"value\" inside a stringified payload.
    for (const std::string_view q : {std::string_view("\\\""), std::string_view("\"")}) {
      if (i < q.size() || text.substr(i - q.size(), q.size()) != q || text.substr(word_end, q.size()) != q) continue;
      if (q.size() == 1 && i >= 2 && text[i - 2] == '\\') continue;  // the \" form, handled above
      std::size_t j = word_end + q.size();
      while (j < text.size() && is_space(text[j])) ++j;
      if (j >= text.size() || text[j] != ':') break;
      ++j;
      while (j < text.size() && is_space(text[j])) ++j;
      value_at = j;
      value_stop = value_end(text, j, q);
      replacement = std::string(q) + "***" + std::string(q);
      break;
    }
    // Forms and query strings: key=value up to & or a blank, the key at the start or after & ? or a blank.
    if (value_at == std::string_view::npos && word_end < text.size() && text[word_end] == '=' &&
        (i == 0 || text[i - 1] == '&' || text[i - 1] == '?' || is_space(text[i - 1]))) {
      value_at = word_end + 1;
      value_stop = value_at;
      while (value_stop < text.size() && text[value_stop] != '&' && !is_space(text[value_stop])) ++value_stop;
      replacement = "***";
    }
    if (value_at == std::string_view::npos) {
      i = word_end;
      continue;
    }
    out.append(text.substr(copied, value_at - copied));
    out += replacement;
    copied = value_stop;
    i = std::max(value_stop, word_end);
  }
  if (copied == 0) return std::string(text);
  out.append(text.substr(copied));
  return out;
}

std::string clip_line(std::string_view line) {
  if (line.size() <= kMaxLineBytes) return std::string(line);
  std::size_t cut = kMaxLineBytes;
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
  return std::string(line.substr(0, cut)) + " ... (" + std::to_string(line.size()) + " bytes in all)";
}

void set_log_sink(LogSink s) {
  std::lock_guard lock(log_mutex());
  sink() = std::move(s);
}

void set_log_to_stderr(bool on) {
  std::lock_guard lock(log_mutex());
  g_stderr = on;
}

void log(LogLevel level, std::string_view line) {
  // Masked whole, then clipped: a cut never leaves half a secret in view.
  const std::string masked = clip_line(mask_secrets(line));
  std::lock_guard lock(log_mutex());
  for (LogCapture* c : captures()) c->push(masked);
  if (g_stderr) std::fprintf(stderr, "%s %s\n", level == LogLevel::Error ? "[error]" : "[info]", masked.c_str());
  if (sink()) sink()(level, masked);
}

void log_info(std::string_view line) { log(LogLevel::Info, line); }
void log_error(std::string_view line) { log(LogLevel::Error, line); }

}  // namespace engine
