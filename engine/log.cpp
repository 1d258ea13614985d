#include "engine/log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <regex>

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

std::string mask_secrets(std::string_view text) {
  // Quick exit keeps the common line cheap: no key, nothing to mask.
  static constexpr std::string_view keys[] = {"pin", "password", "otp"};
  bool any = false;
  for (auto k : keys) {
    auto it = std::search(text.begin(), text.end(), k.begin(), k.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    if (it != text.end()) { any = true; break; }
  }
  if (!any) return std::string(text);

  // JSON: "key" : "value" | number | true/false/null (also escaped quotes inside the value).
  static const std::regex json_re(
      R"re(("(?:pin|password|old_password|new_password|c_password|current_password|otp)"\s*:\s*)("(?:[^"\\]|\\.)*"|[^,}\]\s]+))re",
      std::regex::icase);
  // Forms and query strings: key=value up to & or whitespace.
  static const std::regex form_re(R"re((^|[&?\s])((?:pin|password|old_password|new_password|c_password|current_password|otp)=)[^&\s]*)re",
                                  std::regex::icase);
  std::string out = std::regex_replace(std::string(text), json_re, "$1\"***\"");
  out = std::regex_replace(out, form_re, "$1$2***");
  return out;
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
  const std::string masked = mask_secrets(line);
  std::lock_guard lock(log_mutex());
  for (LogCapture* c : captures()) c->push(masked);
  if (g_stderr) std::fprintf(stderr, "%s %s\n", level == LogLevel::Error ? "[error]" : "[info]", masked.c_str());
  if (sink()) sink()(level, masked);
}

void log_info(std::string_view line) { log(LogLevel::Info, line); }
void log_error(std::string_view line) { log(LogLevel::Error, line); }

}  // namespace engine
