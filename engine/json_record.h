// Plain records <-> JSON. A record lists its fields once, in declared order; three operations
// share that list: the field-order writer (every field, an unset optional as its type's empty
// value), the general writer (an unset optional as null) and the general reader (matches by
// name, missing fields keep their defaults, unknown ones are ignored, failures are returned
// as text, never thrown). Header-only; any thread, no shared state.
//
//   struct Player {
//     std::string playerId; std::optional<std::string> profilePic; ...
//     ENGINE_RECORD(Player, playerId, profilePic, balance, gameId)
//   };
//
// Field types: std::string, bool, integers, float/double, enums (as their number), nested
// records, std::optional / std::vector / std::array / std::map<std::string, _> of those, and
// engine::json (any JSON value, kept as it is), and types that read themselves (SelfRead).
#pragma once
#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/number_text.h"

namespace engine {

using json = nlohmann::ordered_json;

// One field: its JSON name and the member it lives in.
template <class Rec, class M>
struct Field {
  std::string_view name;
  M Rec::*member;
};

template <class Rec, class M>
constexpr Field<Rec, M> field(std::string_view name, M Rec::*member) {
  return {name, member};
}

namespace detail {
struct FieldsStart {};
template <class... Fs>
constexpr auto make_fields(FieldsStart, Fs... fs) {
  return std::make_tuple(fs...);
}
}  // namespace detail

}  // namespace engine

// Inside a record: ENGINE_RECORD(Type, member, member, ...); each JSON name is the member's.
// In a class template, Type is the template's own name (BackEndData3, not BackEndData3<T>).
#define ENGINE_RECORD(Type, ...)                                              \
  static constexpr auto engine_record_fields() {                              \
    return ::engine::detail::make_fields(                                     \
        ::engine::detail::FieldsStart{} ENGINE_DETAIL_FOR_EACH(Type, __VA_ARGS__)); \
  }

// Inside a record, with explicit names (for JSON names that are not C++ names):
// ENGINE_RECORD_FIELDS(engine::field("class", &Row::class_), engine::field("id", &Row::id))
#define ENGINE_RECORD_FIELDS(...) \
  static constexpr auto engine_record_fields() { return std::make_tuple(__VA_ARGS__); }

#define ENGINE_DETAIL_PARENS ()
#define ENGINE_DETAIL_EXPAND(...) ENGINE_DETAIL_EXPAND3(ENGINE_DETAIL_EXPAND3(ENGINE_DETAIL_EXPAND3(ENGINE_DETAIL_EXPAND3(__VA_ARGS__))))
#define ENGINE_DETAIL_EXPAND3(...) ENGINE_DETAIL_EXPAND2(ENGINE_DETAIL_EXPAND2(ENGINE_DETAIL_EXPAND2(ENGINE_DETAIL_EXPAND2(__VA_ARGS__))))
#define ENGINE_DETAIL_EXPAND2(...) ENGINE_DETAIL_EXPAND1(ENGINE_DETAIL_EXPAND1(ENGINE_DETAIL_EXPAND1(ENGINE_DETAIL_EXPAND1(__VA_ARGS__))))
#define ENGINE_DETAIL_EXPAND1(...) ENGINE_DETAIL_EXPAND0(ENGINE_DETAIL_EXPAND0(ENGINE_DETAIL_EXPAND0(ENGINE_DETAIL_EXPAND0(__VA_ARGS__))))
#define ENGINE_DETAIL_EXPAND0(...) __VA_ARGS__
#define ENGINE_DETAIL_FOR_EACH(Type, ...) \
  __VA_OPT__(ENGINE_DETAIL_EXPAND(ENGINE_DETAIL_FOR_EACH_STEP(Type, __VA_ARGS__)))
