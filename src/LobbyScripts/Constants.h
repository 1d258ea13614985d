// The lobby's constant table: the API base address MAINURL, endpoint names and the
// socket event names; and the lobby's copies of the reply envelopes. Main thread.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "Shared/BackEndData.h"
#include "Shared/BackendNames.h"
#include "Shared/GetObjectOfType.h"

namespace LobbyScripts {

// The API host setting followed by "/api", composed at each read so a host set at
// start-up is always the one used. A host without a scheme means http.
struct ApiBaseAddress {
  std::string str() const;
  operator std::string() const { return str(); }  // NOLINT: reads as the text it stands for
  friend std::string operator+(const ApiBaseAddress& base, std::string_view path) {
    return base.str() + std::string(path);
  }
};

// "http://h:1" stays, "https://h" stays, "h:1" gets "http://"; trailing slashes go.
std::string ApiOrigin(std::string_view host_setting);

struct Constants : Shared::detail::BackendNames {
  static inline const ApiBaseAddress MAINURL{};

  static constexpr const char* BaseURL = "";
  static constexpr const char* AddDiamondURL = "AddDiamond";
  static constexpr const char* LoginURL = "loginPassword";
  static constexpr const char* GuestURL = "Guestlogin";
  static constexpr const char* UpdateProfileURL = "updateProfile";
  static constexpr const char* ProfileURL = "profile";
  static constexpr const char* RankURL = "myRank";
  static constexpr const char* SafeLockerURL = "safeLocker";
  static constexpr const char* DiamondOfferURL = "DiamondOfferDatails";
  static constexpr const char* IS_INVALID_USER = "401";
  static constexpr const char* OnsenderNotification = "OnsenderNotification";

  template <class T, class V>
  static std::optional<T> GetObjectOfType(const V& value) {
    return Shared::GetObjectOfType<T>(value);
  }
};

// The same envelopes as the account screens read.
using Dez::Ezezed::Frontend::Data::BackEndData;
using Dez::Ezezed::Frontend::Data::BackEndData2;
using Dez::Ezezed::Frontend::Data::BackEndData3;

}  // namespace LobbyScripts
