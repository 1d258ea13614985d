// The plugin's internal read and write helpers on the text facade. Static; main thread.
#pragma once
#include <string>
#include <string_view>

class DatabaseScript {
 public:
  static void SetDataWithoutKey(std::string_view key, std::string_view value, bool removeOldEntry);
  // The stored text, or defaultValue when it is empty or absent.
  static std::string GetDataWithoutKey(std::string_view key, std::string_view defaultValue);
  static void DeleteDataWithoutKey(std::string_view key);
  static void ClearAllData(bool isSure);
};
