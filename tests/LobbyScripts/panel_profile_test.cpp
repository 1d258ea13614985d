/*
 * Drives the lobby's profile, rank, share and information panels through their buttons after a
 * real demo login. Where a panel asks the server, the test either lets the test server answer or
 * first stages a canned reply, then clicks, waits for the request to be recorded and checks what
 * the panel shows. The order matters: a reply has to be staged before the click that uses it, and
 * a recorded request does not mean that its reply has arrived. Panels that only show or hide are
 * checked right after the click.
 */
#include "LobbyScripts/ProfileScript.h"

#include <gtest/gtest.h>

#include "LobbyScripts/PanelOpeners.h"
#include "LobbyScripts/RankScript.h"
#include "LobbyScripts/ReferAndEarnScript.h"
#include "tests/LobbyScripts/panel_fixture.h"

namespace lobby_test {
namespace {

class Profile : public PanelTest {
 protected:
  // The assertions in here end only this helper, not the calling test, so a test can run on after
  // a failed opening and report further failures.
  void open_profile() {
    login_demo();
    click("ProfileBtn");
    ASSERT_TRUE(visible("ProfilePanel"));
  }
  // Builds the envelope of a profile reply: everything sits under "response", and status is a
  // boolean, not text as in a login reply.
  static nlohmann::json reply(bool status, const nlohmann::json& data, const char* message = "Profile Updated") {
    return {{"response", {{"status", status}, {"message", message}, {"data", data}}}};
  }
};

TEST_F(Profile, OpeningShowsTheLoggedInUser) {
  UserDetail::ProfileId = 99;  // no such picture: the first is shown
  open_profile();
  EXPECT_EQ(text_of("ProfileNameTxt"), "1234567890");
  EXPECT_EQ(text_of("ProfileIDTxt"), "1");
  EXPECT_EQ(text_of("PhoneTxt"), "");
  EXPECT_TRUE(visible("BondBtn"));  // no number bound yet
  EXPECT_EQ(sprite_of("ProfileAvatar"), "avatar_0");
  click("CloseProfileBtn");
  EXPECT_FALSE(visible("ProfilePanel"));
}

TEST_F(Profile, AnAvatarChangeSendsItsIdAndShowsTheRepliedPicture) {
  open_profile();
  click("AvtarBtn");
  ASSERT_TRUE(visible("AvtarPanel"));
  click("Avtar3");
  ASSERT_TRUE(panel_seen("updateProfile", 1));
  // An avatar change uses the same route as a name change, so it sends an empty name with the new
  // picture's id. The user id goes as text, the picture id as a number.
  EXPECT_EQ(seen("updateProfile")[0],
            (nlohmann::json{{"user_id", "1"}, {"name", ""}, {"language", "en"}, {"profile_id", 3}}));
  ASSERT_TRUE(run_until([&] { return sprite_of("ProfileAvatar") == "avatar_3"; }));
  EXPECT_EQ(UserDetail::ProfileId, 3);
  EXPECT_FALSE(visible("AvtarPanel"));
  // The reply's account row carries a password column: never logged.
  EXPECT_TRUE(log_.contains("Profile Response "));
  EXPECT_FALSE(log_.contains(kPasswordColumn));
}

// The cases run in order and build on each other: a refused id keeps the value before it. So 99,
// -1 and 6 leave 0, "2" sets 2, null and "x" leave 2, and 5.0 sets 5, the highest id accepted
// here.
TEST_F(Profile, AvatarIdsFromTheServerAreCheckedBeforeUse) {
  open_profile();
  const struct {
    nlohmann::json profile_id;
    int expected;  // UserDetail::ProfileId afterwards (it starts at 0)
  } cases[] = {{99, 0}, {-1, 0}, {6, 0}, {"2", 2}, {2.5, 2}, {nullptr, 2}, {"x", 2}, {5.0, 5}};
  std::size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile_id.dump());
    canned("updateProfile", reply(true, {{"name", ""}, {"profile_id", c.profile_id}, {"password", kPasswordColumn}}));
    click("AvtarBtn");
    // The click asks for picture 1, yet 1 is not an expected result in any case: the reply
    // decides, and a refused id does not fall back to the one asked for.
    click("Avtar1");
    ASSERT_TRUE(panel_seen("updateProfile", ++sent));
    // A refused id changes nothing that could be waited for, so a fixed number of frames is
    // stepped instead.
    settle();
    EXPECT_EQ(UserDetail::ProfileId, c.expected);
    EXPECT_EQ(sprite_of("ProfileAvatar"), "avatar_" + std::to_string(c.expected));
  }
}

