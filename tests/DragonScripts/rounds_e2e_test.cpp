// Dragon vs Tiger rounds end to end: the table's scene against the test server's room "2"
// over loopback, played through the console's commands, with short round timings.
#include "DragonScripts/Dragon.ServerStuff/ServerStuff.h"

#include <gtest/gtest.h>

#include <sstream>

#include "DragonScripts/Gameplay/Timer.h"
#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "Shared/AppSettings.h"
#include "Shared/Points.h"
#include "Shared/SocketLookup.h"
#include "engine/console.h"
#include "engine/platform.h"
#include "engine/ui.h"
#include "scenes/lobby_scenes.h"
#include "tests/Shared/room_fixture.h"

namespace {

using json = nlohmann::json;

// Runs the real scene against the server. Waits poll through frames_until, because replies arrive
// over a live link at no fixed frame.
class DragonRounds : public RoomFixture {
 protected:
  void SetUp() override {
    // The base goes first: it provides the client_ and backend_ that the lines below use.
    RoomFixture::SetUp();
    engine::install_fake_platform();
    Shared::ProvideSocketClient(client_.get());
    // The balance is asked of the same server after each win.
    Shared::AppSettings::Get().host = backend_.base_url();
    Shared::AppSettings::Get().http_timeout = std::chrono::milliseconds(600000);
    engine::Preferences::instance().set_string("email", "1234567890");
    // The server knows this player as "1", the id own_chips looks for. The value is global, so
    // TearDown sets it back to 0 for the tests that follow.
    UserDetail::UserId = 1;
    backend_.post("/api/dragontest/config", {{"bettingMs", 1500}, {"resultMs", 150}, {"playerWinMs", 1200},
                                             {"revealMs", 1500}, {"waitMs", 400}, {"botsMs", 100},
                                             {"othersMs", 200}});
    engine::world().register_scene("DragonScene", scenes::build_dragon_scene);
    engine::world().register_scene("MainScene", [](engine::Scene& s) { s.create("Lobby"); });
    console_ = std::make_unique<engine::ConsoleFrontEnd>(out_);
  }
  void TearDown() override {
    // The console goes before the base takes the room down.
    console_.reset();
    UserDetail::UserId = 0;
    RoomFixture::TearDown();
  }

