/*
 * Exercises the panels that sell chips and list diamond offers, against a test server whose
 * replies are either its own or canned. A chip order runs from picking an amount through the
 * payment page to closing the shop; closing sends the claim, and the balance then comes from the
 * reply and not from the amount picked. A diamond test sets up chips and offers as needed, opens
 * the panel, waits for the tiles and works on them, and choosing an offer spends no chips. One
 * plain test fixes how credentials are encoded.
 */
#include "LobbyScripts/ShopScript.h"

#include <algorithm>
#include <regex>

#include <gtest/gtest.h>

#include "LobbyScripts/BuyDiamond.h"
#include "LobbyScripts/DiamondOffer.h"
#include "LobbyScripts/DiamondScript.h"
#include "LobbyScripts/GenerateDeviceIdClass.h"
#include "engine/console.h"
#include "tests/LobbyScripts/panel_fixture.h"

namespace lobby_test {
namespace {

class Shop : public PanelTest {
 protected:
  void open_shop() {
    click("ShopBtn");
    ASSERT_TRUE(visible("ShopPanel"));
  }
  // One flag per card, so that a second card left marked fails the comparison as well as a wrong
  // one.
  std::vector<bool> marks() {
    std::vector<bool> out;
    for (int i = 0; i < 3; ++i) out.push_back(visible("CardSelection" + std::to_string(i)));
    return out;
  }
  // Opens the payment page for `chips` and returns it.
  std::shared_ptr<engine::WebView> pay_page(const std::string& chips) {
    click("Chip" + chips);
    const std::size_t before = platform_->web_views.size();
    click("AddChipsBtn");
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. The helper
    // goes on after a failure, so a null return covers the case of no view at all.
    EXPECT_EQ(platform_->web_views.size(), before + 1);
    return platform_->web_views.empty() ? nullptr : platform_->web_views.back();
  }
  // The page as the web view loads it; the order is the server's from then on.
  void load(const std::shared_ptr<engine::WebView>& view) {
    const std::string prefix = backend_.base_url();
    ASSERT_EQ(view->url().rfind(prefix, 0), 0u) << view->url();
    ASSERT_EQ(backend_.get(view->url().substr(prefix.size())).status, 200);
  }
  static std::string order_of(const std::string& url) {
    // The digits must end the address, so order_id has to be the last parameter. No match and an
    // empty id both give "".
    std::smatch m;
    return std::regex_search(url, m, std::regex("order_id=([0-9]*)$")) ? m[1].str() : "";
  }
};

TEST_F(Shop, OpeningStartsAtTenChipsOnTheFirstCard) {
  login_demo();
  open_shop();
  EXPECT_EQ(text_of("ChipTxt"), "Chips : 10");
  EXPECT_EQ(marks(), (std::vector<bool>{true, false, false}));
  click("Chip500");
  click("PaymentCard2");
  click("EBrbBtn");
  EXPECT_EQ(text_of("ChipTxt"), "Chips : 500");
  EXPECT_EQ(marks(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(sprite_of("EBrbBtn"), "option_active");
  EXPECT_EQ(sprite_of("EBipcBtn"), "option_inactive");
  click("CloseShopBtn");
  EXPECT_FALSE(visible("ShopPanel"));
  settle();
  EXPECT_EQ(seen_count("shop"), 0u);  // no payment page, nothing to claim
  open_shop();
  EXPECT_EQ(text_of("ChipTxt"), "Chips : 10");
  EXPECT_EQ(marks(), (std::vector<bool>{true, false, false}));
}

TEST_F(Shop, APaidOrderIsCreditedAsTheServerSays) {
  login_demo();
  open_shop();
  const auto view = pay_page("500");
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->visible());
  EXPECT_EQ(view->frame(), (engine::WebView::Frame{0, 0, 1920, 1080}));
  const std::string order = order_of(view->url());
  EXPECT_EQ(view->url(), backend_.base_url() + "/payment/pay?user_id=1&amount=500&order_id=" + order);
  // The account's id, then five digits from 10000 up to 99998.
  ASSERT_TRUE(std::regex_match(order, std::regex("1[0-9]{5}")));
  EXPECT_GE(std::stoi(order.substr(1)), 10000);
  EXPECT_LT(std::stoi(order.substr(1)), 99999);
  load(view);
  // The payment is entered while the page is still open and before the claim goes out; load() has
  // to come first to put the order on the server.
  panel_control("pay", {{"order_id", order}});

  click("CloseShopBtn");
  EXPECT_FALSE(view->is_open());
  ASSERT_TRUE(panel_seen("shop", 1));
  EXPECT_EQ(seen("shop")[0], (nlohmann::json{{"user_id", "1"}, {"chip_amount", "500"}, {"order_id", order}}));
  ASSERT_TRUE(run_until([&] { return !toasts().empty(); }));
  EXPECT_EQ(toasts(), std::vector<std::string>{"Purchase complete: 500 chips added"});
  // UserDetail::Balance is 0 until this reply, so 5500 can only be the server's total; adding the
  // purchase on the device would give 500.
  EXPECT_EQ(UserDetail::Balance, 5500);
  EXPECT_EQ(text_of("TotalChips"), "5500");
}

TEST_F(Shop, AnUnpaidOrderCreditsNothingWhateverTheAmountPicked) {
  login_demo();
  open_shop();
  UserDetail::ID.clear();  // no account id text: the order id is the five digits alone
  const auto view = pay_page("1000");
  EXPECT_TRUE(std::regex_match(order_of(view->url()), std::regex("[1-9][0-9]{4}")));
  load(view);  // seen, never paid
  click("CloseShopBtn");
  ASSERT_TRUE(run_until([&] { return !toasts().empty(); }));
  EXPECT_EQ(toasts(), std::vector<std::string>{"No payment received for this order"});
  EXPECT_EQ(UserDetail::Balance, 0);
  EXPECT_EQ(text_of("TotalChips"), "0");
}

// The balance is not reset between cases: the first sets 700, and the 700 in those that follow
// means unchanged. The last case shows that a status of "true" as text and an amount of 800.0 are
// accepted. A message is shown whether or not the balance is used, and an empty one gives no
// toast.
TEST_F(Shop, OnlyAUsableBalanceInAnAcceptedReplyIsApplied) {
  login_demo();
  const struct {
    nlohmann::json reply;
    int balance;          // UserDetail::Balance afterwards (it starts at 0)
    const char* toast;    // nullptr: none
  } cases[] = {
      {{{"response", {{"status", true}, {"message", "ok"}, {"data", {{"total_chip_balance", "700"}}}}}}, 700, "ok"},
      {{{"response", {{"status", false}, {"message", "declined"}, {"data", {{"total_chip_balance", 9}}}}}}, 700, "declined"},
      {{{"response", {{"status", true}, {"message", "odd"}, {"data", {{"total_chip_balance", "abc"}}}}}}, 700, "odd"},
      {{{"response", {{"status", true}, {"message", ""}, {"data", {{"total_chip_balance", -5}}}}}}, 700, nullptr},
      {{{"response", {{"status", true}, {"message", ""}, {"data", {{"total_chip_balance", nlohmann::json(9223372036854775808ULL)}}}}}}, 700, nullptr},
      {{{"response", {{"status", true}, {"message", ""}, {"data", {{"total_chip_balance", "9.223372e+18"}}}}}}, 700, nullptr},
      {{{"response", {{"status", true}, {"message", ""}, {"data", nullptr}}}}, 700, nullptr},
      {"<html>bad gateway</html>", 700, "The server sent a reply that could not be read"},
      {{{"response", {{"status", "true"}, {"message", "again"}, {"data", {{"total_chip_balance", 800.0}}}}}}, 800, "again"},
  };
  std::size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.dump());
    platform_->toasts.clear();
    canned("shop", c.reply);
    open_shop();
    // A page must have been opened, or closing the shop would send no claim. It is not loaded,
    // since the canned reply answers.
    pay_page("50");
    click("CloseShopBtn");
    ASSERT_TRUE(panel_seen("shop", ++sent));
    settle();
    EXPECT_EQ(UserDetail::Balance, c.balance);
    if (c.toast) { EXPECT_EQ(toasts(), std::vector<std::string>{c.toast}); }
    else { EXPECT_TRUE(toasts().empty()); }
  }
}

// User and password are joined by a colon, turned from UTF-8 into one byte per character and then
// encoded, so two empty strings give the encoding of ":" alone. "ab" and "c" make the four bytes
// of "ab:c", hence the two padding signs; the euro sign takes three bytes in UTF-8 but becomes the
// single '?'.
TEST(BuyDiamondCredentials, AreBasicWithTheLatinOneBytesInBase64) {
  const struct {
    const char* user;
    const char* password;
    const char* out;
  } cases[] = {
      {"Aladdin", "open sesame", "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
      {"", "", "Basic Og=="},
      {"ab", "c", "Basic YWI6Yw=="},
      {"j\xC3\xBCrg", "x", "Basic avxyZzp4"},  // u-umlaut is one byte, 0xFC
      {"\xE2\x82\xAC", "", "Basic Pzo="},      // the euro sign has no such byte: '?'
  };
  for (const auto& c : cases) EXPECT_EQ(BuyDiamond::authenticate(c.user, c.password), c.out) << c.out;
}

class Diamonds : public PanelTest {
 protected:
  // The demo account's chips become `chips` through the safe's opening reply.
  void set_chips(int chips) {
    control("balance", {{"email", "VQ1234567890"}, {"balance", chips}});
    click("SafeBtn");
    // What can be chosen later depends on the balance, so the reply has to be in before the panel
    // is closed. The wait ends at once if the balance already equals `chips`.
    ASSERT_TRUE(run_until([&] { return UserDetail::Balance == chips; }));
    click("CloseSafeBtn");
  }
  void offers(const std::vector<std::string>& prices) {
    nlohmann::json list = nlohmann::json::array();
    int id = 1;
    // Braced lists are evaluated from left to right, so id++ has taken effect by the time qty is
    // worked out: the first offer gets id 1 and qty 20, the second id 2 and qty 30.
    for (const auto& p : prices)
      list.push_back({{"diamond_id", id++}, {"buy_amt", p}, {"qty", 10 * id}, {"image", "http://x/d.png"}});
    panel_control("offer", {{"offers", list}});
  }
  std::vector<BuyDiamond*> tiles() {
    std::vector<BuyDiamond*> out;
    // A tile marked for destruction can still be among the children, so it is left out here;
    // otherwise reopening could count old tiles with the new ones.
    for (const auto& t : find("DiamondContent")->children())
      if (!t->destroy_pending()) out.push_back(t->GetComponent<BuyDiamond>());
    return out;
  }
  void open_diamonds(std::size_t expected_tiles) {
    click("DiamondBtn");
    ASSERT_TRUE(visible("DiamondPanel"));
    ASSERT_TRUE(run_until([&] { return tiles().size() == expected_tiles; })) << tiles().size();
    settle();
  }
  void choose(std::size_t i) { ASSERT_TRUE(tiles()[i]->gameObject()->GetComponent<engine::Button>()->click()); }
  bool add_enabled() { return widget<engine::Button>("AddGemsButton")->interactable(); }
};

// The price must be strictly below the balance: with 500 chips an offer of 500 is refused and one
// of 499 can be chosen.
TEST_F(Diamonds, AnOfferMustCostLessThanTheBalance) {
  login_demo();
  set_chips(500);
  offers({"500", "499", "abc", "0"});
  open_diamonds(4);
  // Opening first asks AddDiamond whether the offer is open; the list request follows if it is.
  EXPECT_EQ(seen("AddDiamond")[0],
            (nlohmann::json{{"user_id", "1"}, {"diamond_id", "8"}, {"free_fire_id", "123456789"}}));
  EXPECT_EQ(seen("DiamondOfferDatails")[0], (nlohmann::json{{"user_id", "1"}}));
  EXPECT_EQ(text_of("BalanceCapital"), "500");
  EXPECT_FALSE(add_enabled());
  EXPECT_FALSE(visible("OfferMessage"));

  choose(0);
  EXPECT_EQ(text_of("AddGems"), "Insufficient Balance");
  EXPECT_FALSE(add_enabled());
  // Prices that are no whole number above 0 make a tile that cannot be chosen.
  EXPECT_FALSE(tiles()[2]->gameObject()->GetComponent<engine::Button>()->interactable());
  EXPECT_FALSE(tiles()[3]->gameObject()->GetComponent<engine::Button>()->interactable());

  choose(1);
  EXPECT_EQ(text_of("AddGems"), "499");
  ASSERT_TRUE(add_enabled());
  click("AddGemsButton");
  EXPECT_EQ(UserDetail::Balance, 500) << "nothing was bought, so nothing is shown as spent";
  EXPECT_EQ(text_of("BalanceCapital"), "500");
  EXPECT_EQ(text_of("AddGems"), "");
  EXPECT_FALSE(add_enabled());
}

TEST_F(Diamonds, OnlyTheLastChoiceIsBoughtAndReopeningReplacesTheTiles) {
  login_demo();
  set_chips(1000);
  offers({"100", "250", "500", "50", "60", "70", "80"});  // one more offer than pictures
  open_diamonds(7);
  // Pictures go by position from diamond_0 to diamond_5; the seventh tile stays without one but is
  // still listed.
  EXPECT_EQ(tiles()[0]->DiamondImage->sprite(), "diamond_0");
  EXPECT_EQ(tiles()[5]->DiamondImage->sprite(), "diamond_5");
  EXPECT_EQ(tiles()[6]->DiamondImage->sprite(), "");
  EXPECT_EQ(tiles()[1]->buy_amt->text(), "250");
  EXPECT_EQ(tiles()[1]->qty->text(), "30");
  const auto screen = engine::describe_scene_tree();
  EXPECT_NE(std::find(screen.begin(), screen.end(), "text BuyDiamondTile#2: 30 diamonds for 250 chips (tap to choose)"),
            screen.end())
      << "the console shows each tile's price beside its quantity";
  choose(0);
  choose(1);
  // Two choices precede one press. Had the first stayed attached to the button, the press would
  // log both prices.
  engine::LogCapture log;
  click("AddGemsButton");
  EXPECT_TRUE(log.contains("Diamond offer of 250 chosen"));
  EXPECT_FALSE(log.contains("Diamond offer of 100 chosen"));
  EXPECT_EQ(UserDetail::Balance, 1000);

  click("CloseDiamondBtn");
  EXPECT_FALSE(visible("DiamondPanel"));
  offers({"100", "250", "500"});
  open_diamonds(3);
  EXPECT_FALSE(add_enabled());
  EXPECT_EQ(text_of("AddGems"), "");
}

TEST_F(Diamonds, ATilesPictureDownloadShowsTheAddressOnlyWhenItArrives) {
  login_demo();
  open_diamonds(3);
  BuyDiamond* tile = tiles()[0];
  const std::string missing = backend_.base_url() + "/diamond/none.png";
  tile->StartCoroutine(tile->DownloadOfferUI(missing));
  // The log line marks the failed download, so it is awaited before the sprite is checked to be
  // unchanged.
  ASSERT_TRUE(run_until([&] { return log_.contains("HTTP 404: "); }));
  EXPECT_EQ(tile->DiamondImage->sprite(), "diamond_0");
  const std::string there = backend_.base_url() + "/payment/pay?order_id=";
  tile->StartCoroutine(tile->DownloadOfferUI(there));
  EXPECT_TRUE(run_until([&] { return tile->DiamondImage->sprite() == there; }));
}

TEST_F(Diamonds, AClosedOfferShowsTheServersMessageAndAsksForNoList) {
  login_demo();
  panel_control("offer", {{"open", false}});
  click("DiamondBtn");
  ASSERT_TRUE(run_until([&] { return visible("OfferMessage"); }));
  EXPECT_EQ(text_of("OfferMessage"), "Offer closed");
  settle();
  EXPECT_EQ(seen_count("DiamondOfferDatails"), 0u);
  EXPECT_TRUE(tiles().empty());

  // The offer has to be open again before the refresh, or the list would not be requested and the
  // canned refusal not used.
  panel_control("offer", {{"open", true}});
  canned("DiamondOfferDatails", {{"response", {{"status", false}, {"message", "No offers today"}, {"data", nullptr}}}});
  click("RefreshOffersBtn");
  ASSERT_TRUE(run_until([&] { return !toasts().empty(); }));
  EXPECT_EQ(toasts(), std::vector<std::string>{"No offers today"});
  EXPECT_FALSE(visible("OfferMessage"));
  EXPECT_TRUE(tiles().empty());
}

TEST_F(Diamonds, TheAddDiamondRequestNamesTheStoredEmailIdOrElseTheDevice) {
  login_demo();
  click("DiamondBtn");
  click("FreeDiamondsBtn");
  ASSERT_TRUE(visible("AddDiamondPanel"));
  // The opening's offer check goes to the same address, naming the account.
  click("AddDiamondBtn");
  nlohmann::json all;
  auto it = all.end();
  // Each poll replaces `all`, which invalidates iterators into the old value, so `it` is found
  // anew every time. Both live outside the lambda because `*it` is read after the wait.
  ASSERT_TRUE(run_until([&] {
    all = seen("AddDiamond");
    it = std::find_if(all.begin(), all.end(), [](const auto& b) { return b["user_id"] != "1"; });
    return it != all.end();
  }));
  EXPECT_EQ(*it, (nlohmann::json{{"user_id", GenerateDeviceIdClass::GenerateUniqueIdentifier1()},
                                 {"diamond_id", "8"},
                                 {"free_fire_id", "123456789"}}));
  prefs().set_string("EmailId", "someone@example.com");
  // The stored id is read at the press: the same button now sends EmailId where it sent the
  // device's identifier before.
  click("AddDiamondBtn");
  EXPECT_TRUE(run_until([&] {
    const auto got = seen("AddDiamond");
    return std::any_of(got.begin(), got.end(), [](const auto& b) { return b["user_id"] == "someone@example.com"; });
  }));
  click("CloseAddDiamondBtn");
  EXPECT_FALSE(visible("AddDiamondPanel"));
}

}  // namespace
}  // namespace lobby_test