TEST_F(Profile, ANameChangeNeedsANameAndARefusalIsToasted) {
  open_profile();
  click("NameChangeBtn");
  ASSERT_TRUE(visible("ChangeNamePanel"));
  click("ChangeNameBtn");  // empty: nothing sent
  settle();
  EXPECT_EQ(seen_count("updateProfile"), 0u);

  // The refusal carries null data, so the message has to be shown without reading an account from
  // the reply.
  canned("updateProfile", reply(false, nullptr, "Name already taken"));
  type("nameChange", "Ace");
  click("ChangeNameBtn");
  ASSERT_TRUE(run_until([&] { return !toasts().empty(); }));
  EXPECT_EQ(toasts(), std::vector<std::string>{"Name already taken"});
  // The panel stays open with the typed name, which the second click below sends again without any
  // typing.
  EXPECT_TRUE(visible("ChangeNamePanel"));
  EXPECT_EQ(text_of("ProfileNameTxt"), "1234567890");

  click("ChangeNameBtn");
  ASSERT_TRUE(panel_seen("updateProfile", 2));
  EXPECT_EQ(seen("updateProfile")[1],
            (nlohmann::json{{"user_id", "1"}, {"name", "Ace"}, {"language", "en"}, {"profile_id", 0}}));
  // Waits for the reply to be shown, since the request being recorded above says nothing about its
  // arrival.
  ASSERT_TRUE(run_until([&] { return text_of("ProfileNameTxt") == "Ace"; }));
  EXPECT_EQ(UserDetail::Name, "Ace");
  EXPECT_EQ(text_of("NameTxt"), "Ace");  // the lobby redrawn
  EXPECT_FALSE(visible("ChangeNamePanel"));
}

class Rank : public PanelTest {
 protected:
  // What one row of the rank list shows, copied out as plain values so that checks do not hold on
  // to objects a refresh destroys.
  struct Row {
    bool crown;
    std::string crown_sprite, bg, name, points;
  };
  // Reads the list by position: child 1 of a row is the crown, child 2 the name, and the points
  // text sits one level deeper, in child 3. A change to the row's layout has to be followed here.
  std::vector<Row> rows() {
    std::vector<Row> out;
    for (const auto& r : find("Basement")->children()) {
      // A row marked for destruction can still be among the children, and counting it would mix
      // old rows with new ones.
      if (r->destroy_pending()) continue;
      Row row;
      row.crown = r->child(1)->activeSelf();
      row.crown_sprite = r->child(1)->GetComponent<engine::Image>()->sprite();
      row.bg = r->GetComponent<engine::Image>()->sprite();
      row.name = r->child(2)->GetComponent<engine::Text>()->text();
      row.points = r->child(3)->child(0)->GetComponent<engine::Text>()->text();
      out.push_back(row);
    }
    return out;
  }
  std::size_t live_rows() { return rows().size(); }
};

