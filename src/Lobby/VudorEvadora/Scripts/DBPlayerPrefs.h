// The in-house plugin's text-only facade over the preferences store: every value is kept as
// a text entry, whatever its type. Static; main thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace MarloPlugin {

class DBPlayerPrefs {
 public:
  static void SetString(std::string_view Key, std::string_view Value);
  static std::string GetString(std::string_view Key);  // "" when absent

  // Read back as 0 / false when the text is empty. Text that is not such a value (only a
  // hand-edited store holds it) is logged and read the same way.
  static void SetInt(std::string_view Key, std::int32_t Value);
  static std::int32_t GetInt(std::string_view Key);
  static void SetFloat(std::string_view Key, float Value);
  static float GetFloat(std::string_view Key);
  static void SetBool(std::string_view Key, bool Value);  // "True" or "False"
  static bool GetBool(std::string_view Key);              // either letter case

  static bool HasKey(std::string_view Key);
  static void DeleteKey(std::string_view Key);
  // Every entry, the remembered credential with them; the settings read as their defaults;
  // the logged-in user (UserDetail) is reset.
  static void DeleteAll();
  static void Save();

  static std::string UTF8ByteArrayToString(const std::vector<std::uint8_t>& characters);
  static std::vector<std::uint8_t> StringToUTF8ByteArray(std::string_view pXmlString);
};

}  // namespace MarloPlugin
