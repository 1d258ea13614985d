// JSON text checked in one pass without building a value, and a quick builder for the
// small objects that arrive by the hundred thousand (socket events). Both keep the depth
// limit of parse_json_as; where the quick builder has any doubt it leaves the text to
// parse_json_as, so both read a text alike. Header-only; any thread, no shared state.
#pragma once
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json_record.h"

namespace engine {

// Length of the one JSON value at the start of text (whitespace before it included), or
// none when no well-formed value starts there or it nests deeper than kMaxJsonDepth.
inline std::optional<std::size_t> scan_json_value(std::string_view text);

// Text holding one JSON value to a value, as parse_json_as would read it.
template <class J = json>
  requires detail::is_json_value<J>
std::optional<J> parse_json_quick(std::string_view text, std::string* error = nullptr);

namespace detail {

inline std::size_t skip_ws(std::string_view t, std::size_t i) {
  while (i < t.size() && (t[i] == ' ' || t[i] == '\n' || t[i] == '\r' || t[i] == '\t')) ++i;
  return i;
}

inline int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

inline std::optional<unsigned> hex4(std::string_view t, std::size_t i) {
  if (i + 4 > t.size()) return std::nullopt;
  unsigned v = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const int d = hex_digit(t[i + k]);
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<unsigned>(d);
  }
  return v;
}

// Past the plain characters of a string from t[i], eight at a time: it stops within eight
// bytes of a quote, a backslash, a control character or, with ascii_only, a byte >= 0x80.
inline std::size_t skip_plain(std::string_view t, std::size_t i, bool ascii_only) {
  constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  const auto has_zero = [](std::uint64_t x) { return (x - ones) & ~x & highs; };
  while (i + 8 <= t.size()) {
    std::uint64_t v;
    std::memcpy(&v, t.data() + i, 8);
    std::uint64_t stop = has_zero(v ^ (ones * '"')) | has_zero(v ^ (ones * '\\')) | ((v - ones * 0x20) & ~v & highs);
    if (ascii_only) stop |= v & highs;
    if (stop) break;
    i += 8;
  }
  return i;
}

// A string starting at t[i] == '"'; the index past its closing quote. Escapes are checked
// (a lone surrogate is refused), control characters refused; bytes >= 0x80 are left to
// the parser, which checks UTF-8.
inline std::optional<std::size_t> scan_string(std::string_view t, std::size_t i) {
  for (++i;; ++i) {
    i = skip_plain(t, i, false);
    if (i >= t.size()) return std::nullopt;
    const char c = t[i];
    if (c == '"') return i + 1;
    if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    if (c != '\\') continue;
    if (++i >= t.size()) return std::nullopt;
    switch (t[i]) {
      case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': break;
      case 'u': {
        const auto u = hex4(t, i + 1);
        if (!u) return std::nullopt;
        i += 4;
        if (*u >= 0xDC00 && *u <= 0xDFFF) return std::nullopt;
        if (*u >= 0xD800 && *u <= 0xDBFF) {
          if (i + 2 >= t.size() || t[i + 1] != '\\' || t[i + 2] != 'u') return std::nullopt;
          const auto low = hex4(t, i + 3);
          if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
          i += 6;
        }
        break;
      }
      default: return std::nullopt;
    }
  }
}

inline std::optional<std::size_t> scan_number(std::string_view t, std::size_t i) {
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    return i > from;
  };
  if (i < t.size() && t[i] == '-') ++i;
  if (i < t.size() && t[i] == '0') {
    ++i;
  } else if (!digits()) {
    return std::nullopt;
  }
  if (i < t.size() && t[i] == '.') {
    ++i;
    if (!digits()) return std::nullopt;
  }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (!digits()) return std::nullopt;
  }
  return i;
}

}  // namespace detail

