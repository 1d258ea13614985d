// The last-round save files: each game's "last" holder written to and read back from its
// file in the data folder (.NET binary serialization). Static; main thread only.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Shared/last_round_records.h"

class savebinary {
 public:
  // Saves replace the file atomically; false (logged) when nothing was written, and the
  // previous file then stays. Loads return none, log one line and leave the holder
  // untouched for a missing or bad file.
  static bool savefunctionfuntarget();
  static std::optional<PlayerData> LoadPlayerfuntarget();
  // Only for a stored login id of ten digits, since the id is part of the file name.
  static bool savefunctiontriple();
  static std::optional<TriplefunData> LoadPlayertriple();
  static bool savefunctionroulette();
  // True when the file's round was restored: only a round of the logged-in id is.
  static bool LoadPlayerroulette();
  static bool savefunctionandar();
  static std::optional<Andarbets> LoadPlayerAndar();
  static bool savefunctionseven();
  static std::optional<sevenup> LoadPlayerSeven();

  static std::filesystem::path funtargetpath();
  static std::filesystem::path roulettepath();
  static std::filesystem::path andarpath();
  static std::filesystem::path sevenpath();
  static std::optional<std::filesystem::path> triplepath();  // none unless the id is ten digits

  // The roulette record as bytes and back, without the file (for callers that time it).
  static std::string encoderoulette();
  static bool decoderoulette(std::string_view bytes, const std::string& source);

  // The library name in every file's library record: the phone app's own, so that each
  // side's standard reader finds the record classes in the app's library.
  static constexpr std::string_view library =
      "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
};
