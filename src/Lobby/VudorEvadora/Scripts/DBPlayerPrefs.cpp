/*
 * Turns typed values into text entries of the engine's preferences and parses them back on
 * reading. The typed setters and getters all pass through SetString and GetString, and the parsing
 * is done by the detail functions of DefaultValues. No setter calls Save, so a caller that needs
 * its entry flushed calls it afterwards.
 */
#include "Lobby/VudorEvadora/Scripts/DBPlayerPrefs.h"

#include <cmath>

#include "Lobby/VudorEvadora/Scripts/DefaultValues.h"
#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "engine/log.h"
#include "engine/number_text.h"
#include "engine/prefs.h"

namespace MarloPlugin {

namespace {

engine::Preferences& store() { return engine::Preferences::instance(); }

void log_unreadable(std::string_view key, std::string_view kind) {
  engine::log_error("DBPlayerPrefs: \"" + std::string(key) + "\" does not hold " + std::string(kind) +
                    "; read as its empty value");
}

}  // namespace

void DBPlayerPrefs::SetString(std::string_view Key, std::string_view Value) { store().set_string(Key, Value); }

std::string DBPlayerPrefs::GetString(std::string_view Key) { return store().get_string(Key); }

void DBPlayerPrefs::SetInt(std::string_view Key, std::int32_t Value) { SetString(Key, std::to_string(Value)); }

std::int32_t DBPlayerPrefs::GetInt(std::string_view Key) {
  const std::string text = GetString(Key);
  // An absent key also reads as empty text, so this test keeps a value that was never stored out
  // of the error log.
  if (text.empty()) return 0;
  // The parser refuses numbers outside 32 bits: a stored "2147483648" is logged and read as 0, not
  // wrapped.
  if (auto n = detail::ParseInt32(text)) return *n;
  log_unreadable(Key, "an integer");
  return 0;
}

void DBPlayerPrefs::SetFloat(std::string_view Key, float Value) { SetString(Key, engine::format_number(Value)); }

float DBPlayerPrefs::GetFloat(std::string_view Key) {
  const std::string text = GetString(Key);
  if (text.empty()) return 0;
  // ParseDouble knows the words format_number writes for non-finite values, so an infinity stored
  // by SetFloat reads back as one.
  if (auto d = detail::ParseDouble(text)) return static_cast<float>(*d);
  log_unreadable(Key, "a number");
  return 0;
}

void DBPlayerPrefs::SetBool(std::string_view Key, bool Value) { SetString(Key, Value ? "True" : "False"); }

bool DBPlayerPrefs::GetBool(std::string_view Key) {
  const std::string text = GetString(Key);
  if (text.empty()) return false;
  // Case is folded before comparing, so the "True" that SetBool writes is matched; a stored "1" is
  // logged and read as false.
  if (auto b = detail::ParseBool(text)) return *b;
  log_unreadable(Key, "a boolean");
  return false;
}

bool DBPlayerPrefs::HasKey(std::string_view Key) { return store().has_key(Key); }

void DBPlayerPrefs::DeleteKey(std::string_view Key) { store().delete_key(Key); }

// Every logout and throw-out comes through here: the stored login and the user it named go
// together.
void DBPlayerPrefs::DeleteAll() {
  store().delete_all();
  // Clearing the store does not reach UserDetail's static fields, hence this separate call.
  UserDetail::Reset();
}

void DBPlayerPrefs::Save() { store().save(); }

std::string DBPlayerPrefs::UTF8ByteArrayToString(const std::vector<std::uint8_t>& characters) {
  return std::string(characters.begin(), characters.end());
}

std::vector<std::uint8_t> DBPlayerPrefs::StringToUTF8ByteArray(std::string_view pXmlString) {
  return std::vector<std::uint8_t>(pXmlString.begin(), pXmlString.end());
}

}  // namespace MarloPlugin
