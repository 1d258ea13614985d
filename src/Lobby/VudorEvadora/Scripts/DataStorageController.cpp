/*
 * Keeps a login id in the preferences and its password in the credential store, next to a screen
 * index and free keyed text. The two stores are written and erased by separate calls, so either
 * half of a login can exist without the other. Text reads test for the key first, which lets a
 * caller tell an absent entry from one that holds empty text.
 */
#include "Lobby/VudorEvadora/Scripts/DataStorageController.h"

#include "engine/credentials.h"
#include "engine/number_text.h"
#include "engine/prefs.h"

namespace {

engine::Preferences& store() { return engine::Preferences::instance(); }

bool blank(std::string_view text) { return engine::detail::trim_ascii(text).empty(); }

}  // namespace

std::optional<std::string> DataStorageController::Email() const { return ReadData(EMAIL_KEY); }

std::optional<std::string> DataStorageController::Password() const {
  return engine::CredentialStore::instance().get(PASSWORD_KEY);
}

std::optional<std::string> DataStorageController::ReadData(std::string_view keyName) const {
  if (!store().has_key(keyName)) return std::nullopt;
  return store().get_string(keyName);
}

// Each half is judged alone: a filled id with a blank password replaces the id and leaves the
// remembered password as it was.
void DataStorageController::SaveCredentials(std::string_view email, std::string_view password) {
  if (!blank(email)) {
    store().set_string(EMAIL_KEY, email);
    store().save();
  }
  // The credential store writes its file at once.
  if (!blank(password)) engine::CredentialStore::instance().set(PASSWORD_KEY, password);
}

void DataStorageController::SaveData(std::string_view obj, std::string_view fileName) {
  store().set_string(fileName, obj);
  store().save();
}

void DataStorageController::DeleteCredentials() {
  store().delete_key(EMAIL_KEY);
  engine::CredentialStore::instance().erase(PASSWORD_KEY);
}

void DataStorageController::DeleteData(std::string_view keyName) { store().delete_key(keyName); }

void DataStorageController::SaveLoadingScreen(std::int32_t screen) {
  store().set_int(SCREEN_KEY, screen);
  store().save();
}

// Since -1 stands for no entry, an index of -1 saved by SaveLoadingScreen cannot be told from a
// missing one.
std::int32_t DataStorageController::GetFirstScreenData() const {
  if (!store().has_key(SCREEN_KEY)) return -1;
  return store().get_int(SCREEN_KEY, -1);
}