TEST_F(Rank, TheListHasOneRowPerEntryAndCrownsOnTheFirstThree) {
  login_demo();
  nlohmann::json list = nlohmann::json::array();
  // Balances run from 500 down to 100, so each row has a different figure and a swapped row would
  // show.
  for (int i = 1; i <= 5; ++i) list.push_back({{"rank", i}, {"username", "P" + std::to_string(i)}, {"chip_balance", 600 - 100 * i}});
  canned("myRank", {{"response", {{"status", true}, {"message", "Rank list"}, {"data", list}}}});
  click("RankBtn");
  EXPECT_TRUE(visible("RankPanel"));  // at once, before the reply
  ASSERT_TRUE(panel_seen("myRank", 1));
  EXPECT_EQ(seen("myRank")[0], (nlohmann::json{{"user_id", "1"}}));
  ASSERT_TRUE(run_until([&] { return live_rows() == 5; }));
  const auto r = rows();
  const char* bgs[] = {"rank_row_gold", "rank_row_silver", "rank_row_bronze", "rank_row", "rank_row"};
  const char* crowns[] = {"crown_gold", "crown_silver", "crown_bronze"};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r[i].crown, i < 3);
    // The sprite is compared only for the first three rows; on the others the crown is hidden and
    // its picture does not matter.
    if (i < 3) { EXPECT_EQ(r[i].crown_sprite, crowns[i]); }
    EXPECT_EQ(r[i].bg, bgs[i]);
    EXPECT_EQ(r[i].name, "P" + std::to_string(i + 1));
    // The index starts at 0 here and the rank at 1, so row 0 is expected to show 500, which is 600
    // - 100 * 1.
    EXPECT_EQ(r[i].points, std::to_string(500 - 100 * static_cast<int>(i)));
  }
}

// Fractions are cut (12.75 shows 12) and 2147483647 is still shown. A negative, far too large or
// unreadable balance leaves the text empty, where a figure held at the limit would look like a
// real balance.
TEST_F(Rank, ABalanceShowsAsAWholeFigureOrNotAtAll) {
  login_demo();
  const struct {
    nlohmann::json chip_balance;
    const char* shown;
  } cases[] = {{100000, "100000"},  {"123456789", "123456789"}, {2147483647, "2147483647"}, {12.75, "12"},
               {-1, ""},            {"9.223372e+18", ""},        {1e308, ""},               {"abc", ""}};
  nlohmann::json list = nlohmann::json::array();
  int rank = 0;
  for (const auto& c : cases) list.push_back({{"rank", ++rank}, {"username", "P"}, {"chip_balance", c.chip_balance}});
  canned("myRank", {{"response", {{"status", true}, {"message", "Rank list"}, {"data", list}}}});
  click("RankBtn");
  // One row for each case, the bad ones included: a balance that cannot be shown blanks its figure
  // and does not drop the player.
  ASSERT_TRUE(run_until([&] { return live_rows() == std::size(cases); }));
  const auto r = rows();
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(r[i].points, cases[i].shown) << cases[i].chip_balance;
}

TEST_F(Rank, EachOpeningReplacesTheRowsAndARefusalShowsNothingNew) {
  login_demo();
  for (int opening = 1; opening <= 2; ++opening) {
    click("RankBtn");
    ASSERT_TRUE(panel_seen("myRank", static_cast<std::size_t>(opening)));
    // The request is recorded before the reply is handled, so frames are stepped to let the rows
    // be replaced before they are counted.
    settle();
    ASSERT_EQ(live_rows(), 4u) << opening;  // the four test accounts, not eight
    click("CloseRankBtn");
    EXPECT_FALSE(visible("RankPanel"));
  }
  EXPECT_EQ(rows()[0].name, "Demo Player");  // the highest balance first
  // The new rows take the places of the old ones, from the top.
  EXPECT_EQ(find("Basement")->child(0)->rect().position.y, 330.f);
  // A refusal with an empty list must not be taken for an empty ranking: the four rows of the last
  // good reply stay.
  canned("myRank", {{"response", {{"status", false}, {"message", "no"}, {"data", nlohmann::json::array()}}}});
  click("RankBtn");
  ASSERT_TRUE(panel_seen("myRank", 3));
  settle();
  EXPECT_EQ(live_rows(), 4u);
}

class Refer : public PanelTest {};

