/*
 * Reads an XML document into a tree of elements and holds the text conversions that go with it:
 * escaping, type names, floats and booleans. Parser walks the text once with a single position,
 * descending recursively through element, and its first failure stops the parse and is reported
 * with its offset. The tree keeps names, text and children; attributes are checked for form and
 * dropped. The value readers return none for text they do not accept.
 */
#include "Lobby/VudorEvadora/Scripts/DBDataManager.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/number_text.h"

namespace MarloPlugin::detail {

namespace {

// Deep enough for any record; a deeper document is refused rather than risking the stack.
constexpr int kMaxDepth = 64;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// A colon counts as a name character, so a namespace prefix stays part of the element's name.
bool is_name_char(char c) {
  return !is_space(c) && c != '/' && c != '>' && c != '<' && c != '=' && c != '"' && c != '\'';
}

// Each branch puts the lead byte first and then six bits per following byte: 0xE9 gives 0xC3 0xA9.
void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

class Parser {
 public:
  explicit Parser(std::string_view doc) : s_(doc) {}

  std::optional<XmlElement> document(std::string* error) {
    if (s_.substr(0, kXmlBom.size()) == kXmlBom) pos_ = kXmlBom.size();
    skip_misc();
    XmlElement root;
    // The check for the opening bracket is needed because element steps over one character without
    // looking at it.
    if (!at("<") || !element(root, 0)) return failed(error, "no root element");
    skip_misc();
    if (ok_ && pos_ != s_.size()) return failed(error, "text after the root element");
    if (!ok_) return failed(error, nullptr);
    return root;
  }