#define ENGINE_DETAIL_FOR_EACH_STEP(Type, m, ...) \
  , ::engine::field(#m, &Type::m) __VA_OPT__(ENGINE_DETAIL_FOR_EACH_AGAIN ENGINE_DETAIL_PARENS(Type, __VA_ARGS__))
#define ENGINE_DETAIL_FOR_EACH_AGAIN() ENGINE_DETAIL_FOR_EACH_STEP

namespace engine {

template <class T>
concept Record = requires { T::engine_record_fields(); };

// A field type that reads and writes itself: `static bool engine_read(const json&, T&,
// std::string& why)` (false fails the record with `why`) and `json engine_write() const`.
template <class T>
concept SelfRead = requires(const json& j, T& t, const T& c, std::string& why) {
  { T::engine_read(j, t, why) } -> std::same_as<bool>;
  { c.engine_write() } -> std::convertible_to<json>;
};

namespace detail {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsArray : std::false_type {};
template <class T, std::size_t N> struct IsArray<std::array<T, N>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class T, class C, class A> struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
template <class T>
inline constexpr bool is_json_value = std::is_same_v<T, nlohmann::ordered_json> || std::is_same_v<T, nlohmann::json>;

enum class Style { FieldOrder, General };

template <class T>
json write_value(const T& v, Style style) {
  if constexpr (SelfRead<T>) {
    return v.engine_write();
  } else if constexpr (std::is_same_v<T, std::string>) {
    return v;
  } else if constexpr (std::is_same_v<T, bool>) {
    return v;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(v);
  } else if constexpr (std::is_integral_v<T>) {
    return v;
  } else if constexpr (std::is_same_v<T, float>) {
    return widen_float(v);  // 0.1f is written as 0.1
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<double>(v);
  } else if constexpr (is_json_value<T>) {
    return json(v);
  } else if constexpr (IsOptional<T>::value) {
    if (v) return write_value(*v, style);
    if (style == Style::General) return nullptr;
    return write_value(typename T::value_type{}, style);
  } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
    json out = json::array();
    for (const auto& e : v) out.push_back(write_value(e, style));
    return out;
  } else if constexpr (IsStringMap<T>::value) {
    json out = json::object();
    for (const auto& [key, e] : v) out[key] = write_value(e, style);
    return out;
  } else if constexpr (Record<T>) {
    json out = json::object();
    std::apply([&](const auto&... f) { ((out[std::string(f.name)] = write_value(v.*(f.member), style)), ...); },
               T::engine_record_fields());
    return out;
  } else {
    static_assert(sizeof(T) == 0, "engine/json_record.h: unsupported field type");
  }
}

// A failure: where (field path) and why.
struct ReadError {
  std::string path;
  std::string reason;
  void prepend(std::string_view segment) {
    if (path.empty() || path.front() == '[') path.insert(0, segment);
    else path.insert(0, std::string(segment) + ".");
  }
  std::string text() const { return path.empty() ? reason : path + ": " + reason; }
  bool set(std::string why) {
    reason = std::move(why);
    return false;
  }
};

template <class J>
bool fail(ReadError& err, std::string_view expected, const J& j) {
  err.reason = "expected " + std::string(expected) + ", got " + j.type_name();
  return false;
}

template <class J, class T>
bool read_integer(const J& j, T& out, ReadError& err) {
  using Limits = std::numeric_limits<T>;
  long double value = 0;  // wide enough to range-check every integer kind
  if (j.is_number_unsigned()) {
    const auto u = j.template get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(Limits::max())) return err.set("number out of range");
    out = static_cast<T>(u);
    return true;
  }
  if (j.is_number_integer()) {
    const auto s = j.template get<std::int64_t>();
    if constexpr (std::is_signed_v<T>) {
      if (s < static_cast<std::int64_t>(Limits::min()) || s > static_cast<std::int64_t>(Limits::max())) {
        return err.set("number out of range");
      }
    } else {
      if (s < 0 || static_cast<std::uint64_t>(s) > static_cast<std::uint64_t>(Limits::max())) {
        return err.set("number out of range");
      }
    }
    out = static_cast<T>(s);
    return true;
  }
  if (j.is_number_float()) {
    const double d = j.template get<double>();
    if (std::trunc(d) != d) return err.set("expected a whole number");
    value = static_cast<long double>(d);
  } else if (j.is_string()) {
    // Servers send some numbers as text ("200"); read them when they are whole numbers.
    const auto parsed = parse_int_tolerant(j.template get_ref<const std::string&>());
    if (!parsed) return err.set("expected a whole number, got text");
    value = static_cast<long double>(*parsed);
  } else {
    return fail(err, "a number", j);
  }
  if (value < static_cast<long double>(Limits::min()) || value > static_cast<long double>(Limits::max())) {
    return err.set("number out of range");
  }
  out = static_cast<T>(value);
  return true;
}

template <class J, class T>
bool read_value(const J& j, T& out, ReadError& err);

template <class J, class T>
bool read_record(const J& j, T& out, ReadError& err) {
  if (!j.is_object()) return fail(err, "an object", j);
  bool ok = true;
  std::apply(
      [&](const auto&... f) {
        // Stops at the first failing field.
        ((ok = ok && [&] {
           const auto it = j.find(std::string(f.name));
           if (it == j.end()) return true;
           if (read_value(*it, out.*(f.member), err)) return true;
           err.prepend(f.name);
           return false;
         }()),
         ...);
      },
      T::engine_record_fields());
  return ok;
}

template <class J, class T>
bool read_value(const J& j, T& out, ReadError& err) {
  if constexpr (SelfRead<T>) {
    std::string why;
    if (T::engine_read(json(j), out, why)) return true;
    return err.set(why);
  } else if constexpr (is_json_value<T>) {
    out = T(j);
    return true;
  } else if constexpr (IsOptional<T>::value) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    typename T::value_type v{};
    if (!read_value(j, v, err)) return false;
    out = std::move(v);
    return true;
  } else {
    // A null where a value was expected leaves the default, as a missing field does.
    if (j.is_null()) return true;
    if constexpr (std::is_same_v<T, std::string>) {
      if (j.is_string()) out = j.template get<std::string>();
      else if (j.is_number_integer()) out = std::to_string(j.template get<std::int64_t>());
      else if (j.is_number_unsigned()) out = std::to_string(j.template get<std::uint64_t>());
      else if (j.is_number_float()) out = format_number(j.template get<double>());
      else if (j.is_boolean()) out = j.template get<bool>() ? "true" : "false";
      else return fail(err, "text", j);
      return true;
    } else if constexpr (std::is_same_v<T, bool>) {
      if (j.is_boolean()) {
        out = j.template get<bool>();
      } else if (j.is_number_integer() || j.is_number_unsigned()) {
        out = j.template get<std::int64_t>() != 0;
      } else if (j.is_string()) {
        std::string s = j.template get<std::string>();
        for (auto& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        const auto t = detail::trim_ascii(s);
        if (t == "true") out = true;
        else if (t == "false") out = false;
        else return err.set("expected true or false, got text");
      } else {
        return fail(err, "a boolean", j);
      }
      return true;
    } else if constexpr (std::is_enum_v<T>) {
      std::underlying_type_t<T> n{};
      if (!read_integer(j, n, err)) return false;
      out = static_cast<T>(n);
      return true;
    } else if constexpr (std::is_integral_v<T>) {
      return read_integer(j, out, err);
    } else if constexpr (std::is_floating_point_v<T>) {
      double d = 0;
      if (j.is_number()) {
        d = j.template get<double>();
      } else if (j.is_string()) {
        const auto parsed = parse_double_tolerant(j.template get_ref<const std::string&>());
        if (!parsed) return err.set("expected a number, got text");
        d = *parsed;
      } else {
        return fail(err, "a number", j);
      }
      if constexpr (std::is_same_v<T, float>) {
        if (d > static_cast<double>(std::numeric_limits<float>::max()) ||
            d < -static_cast<double>(std::numeric_limits<float>::max())) {
          return err.set("number out of range");
        }
      }
      out = static_cast<T>(d);
      return true;
    } else if constexpr (IsVector<T>::value) {
      if (!j.is_array()) return fail(err, "an array", j);
      T result;
      result.reserve(j.size());
      for (std::size_t i = 0; i < j.size(); ++i) {
        typename T::value_type v{};
        if (!read_value(j[i], v, err)) {
          err.prepend("[" + std::to_string(i) + "]");
          return false;
        }
        result.push_back(std::move(v));
      }
      out = std::move(result);
      return true;
    } else if constexpr (IsArray<T>::value) {
      if (!j.is_array()) return fail(err, "an array", j);
      if (j.size() > out.size()) {
        err.reason = "expected at most " + std::to_string(out.size()) + " elements, got " + std::to_string(j.size());
        return false;
      }
      for (std::size_t i = 0; i < j.size(); ++i) {
        if (!read_value(j[i], out[i], err)) {
          err.prepend("[" + std::to_string(i) + "]");
          return false;
        }
      }
      return true;
    } else if constexpr (IsStringMap<T>::value) {
      if (!j.is_object()) return fail(err, "an object", j);
      T result;
      for (auto it = j.begin(); it != j.end(); ++it) {
        typename T::mapped_type v{};
        if (!read_value(it.value(), v, err)) {
          err.prepend(it.key());
          return false;
        }
        result.emplace(it.key(), std::move(v));
      }
      out = std::move(result);
      return true;
    } else if constexpr (Record<T>) {
      return read_record(j, out, err);
    } else {
      static_assert(sizeof(T) == 0, "engine/json_record.h: unsupported field type");
    }
  }
}

}  // namespace detail