TEST_F(Refer, OneShareAtATimeAndTheCopyButtonCopies) {
  login_demo();
  click("ShareBtn");
  ASSERT_TRUE(visible("ReferAndEarnPanel"));
  click("ShareWhatsAppBtn");
  click("SharefacebookBtn");  // a share is under way: it only changes the target
  const engine::ShareRequest whatsapp{
      .text = "I challenge you to beat my high score in Quartz Hop. Get the Quartz Hop app from the link below. \n"
              "Cheers\n\nhttps://vantor.page.link/quartzhop",
      .subject = "I challenge you to beat my high score in Quartz Hop",
      .type = "text/plain",
      .package = "com.whatsapp",
      .chooser_title = "Share your high score"};
  ASSERT_EQ(platform_->shares, std::vector<engine::ShareRequest>{whatsapp});
  // The second click did change the chosen app, although it opened no share.
  EXPECT_EQ(ReferAndEarnScript::Instance->packageName, "com.facebook.katana");

  // Away in the share sheet: no other share until the app has the focus again.
  engine::world().application_pause(true);
  frame();
  frame();
  click("ShareWhatsAppBtn");
  EXPECT_EQ(platform_->shares.size(), 1u);
  engine::world().application_pause(false);
  frame();
  frame();
  click("SharefacebookBtn");
  ASSERT_EQ(platform_->shares.size(), 2u);
  // The two requests may differ only in the target package, so the expected one is a copy with
  // that field changed.
  auto facebook = whatsapp;
  facebook.package = "com.facebook.katana";
  EXPECT_EQ(platform_->shares[1], facebook);

  click("CopyTextBtn");
  EXPECT_EQ(platform_->clipboard(), "hello");
  click("CloseReferBtn");
  EXPECT_FALSE(visible("ReferAndEarnPanel"));
}

class InfoPanels : public PanelTest {};

TEST_F(InfoPanels, EachLobbyButtonOpensItsPanelAndItsCloseButtonHidesIt) {
  login_demo();
  const struct {
    const char* button;
    const char* panel;
    const char* close;
  } cases[] = {
      {"AgentBtn", "AgentPanel", "CloseAgentBtn"},         {"SupportBtn", "SupportPanel", "CloseSupportBtn"},
      {"NoticeBtn", "NoticePanel", "CloseNoticeBtn"},      {"MailBtn", "MailPanel", "CloseMailBtn"},
      {"WithdrawBtn", "WithDrawPanel", "CloseWithDrawBtn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    click(c.button);
    EXPECT_TRUE(visible(c.panel));
    click(c.close);
    EXPECT_FALSE(visible(c.panel));
  }
}

// OpenPanel finds a panel through an opener that belongs to the lobby scene. Once the scene is
// gone the call has to return false and log it, not reach for the destroyed panel.
TEST_F(InfoPanels, ALobbyPanelsOpenerGoesWithItsScene) {
  login_demo();
  EXPECT_TRUE(LobbyScripts::OpenPanel("ShopBtn", "ShopPanel"));
  EXPECT_TRUE(visible("ShopPanel"));
  engine::world().load_scene("Login");
  frame();
  ASSERT_EQ(active(), "Login");
  // Cleared so that the line looked for below can only come from the second call.
  log_.clear();
  EXPECT_FALSE(LobbyScripts::OpenPanel("ShopBtn", "ShopPanel"));
  EXPECT_TRUE(log_.contains("ShopBtn: no panel ShopPanel"));
}

TEST_F(InfoPanels, TheWithdrawSwitchMarksThePressedButton) {
  login_demo();
  click("WithdrawBtn");
  frame();
  // One choice is marked before any press. After that each press has to turn one mark on and the
  // other off, so both pictures are compared.
  EXPECT_EQ(sprite_of("vqPointsImage"), "radio_on");
  EXPECT_EQ(sprite_of("multiplayerPointsImage"), "radio_off");
  click("multiplayerPointsButton");
  EXPECT_EQ(sprite_of("vqPointsImage"), "radio_off");
  EXPECT_EQ(sprite_of("multiplayerPointsImage"), "radio_on");
  click("vqPointsButton");
  EXPECT_EQ(sprite_of("vqPointsImage"), "radio_on");
}

}  // namespace
}  // namespace lobby_test
