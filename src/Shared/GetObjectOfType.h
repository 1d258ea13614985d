// The tolerant JSON reader behind every GetObjectOfType<T>: a JSON value, or a text that
// holds JSON, read as T by the general reader, or none after one log line. Any thread.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/json_record.h"
#include "engine/log.h"

namespace Shared {

template <class T>
std::optional<T> GetObjectOfType(std::string_view json_text) {
  std::string error;
  auto out = engine::parse_record<T>(json_text, &error);
  if (!out) engine::log_error("GetObjectOfType: " + error);
  return out;
}

// A JSON string is read for the JSON it carries, as payloads often arrive stringified.
template <class T, class J>
  requires engine::detail::is_json_value<J>
std::optional<T> GetObjectOfType(const J& value) {
  if (value.is_string()) return GetObjectOfType<T>(std::string_view(value.template get_ref<const std::string&>()));
  std::string error;
  auto out = engine::read_json<T>(value, &error);
  if (!out) engine::log_error("GetObjectOfType: " + error);
  return out;
}

template <class T>
std::optional<T> GetObjectOfType(const std::string& json_text) {
  return GetObjectOfType<T>(std::string_view(json_text));
}

template <class T>
std::optional<T> GetObjectOfType(const char* json_text) {
  return GetObjectOfType<T>(std::string_view(json_text));
}

}  // namespace Shared
