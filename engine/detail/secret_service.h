// The desktop's Secret Service (through libsecret), where the credential store keeps its
// secrets when one answers on the session bus. Items are labelled for this app and carry
// two attributes: the secret's key and the data folder it belongs to, so two installs (or
// two test runs) never see each other's secrets. Used by engine/credentials.cpp only;
// blocking D-Bus calls, on the caller's thread.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::detail {

class SecretService {
 public:
  // None when no Secret Service answers on the session bus; `why` says what failed.
  static std::unique_ptr<SecretService> connect(std::string folder, std::string& why);

  // Each returns false (none for lookup) with `why` set when the service fails; a lookup
  // of a key that holds nothing gives none with `why` empty.
  std::optional<std::string> lookup(std::string_view key, std::string& why) const;
  bool store(std::string_view key, std::string_view secret, std::string& why) const;
  bool clear(std::string_view key, std::string& why) const;
  bool clear_all(std::string& why) const;  // every secret of this folder

 private:
  explicit SecretService(std::string folder) : folder_(std::move(folder)) {}
  std::string folder_;
};

}  // namespace engine::detail
