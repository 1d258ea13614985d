// The Andar Bahar table's readers of server payloads: the general reader for every event,
// and the join payload's reader that drops NUL characters from its texts. Any thread.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "Shared/GetObjectOfType.h"
#include "engine/json_record.h"
#include "engine/log.h"

namespace AndarBahar::Utility {

struct Fuction {
  // The payload read as T; none (after one log line) when it is no T.
  template <class T>
  static std::optional<T> GetObjectOfType(std::string_view payload) {
    return Shared::GetObjectOfType<T>(payload);
  }
};

// Texts of a payload read with every U+0000 removed; a null stays null. Other values are
// left for the record reader, which fails on a text field that holds no text.
struct NullCharacterConverter {
  static void Apply(engine::json& value);
};

namespace detail {
// A text field takes a text or null and nothing else.
template <class Rec, class M>
bool TextFieldIsText(const engine::json& object, const engine::Field<Rec, M>& f, std::string* error) {
  if constexpr (std::is_same_v<M, std::string>) {
    const auto it = object.find(std::string(f.name));
    if (it != object.end() && !it->is_string() && !it->is_null()) {
      if (error) *error = std::string("Unexpected token type: ") + it->type_name();
      return false;
    }
  }
  return true;
}
template <class T>
bool TextFieldsAreTexts(const engine::json& j, std::string* error) {
  if constexpr (engine::Record<T>) {
    if (!j.is_object()) return true;
    return std::apply([&](const auto&... f) { return (TextFieldIsText(j, f, error) && ...); },
                      T::engine_record_fields());
  }
  return true;
}
}  // namespace detail

// The join payload ("OnCurrentTimer") through NullCharacterConverter; none when it is no T.
template <class T>
std::optional<T> ReadWithoutNul(std::string_view payload, std::string* error = nullptr) {
  std::string why;
  auto parsed = engine::parse_json(payload, &why);
  if (!parsed) {
    if (error) *error = why;
    return std::nullopt;
  }
  if (parsed->is_string()) {
    // A stringified payload carries its JSON inside the text.
    auto inner = engine::parse_json(parsed->get_ref<const std::string&>(), &why);
    if (!inner) {
      if (error) *error = why;
      return std::nullopt;
    }
    parsed = std::move(inner);
  }
  if (!detail::TextFieldsAreTexts<T>(*parsed, error)) return std::nullopt;
  NullCharacterConverter::Apply(*parsed);
  return engine::read_json<T>(*parsed, error);
}

}  // namespace AndarBahar::Utility
