// A keyed record kept in the preferences as one XML text entry (standard XML serialization of
// a plain record: one element per field, declared order, UTF-8 with its byte-order mark).
// T lists its fields with ENGINE_RECORD. Owned by its caller; main thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "Lobby/VudorEvadora/Scripts/DBPlayerPrefs.h"
#include "Lobby/VudorEvadora/Scripts/DefaultValues.h"
#include "engine/json_record.h"
#include "engine/log.h"

namespace MarloPlugin {

namespace detail {

// A parsed element: its name, its text and its child elements.
struct XmlElement {
  std::string name;
  std::string text;
  std::vector<XmlElement> children;
  const XmlElement* child(std::string_view n) const {
    for (const auto& c : children)
      if (c.name == n) return &c;
    return nullptr;
  }
};

// The root element of a document (a leading byte-order mark and the declaration skipped);
// none with the reason when the text is not well-formed.
std::optional<XmlElement> ParseXml(std::string_view doc, std::string* error);
std::string XmlEscape(std::string_view text);
// The class name without namespaces or template arguments, as the root element is named.
std::string XmlTypeName(const std::type_info& type);
// Shortest round-trip form; "NaN", "INF", "-INF".
std::string XmlFloat(float v);
std::string XmlFloat(double v);
std::optional<double> XmlParseFloat(std::string_view text);
std::optional<bool> XmlParseBool(std::string_view text);  // "true", "false", "1", "0"

inline constexpr std::string_view kXmlBom = "\xEF\xBB\xBF";
inline constexpr std::string_view kXmlDeclaration = R"(<?xml version="1.0" encoding="utf-8"?>)";
inline constexpr std::string_view kXmlNamespaces =
    R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema")";

template <class T> struct XmlIsOptional : std::false_type {};
template <class T> struct XmlIsOptional<std::optional<T>> : std::true_type {};
template <class T> struct XmlIsVector : std::false_type {};
template <class T, class A> struct XmlIsVector<std::vector<T, A>> : std::true_type {};

// The element name of a list item: the XML-Schema name of its type, or the record's class.
template <class T>
std::string XmlItemName() {
  if constexpr (std::is_same_v<T, std::string>) return "string";
  else if constexpr (std::is_same_v<T, bool>) return "boolean";
  else if constexpr (std::is_same_v<T, std::int32_t>) return "int";
  else if constexpr (std::is_same_v<T, std::int64_t>) return "long";
  else if constexpr (std::is_same_v<T, float>) return "float";
  else if constexpr (std::is_same_v<T, double>) return "double";
  else return XmlTypeName(typeid(T));
}

template <class T>
void XmlWriteContent(std::string& out, const T& v);

template <class T>
void XmlWriteElement(std::string& out, std::string_view name, const T& v) {
  if constexpr (XmlIsOptional<T>::value) {
    if (v) XmlWriteElement(out, name, *v);  // an unset value has no element
  } else {
    std::string inner;
    XmlWriteContent(inner, v);
    out += '<';
    out += name;
    if (inner.empty()) {
      out += " />";
    } else {
      out += '>';
      out += inner;
      out += "</";
      out += name;
      out += '>';
    }
  }
}

template <class T>
void XmlWriteContent(std::string& out, const T& v) {
  if constexpr (std::is_same_v<T, std::string>) {
    out += XmlEscape(v);
  } else if constexpr (std::is_same_v<T, bool>) {
    out += v ? "true" : "false";
  } else if constexpr (NamedEnum<T>) {
    out += EnumName(v);
  } else if constexpr (std::is_enum_v<T>) {
    out += std::to_string(static_cast<std::underlying_type_t<T>>(v));
  } else if constexpr (std::is_integral_v<T>) {
    out += std::to_string(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    if constexpr (std::is_same_v<T, float>) out += XmlFloat(v);
    else out += XmlFloat(static_cast<double>(v));
  } else if constexpr (XmlIsVector<T>::value) {
    const std::string item = XmlItemName<typename T::value_type>();
    for (const auto& e : v) XmlWriteElement(out, item, e);
  } else if constexpr (engine::Record<T>) {
    std::apply([&](const auto&... f) { (XmlWriteElement(out, f.name, v.*(f.member)), ...); },
               T::engine_record_fields());
  } else {
    static_assert(sizeof(T) == 0, "DBDataManager: unsupported field type");
  }
}

template <class T>
bool XmlRead(const XmlElement& e, T& out, std::string& error) {
  const auto bad = [&](const char* kind) {
    error = "<" + e.name + "> does not hold " + kind;
    return false;
  };
  if constexpr (XmlIsOptional<T>::value) {
    typename T::value_type v{};
    if (!XmlRead(e, v, error)) return false;
    out = std::move(v);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    out = e.text;
    return true;
  } else if constexpr (std::is_same_v<T, bool>) {
    auto b = XmlParseBool(e.text);
    if (!b) return bad("a boolean");
    out = *b;
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    std::optional<T> v;
    if constexpr (NamedEnum<T>) v = EnumFromName<T>(engine::detail::trim_ascii(e.text));
    if (!v) {
      if (auto n = engine::parse_int_tolerant(e.text); n && std::in_range<std::underlying_type_t<T>>(*n))
        v = static_cast<T>(*n);
    }
    if (!v) return bad("a member of its enumeration");
    out = *v;
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    auto n = engine::parse_int_tolerant(e.text);
    if (!n || !std::in_range<T>(*n)) return bad("an integer in range");
    out = static_cast<T>(*n);
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    auto d = XmlParseFloat(e.text);
    if (!d) return bad("a number");
    out = static_cast<T>(*d);
    return true;
  } else if constexpr (XmlIsVector<T>::value) {
    const std::string item = XmlItemName<typename T::value_type>();
    T list;
    for (const auto& c : e.children) {
      if (c.name != item) continue;
      typename T::value_type v{};
      if (!XmlRead(c, v, error)) return false;
      list.push_back(std::move(v));
    }
    out = std::move(list);
    return true;
  } else if constexpr (engine::Record<T>) {
    bool ok = true;
    std::apply(
        [&](const auto&... f) {
          ((ok = ok && [&] {
             const XmlElement* c = e.child(f.name);
             return !c || XmlRead(*c, out.*(f.member), error);  // a missing element keeps the default
           }()),
           ...);
        },
        T::engine_record_fields());
    return ok;
  } else {
    static_assert(sizeof(T) == 0, "DBDataManager: unsupported field type");
  }
}

}  // namespace detail

template <class T>
class DBDataManager {
 public:
  T stats;
  std::string key;

