// The logged-in user as the lobby screens know it, and the player id and balance text every
// live game sends when it joins its room. Static, lives for the whole run; main thread.
#pragma once
#include <cstdint>
#include <string>

class UserDetail {
 public:
  // Filled by the lobby panels' replies (the login fills only Name); empty text means none.
  static inline std::int32_t UserId = 0;
  static inline std::string ID;
  static inline std::string Name;
  static inline std::int32_t ProfileId = 0;
  static inline std::string refer_id;
  static inline std::int32_t Balance = 0;
  static inline std::string MobileNo;
  static inline std::int32_t Safechip = 0;

  // The login is over: every field back to its start, so nothing of this account reaches
  // the next login of the run or the lobby's announcement after a reconnect.
  static void Reset();

  // Read from the preferences at every call.
  // "VQ" followed by the stored "email" (the login id as typed); "VQ" alone when none.
  static std::string playerId_Local();
  // "VQ" followed by the stored "points" read as text. The login stores "points" as a number,
  // and a number entry read as text is empty, so the rooms receive "VQ": that is what the
  // server is given as a join record's balance today.
  static std::string player_Local_Balance();
};