 private:
  std::optional<XmlElement> failed(std::string* error, const char* why) {
    // The caller's reason counts only when nothing failed earlier, so a precise error from inside
    // the root is not replaced by the general one.
    if (ok_ && why) fail(why);
    if (error) *error = why_ + " at offset " + std::to_string(where_);
    return std::nullopt;
  }
  // Only the first failure is kept, with the position where it arose. The result is always false,
  // so a caller can fail and return in one statement.
  bool fail(std::string why) {
    if (ok_) {
      ok_ = false;
      why_ = std::move(why);
      where_ = pos_;
    }
    return false;
  }
  // Near the end substr yields a shorter piece, which compares unequal instead of reading past the
  // text; pos_ must never exceed the size.
  bool at(std::string_view t) const { return s_.substr(pos_, t.size()) == t; }
  void skip_space() {
    while (pos_ < s_.size() && is_space(s_[pos_])) ++pos_;
  }
  bool skip_past(std::string_view end) {
    const auto e = s_.find(end, pos_);
    if (e == std::string_view::npos) return fail("unterminated markup");
    pos_ = e + end.size();
    return true;
  }
  // White space, declarations, processing instructions and comments between elements.
  void skip_misc() {
    for (;;) {
      skip_space();
      if (at("<?")) {
        if (!skip_past("?>")) return;
      } else if (at("<!--")) {
        // Tested before the plain declaration case, because a comment may contain a closing
        // bracket that would end that skip too early.
        if (!skip_past("-->")) return;
      } else if (at("<!")) {
        if (!skip_past(">")) return;
      } else {
        return;
      }
    }
  }
  std::string name() {
    const auto start = pos_;
    while (pos_ < s_.size() && is_name_char(s_[pos_])) ++pos_;
    return std::string(s_.substr(start, pos_ - start));
  }
  // Appends to out rather than replacing it, so an element's text can be gathered from several
  // pieces.
  bool decode(std::string_view raw, std::string& out) {
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '&') {
        out += raw[i];
        continue;
      }
      const auto semi = raw.find(';', i);
      if (semi == std::string_view::npos) return fail("unterminated entity");
      const auto ent = raw.substr(i + 1, semi - i - 1);
      if (ent == "lt") out += '<';
      else if (ent == "gt") out += '>';
      else if (ent == "amp") out += '&';
      else if (ent == "quot") out += '"';
      else if (ent == "apos") out += '\'';
      else if (ent.size() > 1 && ent[0] == '#') {
        const bool hex = ent[1] == 'x' || ent[1] == 'X';
        const auto digits = ent.substr(hex ? 2 : 1);
        char* end = nullptr;
        const std::string d(digits);
        // Empty digits get a value above the limit without calling strtoul, and the next line
        // tests for them first because end is then still null. A number too large for strtoul
        // comes back as its maximum and is refused by the same limit.
        const unsigned long cp = d.empty() ? 0x110000UL : std::strtoul(d.c_str(), &end, hex ? 16 : 10);
        if (d.empty() || *end != '\0' || cp == 0 || cp > 0x10FFFF) return fail("bad character reference");
        append_utf8(out, static_cast<std::uint32_t>(cp));
      } else {
        return fail("unknown entity &" + std::string(ent) + ";");
      }
      // The loop's increment then steps past the semicolon, so decoded characters are not scanned
      // again: an escaped ampersand followed by "lt;" stays as that text.
      i = semi;
    }
    return true;
  }
  // On success the position rests on the tag's closing mark, unconsumed, so that element can tell
  // a self-closed tag from one with content.
  bool attributes() {
    for (;;) {
      skip_space();
      if (pos_ >= s_.size()) return fail("unterminated start tag");
      if (at("/>") || at(">")) return true;
      if (name().empty()) return fail("bad attribute");
      skip_space();
      if (!at("=")) return fail("attribute without a value");
      ++pos_;
      skip_space();
      if (pos_ >= s_.size() || (s_[pos_] != '"' && s_[pos_] != '\'')) return fail("unquoted attribute");
      // The value ends at the same kind of quote that opened it, so the other kind may appear
      // inside.
      const char q = s_[pos_++];
      const auto end = s_.find(q, pos_);
      if (end == std::string_view::npos) return fail("unterminated attribute");
      pos_ = end + 1;
    }
  }
  // Expects the position on the opening bracket and on success leaves it just past the element.
  // The root has depth 0, so a child at depth 64 is still accepted and one at 65 is refused.
  bool element(XmlElement& e, int depth) {
    if (depth > kMaxDepth) return fail("elements nested too deeply");
    ++pos_;  // '<'
    e.name = name();
    if (e.name.empty()) return fail("element without a name");
    if (!attributes()) return false;
    if (at("/>")) {
      pos_ += 2;
      return true;
    }
    ++pos_;  // '>'
    for (;;) {
      const auto lt = s_.find('<', pos_);
      if (lt == std::string_view::npos) return fail("unterminated element <" + e.name + ">");
      // Text on both sides of a child runs together: "a", a child, then "c" leaves "ac" in the
      // parent, and the child's place is not kept.
      if (!decode(s_.substr(pos_, lt - pos_), e.text)) return false;
      pos_ = lt;
      if (at("</")) {
        pos_ += 2;
        if (name() != e.name) return fail("end tag does not match <" + e.name + ">");
        skip_space();
        if (!at(">")) return fail("bad end tag");
        ++pos_;
        return true;
      }
      if (at("<![CDATA[")) {
        pos_ += 9;
        const auto end = s_.find("]]>", pos_);
        if (end == std::string_view::npos) return fail("unterminated CDATA");
        // CDATA is added raw, without decode, so an ampersand inside it stands for itself.
        e.text += s_.substr(pos_, end - pos_);
        pos_ = end + 3;
      } else if (at("<!--")) {
        if (!skip_past("-->")) return false;
      } else if (at("<?")) {
        if (!skip_past("?>")) return false;
      } else {
        // The reference to the new child stays valid during the recursion, which grows only that
        // child's own list, not this one.
        e.children.emplace_back();
        if (!element(e.children.back(), depth + 1)) return false;
      }
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  bool ok_ = true;
  std::string why_;
  std::size_t where_ = 0;
};

}  // namespace

std::optional<XmlElement> ParseXml(std::string_view doc, std::string* error) { return Parser(doc).document(error); }

// Control characters other than newline and tab become two-digit hex references, so a carriage
// return is written as 0D and is not turned into a newline by an XML reader. Quotes pass
// unchanged, so the result suits element text, not a quoted attribute value.
std::string XmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (u < 0x20 && c != '\n' && c != '\t') out += "&#x" + std::string(1, "0123456789ABCDEF"[u >> 4]) + "0123456789ABCDEF"[u & 15] + ";";
    else out += c;
  }
  return out;
}

std::string XmlTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                  std::free);
  std::string full = status == 0 && demangled ? demangled.get() : type.name();
  // Template arguments are cut first because they may contain "::" themselves: A::List<B::C>
  // becomes A::List and then List.
  if (const auto lt = full.find('<'); lt != std::string::npos) full.resize(lt);
  if (const auto colon = full.rfind("::"); colon != std::string::npos) full.erase(0, colon + 2);
  return full;
}

namespace {
template <class F>
std::string xml_float(F v) {
  // Non-finite values are handled apart, in the spellings XML Schema defines and XmlParseFloat
  // reads back.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  return engine::format_number(v);
}
}  // namespace

std::string XmlFloat(float v) { return xml_float(v); }
std::string XmlFloat(double v) { return xml_float(v); }

std::optional<double> XmlParseFloat(std::string_view text) {
  const auto t = engine::detail::trim_ascii(text);
  if (t == "NaN") return std::nan("");
  if (t == "INF") return HUGE_VAL;
  if (t == "-INF") return -HUGE_VAL;
  return engine::parse_double_tolerant(t);
}

// Case matters here: "True" gives none, while "1" and "0" are accepted with or without surrounding
// white space.
std::optional<bool> XmlParseBool(std::string_view text) {
  const auto t = engine::detail::trim_ascii(text);
  if (t == "true" || t == "1") return true;
  if (t == "false" || t == "0") return false;
  return std::nullopt;
}

}  // namespace MarloPlugin::detail
