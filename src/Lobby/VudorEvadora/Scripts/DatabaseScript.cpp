/*
 * Thin helpers over DBPlayerPrefs that treat empty text as no value: reading it gives the caller's
 * default, and deleting it leaves the entry alone. None of them calls Save, so flushing is left to
 * the caller.
 */
#include "Lobby/VudorEvadora/Scripts/DatabaseScript.h"

#include <exception>

#include "Lobby/VudorEvadora/Scripts/DBPlayerPrefs.h"

void DatabaseScript::SetDataWithoutKey(std::string_view key, std::string_view value, bool removeOldEntry) {
  if (removeOldEntry) MarloPlugin::DBPlayerPrefs::DeleteKey(key);
  MarloPlugin::DBPlayerPrefs::SetString(key, value);
}

std::string DatabaseScript::GetDataWithoutKey(std::string_view key, std::string_view defaultValue) {
  std::string stored = MarloPlugin::DBPlayerPrefs::GetString(key);
  return stored.empty() ? std::string(defaultValue) : stored;
}

void DatabaseScript::DeleteDataWithoutKey(std::string_view key) {
  try {
    if (!MarloPlugin::DBPlayerPrefs::GetString(key).empty()) MarloPlugin::DBPlayerPrefs::DeleteKey(key);
  } catch (...) {
    // A failed delete leaves the entry; callers treat the key as best effort.
  }
}

// With isSure false nothing happens; with true the logged-in user is reset as well, through
// DeleteAll.
void DatabaseScript::ClearAllData(bool isSure) {
  if (isSure) MarloPlugin::DBPlayerPrefs::DeleteAll();
}
