// A text of the last-round records and holders, which may be null as a save file's texts
// may: a null read from a file goes back as null, and "" as "". Plain value; any thread.
#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Shared {

// Reads, compares and assigns as a std::string does, so a game keeps using its holders as
// texts. Starts as "", as the holders always have; only a file's null makes it null, and
// whatever is stored in it next makes it a text again. A null equals only a null.
class NullableText {
 public:
  NullableText() = default;
  NullableText(std::string text) : text_(std::move(text)) {}        // NOLINT: implicit on purpose
  NullableText(const char* text) : text_(text) {}                   // NOLINT
  NullableText(std::string_view text) : text_(text) {}              // NOLINT
  NullableText(std::optional<std::string> text)                     // NOLINT: none is null
      : text_(std::move(text).value_or(std::string())), null_(!text) {}
  static NullableText null() { return NullableText(std::optional<std::string>()); }

  bool is_null() const { return null_; }
  const std::string& str() const { return text_; }  // "" for null
  operator const std::string&() const { return text_; }  // NOLINT
  std::optional<std::string> value() const { return null_ ? std::nullopt : std::optional(text_); }
  bool empty() const { return text_.empty(); }
  void clear() { *this = NullableText(); }

  friend bool operator==(const NullableText& a, const NullableText& b) {
    return a.null_ == b.null_ && a.text_ == b.text_;
  }
  friend std::ostream& operator<<(std::ostream& os, const NullableText& t) {
    return t.null_ ? os << "(null)" : os << '"' << t.text_ << '"';
  }

 private:
  std::string text_;
  bool null_ = false;
};

// A list of such texts that a list of std::string assigns to, as a game's bet keys do.
class NullableTextList : public std::vector<NullableText> {
 public:
  using std::vector<NullableText>::vector;
  NullableTextList(const std::vector<std::string>& texts)  // NOLINT: implicit on purpose
      : std::vector<NullableText>(texts.begin(), texts.end()) {}
  explicit NullableTextList(const std::vector<std::optional<std::string>>& texts)  // none: null
      : std::vector<NullableText>(texts.begin(), texts.end()) {}

  std::vector<std::optional<std::string>> values() const {
    std::vector<std::optional<std::string>> out;
    out.reserve(size());
    for (const NullableText& t : *this) out.push_back(t.value());
    return out;
  }
};

}  // namespace Shared
