// Helpers for a remembered login (the id in the preferences, the password only in the
// protected credential storage), a first-screen index and free keyed text. Scene component;
// main thread.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/weak.h"

struct LoginFormRoot;  // the sign-up reply record, owned by the lobby

class DataStorageController : public engine::Component {
 public:
  static inline engine::Weak<DataStorageController> Instance;
  static constexpr const char* EMAIL_KEY = "EMAIL";
  static constexpr const char* PASSWORD_KEY = "PASSWORD";  // a credential-storage key only
  static constexpr const char* SCREEN_KEY = "screen";

  void Awake() override { Instance = this; }

  std::optional<std::string> Email() const;     // none when no "EMAIL" entry
  std::optional<std::string> Password() const;  // none when none is remembered
  std::optional<std::string> ReadData(std::string_view keyName) const;

  // A blank id or password (empty or white space) is not stored; each write is flushed.
  void SaveCredentials(std::string_view email, std::string_view password);
  void SaveData(std::string_view obj, std::string_view fileName);
  void DeleteCredentials();
  void DeleteData(std::string_view keyName);
  void SaveLoadingScreen(std::int32_t screen);
  std::int32_t GetFirstScreenData() const;  // -1 when no "screen" entry

  const std::shared_ptr<LoginFormRoot>& LoginResponseData() const { return LoginFormRoot_; }
  void LoginResponseData(std::shared_ptr<LoginFormRoot> value) { LoginFormRoot_ = std::move(value); }

 private:
  std::shared_ptr<LoginFormRoot> LoginFormRoot_;
};
