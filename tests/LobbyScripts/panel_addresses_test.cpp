/*
 * Checks how the panels' web addresses are built from the app settings: an address left unset is
 * derived from the host, and one that is set replaces it. The settings are a single shared object,
 * so the fixture saves them before each test and puts them back after.
 */
#include "LobbyScripts/PanelAddresses.h"

#include <gtest/gtest.h>

#include "Shared/AppSettings.h"

namespace {

namespace addr = LobbyScripts::PanelAddresses;

class PanelAddresses : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = Shared::AppSettings::Get(); }
  void TearDown() override { Shared::AppSettings::Get() = saved_; }
  Shared::AppSettings saved_;
};

TEST_F(PanelAddresses, UnsetAddressesFollowTheHostAndSetOnesAreUsedAsGiven) {
  auto& s = Shared::AppSettings::Get();
  // Starts from default settings, so no address set elsewhere hides a derived one.
  s = Shared::AppSettings{};
  s.host = "10.0.0.2:4000/";
  const struct {
    std::string (*read)();
    const char* expected;
  } defaults[] = {
      {addr::ProfileUrl, "http://10.0.0.2:4000/api/user/updateProfile"},
      {addr::RankURL, "http://10.0.0.2:4000/api/user/myRank"},
      {addr::SafeURL, "http://10.0.0.2:4000/api/user/safeLocker"},
      {addr::ShopURL, "http://10.0.0.2:4000/api/user/shop"},
      {addr::DiamondAddUrl, "http://10.0.0.2:4000/api/user/AddDiamond"},
      {addr::DiamondOfferUrl, "http://10.0.0.2:4000/api/user/DiamondOfferDatails"},
      {addr::PaymentUrlPrefix, "http://10.0.0.2:4000/payment/pay?user_id="},
      {addr::RegisterURL, "http://10.0.0.2:4000/api/auth/signUp"},
      {addr::ForgetPasswordURL, "http://10.0.0.2:4000/Backend_code/bexel/WebServices/forgotPassword"},
  };
  // The table holds functions, so each address is built here, from the settings as they are now.
  for (const auto& d : defaults) EXPECT_EQ(d.read(), d.expected);

  s.safe_url = "https://safe.example/locker";
  s.payment_url_prefix = "https://pay.example/?uid=";
  s.recovery_host = "https://recover.example";
  EXPECT_EQ(addr::SafeURL(), "https://safe.example/locker");
  EXPECT_EQ(addr::PaymentUrlPrefix(), "https://pay.example/?uid=");
  EXPECT_EQ(addr::ForgetPasswordURL(), "https://recover.example/Backend_code/bexel/WebServices/forgotPassword");
  // Setting the other addresses leaves this one derived from the host.
  EXPECT_EQ(addr::RankURL(), "http://10.0.0.2:4000/api/user/myRank");
}

}  // namespace