// Field-order writer: every field present, in declared order; an unset optional is written
// as its type's empty value ("" for text, a default record, ...).
template <class T>
json to_json_ordered(const T& value) {
  return detail::write_value(value, detail::Style::FieldOrder);
}

// General writer: every field in declared order; an unset optional is null.
template <class T>
json to_json_general(const T& value) {
  return detail::write_value(value, detail::Style::General);
}

// Compact JSON text; invalid UTF-8 in a text is replaced, never thrown on.
inline std::string dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }
inline std::string dump(const nlohmann::json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
template <class T>
std::string dump_ordered(const T& value) { return dump(to_json_ordered(value)); }
template <class T>
std::string dump_general(const T& value) { return dump(to_json_general(value)); }

// General reader into `out` (which may be left partly filled on failure). Accepts a number
// sent as text and a whole number sent as 12.0; a null leaves the field's default (an
// optional becomes none). Returns false with the reason (and field path) in `error`.
template <class J, Record Rec>
  requires detail::is_json_value<J>
bool from_json(const J& j, Rec& out, std::string* error = nullptr) {
  detail::ReadError err;
  if (detail::read_value(j, out, err)) return true;
  if (error) *error = err.text();
  return false;
}

// Any supported value (a record, a list of records, ...), by the same rules.
template <class T, class J>
  requires detail::is_json_value<J>
std::optional<T> read_json(const J& j, std::string* error = nullptr) {
  T out{};
  detail::ReadError err;
  if (detail::read_value(j, out, err)) return out;
  if (error) *error = err.text();
  return std::nullopt;
}

// Deepest nesting of arrays and objects that a reader accepts. Text from outside nested
// deeper is refused before a value is built: copying, writing or comparing a value recurses
// once per level, and a few hundred kilobytes of brackets would overflow the stack.
inline constexpr std::size_t kMaxJsonDepth = 256;

namespace detail {
// True when arrays and objects in `text` nest deeper than `limit`. One linear pass, no
// recursion; brackets inside strings do not count. Agrees with the parser on every prefix
// it accepts, so text refused here could not have been parsed within the limit.
inline bool nests_deeper_than(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}
}  // namespace detail

// JSON text to a value of either JSON type; none when the text is not JSON or nests deeper
// than kMaxJsonDepth. Logs nothing (the caller names what failed), never throws. Every
// reader of outside text (replies, socket payloads, preferences, saves) parses through this.
template <class J = json>
  requires detail::is_json_value<J>
std::optional<J> parse_json_as(std::string_view text, std::string* error = nullptr) {
  if (detail::nests_deeper_than(text, kMaxJsonDepth)) {
    if (error) *error = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  try {
    return J::parse(text);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
  } catch (...) {
    if (error) *error = "unreadable JSON";
  }
  return std::nullopt;
}

// The same, into the order-keeping type that records use.
inline std::optional<json> parse_json(std::string_view text, std::string* error = nullptr) {
  return parse_json_as<json>(text, error);
}

// JSON text to a record or other supported value.
template <class T>
std::optional<T> parse_record(std::string_view text, std::string* error = nullptr) {
  const auto j = parse_json(text, error);
  if (!j) return std::nullopt;
  return read_json<T>(*j, error);
}

}  // namespace engine