  explicit DBDataManager(std::string filename) : key(std::move(filename)) { stats = Load(); }

  T& Get() { return stats; }
  // Writes the given record under the key and flushes; the held record stays as it was.
  void Save(const T& pStats) {
    DBPlayerPrefs::SetString(key, SerializeObject(pStats));
    DBPlayerPrefs::Save();
  }

  static std::string SerializeObject(const T& pObject) {
    const std::string root = detail::XmlTypeName(typeid(T));
    std::string out(detail::kXmlBom);
    out += detail::kXmlDeclaration;
    out += '<' + root;
    out += detail::kXmlNamespaces;
    std::string inner;
    detail::XmlWriteContent(inner, pObject);
    if (inner.empty()) {
      out += " />";
    } else {
      out += '>' + inner + "</" + root + '>';
    }
    return out;
  }

  // None, with the reason, when the text is not this record's document.
  static std::optional<T> DeserializeObject(std::string_view pXmlizedString, std::string* error = nullptr) {
    std::string why;
    auto root = detail::ParseXml(pXmlizedString, &why);
    const std::string name = detail::XmlTypeName(typeid(T));
    if (root && root->name != name) {
      why = "root element <" + root->name + "> is not <" + name + ">";
      root.reset();
    }
    T out{};
    if (root && detail::XmlRead(*root, out, why)) return out;
    if (error) *error = why;
    return std::nullopt;
  }

  static std::string UTF8ByteArrayToString(const std::vector<std::uint8_t>& characters) {
    return DBPlayerPrefs::UTF8ByteArrayToString(characters);
  }
  static std::vector<std::uint8_t> StringToUTF8ByteArray(std::string_view pXmlString) {
    return DBPlayerPrefs::StringToUTF8ByteArray(pXmlString);
  }

 private:
  // A damaged entry is logged and a fresh record held; the entry stays for inspection.
  T Load() {
    if (!DBPlayerPrefs::HasKey(key)) return T{};
    std::string why;
    if (auto v = DeserializeObject(DBPlayerPrefs::GetString(key), &why)) return std::move(*v);
    engine::log_error("DBDataManager: \"" + key + "\" holds no readable record (" + why + "); a new one is used");
    return T{};
  }
};

}  // namespace MarloPlugin