  // An ASSERT in a helper returns from the helper and not from the test, so after a failed entry
  // the test body still runs on.
  void enter() {
    engine::world().load_scene("DragonScene");
    ASSERT_TRUE(server_got("RegisterPlayer"));
    ASSERT_TRUE(frames_until([&] { return text("Balance") == "5000.00"; })) << text("Balance");
  }
  json state() const { return backend_.get("/api/dragontest/state").json(); }
  int own_chips() const {
    int n = 0;
    // The reply is kept in a named value because the loop walks a part of it; looping over
    // state()["chips"] directly would leave that part dangling.
    const json s = state();
    for (const auto& c : s["chips"]) n += c["playerId"] == "1";
    return n;
  }
  // Takes the first player the server lists, and gives -1 when nobody is at the table.
  int account_balance() const {
    const json s = state();
    for (const auto& p : s["players"]) return p["balance"].get<int>();
    return -1;
  }
  std::string text(const std::string& name) const {
    engine::GameObject* found = nullptr;
    engine::world().for_each_object([&](engine::GameObject* o) {
      if (!found && o->name() == name) found = o;
    });
    auto* t = found ? found->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  int total(const char* spot) const { return std::stoi(text(std::string(spot) + "Total")); }

  // Declared before console_, which writes to it, so that it is destroyed after it.
  std::ostringstream out_;
  std::unique_ptr<engine::ConsoleFrontEnd> console_;
};

// Three rounds with a fixed winner each: the player's chips on every spot go out once with
// the player's id, other players' chips land, the cards and the strip follow the result and
// the return lands on a balance that stays the account's.
TEST_F(DragonRounds, EachWinnerPaysItsSpotAndTheBalanceStaysTheAccounts) {
  // With 300 staked per round, the balance goes 5000, 4700, 4900, then 4600, 5600, then 5300,
  // 5500. On a tie the Tie chip brings 900 and the other two bring half of their 100 each.
  const struct {
    int spot;
    char marker;
    int back;  // what 100 on each spot brings back
  } rounds[] = {{0, 'D', 200}, {1, 'X', 900 + 50 + 50}, {2, 'T', 200}};
  // The winners are queued before the rounds start, in the order in which the loop expects them.
  for (const auto& r : rounds) backend_.post("/api/dragontest/next", {{"winningSpot", r.spot}});
  enter();
  backend_.post("/api/dragontest/start", json::object());
  // Picked once; the choice holds for all three rounds.
  console_->run("tap Chip100");
  int balance = 5000;
  for (const auto& r : rounds) {
    SCOPED_TRACE(r.marker);
    // Waiting for the Tiger stake to read 0 as well makes sure that the round before has been
    // cleared before new chips are tapped.
    ASSERT_TRUE(frames_until([&] { return text("Phase") == "Start Time" && text("TigerBet") == "0"; }));
    // The server's chip list keeps growing over the rounds, so each round counts from here.
    const int before = own_chips();
    for (const char* spot : {"DragonSpot", "TieSpot", "TigerSpot"}) console_->run(std::string("tap ") + spot);
    ASSERT_TRUE(frames_until([&] { return own_chips() == before + 3; })) << state().dump();
    balance -= 300;
    EXPECT_EQ(text("Balance"), Shared::PointsText(balance));
    // The two other players' chips (100 and 50) join the player's own 300.
    ASSERT_TRUE(frames_until([&] { return total("Dragon") + total("Tie") + total("Tiger") >= 450; }));
    const std::string strip = text("ResultsStrip");
    ASSERT_TRUE(frames_until([&] { return text("ResultsStrip") != strip; }, std::chrono::seconds(5)));
    // The newest result stands at the right end of the strip.
    EXPECT_EQ(text("ResultsStrip").back(), r.marker);
    EXPECT_NE(text("DragonCard").find(" of "), std::string::npos) << text("DragonCard");
    balance += r.back;
    ASSERT_TRUE(frames_until([&] { return text("Balance") == Shared::PointsText(balance); }, std::chrono::seconds(8)))
        << text("Balance");
    EXPECT_EQ(account_balance(), balance);
  }
  EXPECT_EQ(own_chips(), 9);  // one message per chip
  const json end = state();
  for (const auto& c : end["chips"]) {
    if (c["playerId"] == "1") {
      EXPECT_TRUE(c["chip"] == 100) << c.dump();
    }
  }
  EXPECT_TRUE(end["rejected"].empty()) << end["rejected"].dump();

  console_->run("tap ExitBtn");
  ASSERT_TRUE(server_got("onleaveRoom"));
  ASSERT_TRUE(frames_until([&] { return engine::world().active_scene_name() == "MainScene"; }));
  // A handler left behind would be called for a table that is gone.
  for (const char* e : {"OnTimerStart", "OnWinNo", "OnChipMove", "OnCurrentTimer", "OnPlayerWin"})
    EXPECT_EQ(client_->handler_count(e), 0u) << e;
  EXPECT_TRUE(frames_until([&] { return state()["players"].empty(); }));
}

TEST_F(DragonRounds, AfterTheLinkDropsTheTableJoinsAgainAndWatchesUntilTheNextRound) {
  enter();
  backend_.post("/api/dragontest/start", json::object());
  ASSERT_TRUE(frames_until([&] { return text("Phase") == "Start Time"; }));
  const std::string old_sid = sid();
  backend_.drop(old_sid);
  // The link being up is not enough, as it may still be the old one; a changed id proves that a
  // new connection was made.
  ASSERT_TRUE(frames_until([&] { return client_->is_link_up() && sid() != old_sid; }));
  ASSERT_TRUE(server_got("RegisterPlayer"));
  ASSERT_TRUE(frames_until([&] { return text("MessageText") == "please wait for next round..."; }));
  EXPECT_TRUE(Dragon::Gameplay::Timer::Instance->is_a_FirstRound);
  ASSERT_TRUE(frames_until([&] { return !Dragon::Gameplay::Timer::Instance->is_a_FirstRound; },
                           std::chrono::seconds(8)));
  console_->run("tap TigerSpot");
  // No chip was staked before the drop, so a count of 1 is this tap, taken once the first round
  // had ended.
  ASSERT_TRUE(frames_until([&] { return own_chips() == 1; }));
}

TEST_F(DragonRounds, TheHistoryButtonAsksAndThePanelShowsTheRoundsPlayed) {
  backend_.post("/api/dragontest/next", {{"winNo", {9, 4}}});
  enter();
  const std::string strip = text("ResultsStrip");
  backend_.post("/api/dragontest/start", json::object());
  ASSERT_TRUE(frames_until([&] { return text("ResultsStrip") != strip; }, std::chrono::seconds(8)));
  EXPECT_EQ(text("ResultsStrip").back(), 'D');
  console_->run("tap HistoryBtn");
  ASSERT_TRUE(server_got("OnHistoryRecord"));
  ASSERT_TRUE(frames_until([&] { return text("HistoryGrid").starts_with("history D"); }));
  // The history shows card numbers one lower than the payload has them: 9 reads as 8 and 4 as 3.
  EXPECT_EQ(text("Slot0DragonCard"), "8");
  EXPECT_EQ(text("Slot0TigerCard"), "3");
}

}  // namespace