inline std::optional<std::size_t> scan_json_value(std::string_view t) {
  // One bit per open container (1: object), so no recursion and a fixed room.
  std::uint64_t open[(kMaxJsonDepth + 63) / 64] = {};
  std::size_t depth = 0;
  std::size_t i = detail::skip_ws(t, 0);
  const auto in_object = [&] { return (open[(depth - 1) / 64] >> ((depth - 1) % 64)) & 1; };
  // An object's key and its colon, from t[i]; false when they are not there.
  const auto key = [&] {
    if (i >= t.size() || t[i] != '"') return false;
    const auto end = detail::scan_string(t, i);
    if (!end) return false;
    i = detail::skip_ws(t, *end);
    if (i >= t.size() || t[i] != ':') return false;
    i = detail::skip_ws(t, i + 1);
    return true;
  };
  for (;;) {
    // A value.
    if (i >= t.size()) return std::nullopt;
    const char c = t[i];
    if (c == '{' || c == '[') {
      if (depth == kMaxJsonDepth) return std::nullopt;
      const std::uint64_t bit = std::uint64_t{1} << (depth % 64);
      if (c == '{') open[depth / 64] |= bit;
      else open[depth / 64] &= ~bit;
      ++depth;
      i = detail::skip_ws(t, i + 1);
      if (i < t.size() && t[i] == (c == '{' ? '}' : ']')) {
        --depth;
        ++i;
      } else {
        if (c == '{' && !key()) return std::nullopt;
        continue;
      }
    } else if (c == '"') {
      const auto end = detail::scan_string(t, i);
      if (!end) return std::nullopt;
      i = *end;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      const auto end = detail::scan_number(t, i);
      if (!end) return std::nullopt;
      i = *end;
    } else if (t.substr(i, 4) == "true" || t.substr(i, 4) == "null") {
      i += 4;
    } else if (t.substr(i, 5) == "false") {
      i += 5;
    } else {
      return std::nullopt;
    }
    // After a value: a comma, or the ends of containers.
    for (;;) {
      i = detail::skip_ws(t, i);
      if (depth == 0) return i;
      if (i >= t.size()) return std::nullopt;
      const bool object = in_object();
      if (t[i] == (object ? '}' : ']')) {
        --depth;
        ++i;
        continue;
      }
      if (t[i] != ',') return std::nullopt;
      i = detail::skip_ws(t, i + 1);
      if (object && !key()) return std::nullopt;
      break;
    }
  }
}

namespace detail {

// Builds a value while checking the text, in one pass; false where the text is not
// plainly well formed or is left to the full parser (a byte >= 0x80, a number that is not
// plainly in range, nesting at the depth limit). The full parser then reads or refuses it.
template <class J>
class QuickBuilder {
 public:
  explicit QuickBuilder(std::string_view t) : t_(t) {}

  // The whole text as one value, with nothing but whitespace after it.
  bool document(J& out) {
    if (!value(out, 0)) return false;
    return skip_ws(t_, i_) == t_.size();
  }

 private:
  char peek() const { return i_ < t_.size() ? t_[i_] : '\0'; }
  bool literal(std::string_view word) {
    if (t_.substr(i_, word.size()) != word) return false;
    i_ += word.size();
    return true;
  }

