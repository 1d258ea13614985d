// This device's id: the lower-case hex SHA-256 of "<model>_<name>". Stateless; any thread
// that may read the platform's device values (the main thread).
#pragma once
#include <string>
#include <string_view>

class GenerateDeviceIdClass {
 public:
  static std::string GenerateUniqueIdentifier1();
  // The same from given values (the platform's, or a test's).
  static std::string FromDevice(std::string_view model, std::string_view name);
};
