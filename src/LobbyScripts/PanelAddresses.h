// The addresses the lobby panels and the password recovery post to: the setting when it is
// set, else the default path on the API host. Read by the scene builders; main thread.
#pragma once
#include <string>

namespace LobbyScripts::PanelAddresses {

std::string ProfileUrl();
std::string RankURL();
std::string SafeURL();
std::string ShopURL();
std::string DiamondAddUrl();
std::string DiamondOfferUrl();
std::string PaymentUrlPrefix();
std::string RegisterURL();        // MAINURL + "/auth/signUp"
std::string ForgetPasswordURL();  // recovery host + "/Backend_code/bexel/WebServices/forgotPassword"

}  // namespace LobbyScripts::PanelAddresses
