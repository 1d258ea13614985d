/*
 * Builds each address afresh on every call and returns it by value, so a caller keeps the string
 * it got even if a setting changes later.
 */
#include "LobbyScripts/PanelAddresses.h"

#include "LobbyScripts/Constants.h"
#include "Shared/AppSettings.h"

namespace LobbyScripts::PanelAddresses {
namespace {

const Shared::AppSettings& settings() { return Shared::AppSettings::Get(); }
// A filled setting is returned whole, with no path added; only an empty one gives the default, as
// an empty shop_url gives MAINURL + "/user/shop".
std::string or_api(const std::string& setting, const char* path) {
  return setting.empty() ? Constants::MAINURL + path : setting;
}

}  // namespace

std::string ProfileUrl() { return or_api(settings().profile_url, "/user/updateProfile"); }
std::string RankURL() { return or_api(settings().rank_url, "/user/myRank"); }
std::string SafeURL() { return or_api(settings().safe_url, "/user/safeLocker"); }
std::string ShopURL() { return or_api(settings().shop_url, "/user/shop"); }
std::string DiamondAddUrl() { return or_api(settings().diamond_add_url, "/user/AddDiamond"); }
std::string DiamondOfferUrl() { return or_api(settings().diamond_offer_url, "/user/DiamondOfferDatails"); }
std::string PaymentUrlPrefix() {
  const std::string& s = settings().payment_url_prefix;
  return s.empty() ? ApiOrigin(settings().host) + "/payment/pay?user_id=" : s;
}
std::string RegisterURL() { return Constants::MAINURL + "/auth/signUp"; }
// Here the setting replaces only the host, not the whole address: the path is appended whether
// recovery_host or the general host is used.
std::string ForgetPasswordURL() {
  const std::string& h = settings().recovery_host;
  return ApiOrigin(h.empty() ? settings().host : h) + "/Backend_code/bexel/WebServices/forgotPassword";
}

}  // namespace LobbyScripts::PanelAddresses