  bool value(J& out, std::size_t depth) {
    i_ = skip_ws(t_, i_);
    const char c = peek();
    if (c == '{') {
      if (depth + 1 >= kMaxJsonDepth) return false;
      out = J::object();
      i_ = skip_ws(t_, i_ + 1);
      if (peek() == '}') return ++i_, true;
      for (;;) {
        std::string key;
        if (peek() != '"' || !string(key)) return false;
        i_ = skip_ws(t_, i_);
        if (peek() != ':') return false;
        ++i_;
        J v;
        if (!value(v, depth + 1)) return false;
        out[std::move(key)] = std::move(v);  // a repeated key: the last one holds
        i_ = skip_ws(t_, i_);
        const char next = peek();
        ++i_;
        if (next == '}') return true;
        if (next != ',') return false;
        i_ = skip_ws(t_, i_);
      }
    }
    if (c == '[') {
      if (depth + 1 >= kMaxJsonDepth) return false;
      out = J::array();
      i_ = skip_ws(t_, i_ + 1);
      if (peek() == ']') return ++i_, true;
      for (;;) {
        J v;
        if (!value(v, depth + 1)) return false;
        out.push_back(std::move(v));
        i_ = skip_ws(t_, i_);
        const char next = peek();
        ++i_;
        if (next == ']') return true;
        if (next != ',') return false;
      }
    }
    if (c == '"') {
      std::string s;
      if (!string(s)) return false;
      out = std::move(s);
      return true;
    }
    if (c == 't') return literal("true") && (out = true, true);
    if (c == 'f') return literal("false") && (out = false, true);
    if (c == 'n') return literal("null") && (out = nullptr, true);
    return number(out);
  }

  // From t_[i_] == '"'. Escapes and control characters are checked here; bytes >= 0x80
  // are left to the full parser, which checks UTF-8.
  bool string(std::string& out) {
    std::size_t i = i_ + 1;
    const std::size_t from = i;
    i = skip_plain(t_, i, true);
    while (i < t_.size() && t_[i] != '"' && t_[i] != '\\') {
      const auto b = static_cast<unsigned char>(t_[i]);
      if (b >= 0x80 || b < 0x20) return false;
      ++i;
    }
    if (i >= t_.size()) return false;
    out.assign(t_.substr(from, i - from));
    while (t_[i] != '"') {
      const char c = t_[i];
      const auto b = static_cast<unsigned char>(c);
      if (b >= 0x80 || b < 0x20) return false;
      if (c != '\\') {
        out.push_back(c);
        if (++i >= t_.size()) return false;
        continue;
      }
      if (i + 1 >= t_.size()) return false;
      const char e = t_[i + 1];
      i += 2;
      switch (e) {
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case '"': case '\\': case '/': out.push_back(e); break;
        case 'u': {
          const auto u = hex4(t_, i);
          if (!u || (*u >= 0xDC00 && *u <= 0xDFFF)) return false;  // a lone low surrogate
          unsigned cp = *u;
          i += 4;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 1 >= t_.size() || t_[i] != '\\' || t_[i + 1] != 'u') return false;
            const auto low = hex4(t_, i + 2);
            if (!low || *low < 0xDC00 || *low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
            i += 6;
          }
          append_utf8(out, cp);
          break;
        }
        default: return false;
      }
      if (i >= t_.size()) return false;
    }
    i_ = i + 1;
    return true;
  }

  static void append_utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  // Integers of up to 18 digits only; anything longer or with a fraction or exponent goes
  // to the full parser, which owns the rounding and range rules.
  bool number(J& out) {
    const auto scanned = scan_number(t_, i_);
    if (!scanned) return false;
    const std::size_t end = *scanned;
    const std::string_view n = t_.substr(i_, end - i_);
    const bool negative = n.front() == '-';
    if (n.size() - negative > 18 || n.find_first_of(".eE") != std::string_view::npos) return false;
    if (negative) {
      std::int64_t v = 0;
      std::from_chars(n.data(), n.data() + n.size(), v);
      out = static_cast<typename J::number_integer_t>(v);
    } else {
      std::uint64_t v = 0;
      std::from_chars(n.data(), n.data() + n.size(), v);
      out = static_cast<typename J::number_unsigned_t>(v);
    }
    i_ = end;
    return true;
  }

  std::string_view t_;
  std::size_t i_ = 0;
};

}  // namespace detail

template <class J>
  requires detail::is_json_value<J>
std::optional<J> parse_json_quick(std::string_view text, std::string* error) {
  J out;
  if (detail::QuickBuilder<J>(text).document(out)) return out;
  return parse_json_as<J>(text, error);  // refusals and the cases left to the full parser
}

}  // namespace engine
