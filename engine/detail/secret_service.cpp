/*
 * Wraps libsecret's blocking password calls for the credential store. connect() checks that a
 * service answers and returns null with a reason if not; the object it returns holds just the
 * folder string. That string is an attribute of each stored item, so stores with different data
 * folders do not see each other's secrets. Errors come back as text in why, converted by failed().
 */
#include "engine/detail/secret_service.h"

#include <cstdlib>
#include <filesystem>

#include <libsecret/secret.h>

namespace engine::detail {
namespace {

const SecretSchema* schema() {
  static const SecretSchema s = {
      "org.vantor.Credential",
      SECRET_SCHEMA_NONE,
      {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"folder", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &s;
}

// Takes the error's message and frees it; false when there was none.
bool failed(GError* error, std::string& why) {
  if (error == nullptr) return false;
  why = error->message ? error->message : "unknown Secret Service error";
  g_error_free(error);
  return true;
}

// A session bus is there to ask; without one GLib may try to start one, which a
// headless machine should not see.
bool has_session_bus() {
  if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  // For a runtime folder /run/user/1000 this looks for /run/user/1000/bus; with ec, a file system
  // error counts as no bus instead of throwing.
  return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

}  // namespace

std::unique_ptr<SecretService> SecretService::connect(std::string folder, std::string& why) {
  if (!has_session_bus()) {
    why = "no session bus";
    return nullptr;
  }
  GError* error = nullptr;
  ::SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  if (failed(error, why) || service == nullptr) {
    // A null service can come without an error, which leaves why as the caller passed it, so it
    // should start empty.
    if (why.empty()) why = "no Secret Service";
    return nullptr;
  }
  g_object_unref(service);  // libsecret keeps the shared instance for later calls
  return std::unique_ptr<SecretService>(new SecretService(std::move(folder)));
}

std::optional<std::string> SecretService::lookup(std::string_view key, std::string& why) const {
  // libsecret takes C strings, and a string_view need not end in a null character.
  const std::string k(key);
  GError* error = nullptr;
  gchar* secret = secret_password_lookup_sync(schema(), nullptr, &error, "key", k.c_str(), "folder",
                                              folder_.c_str(), nullptr);
  if (failed(error, why)) return std::nullopt;
  // Absent, not failed: why stays untouched, which is how CredentialStore::get() tells the two
  // apart.
  if (secret == nullptr) return std::nullopt;
  std::string out(secret);
  // Frees libsecret's own buffer, so the copy has to be made first.
  secret_password_free(secret);
  return out;
}

bool SecretService::store(std::string_view key, std::string_view secret, std::string& why) const {
  const std::string k(key), s(secret);
  const std::string label = "Vantor " + k;
  GError* error = nullptr;
  const gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), s.c_str(),
                                                 nullptr, &error, "key", k.c_str(), "folder", folder_.c_str(), nullptr);
  if (failed(error, why)) return false;
  if (!ok) why = "the Secret Service refused to store";
  return ok;
}

bool SecretService::clear(std::string_view key, std::string& why) const {
  const std::string k(key);
  GError* error = nullptr;
  // The returned gboolean says whether something was removed; ignoring it makes forgetting an
  // unknown key a success.
  secret_password_clear_sync(schema(), nullptr, &error, "key", k.c_str(), "folder", folder_.c_str(), nullptr);
  return !failed(error, why);
}

bool SecretService::clear_all(std::string& why) const {
  GError* error = nullptr;
  // Leaving out the key attribute matches every key stored under this folder.
  secret_password_clear_sync(schema(), nullptr, &error, "folder", folder_.c_str(), nullptr);
  return !failed(error, why);
}

}  // namespace engine::detail
