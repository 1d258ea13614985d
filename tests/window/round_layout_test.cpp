#include "engine/window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Shared/AppSettings.h"
#include "Shared/SocketLookup.h"
#include "Shared/SocketReplyLine.h"
#include "Shared/WebRequest.h"
#include "engine/console.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/temp_folder.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "net/socket_client.h"
#include "scenes/register_all.h"
#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "tests/support/backend.h"
#include "tests/support/frames.h"

namespace {

// The tables through a round against the test server, drawn at the reference size: betting
// with a stake down, closed, showing the result with a win waiting; the HTTP games after a
// draw or a deal. The same faults as in their opening state count.
class RoundLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::set_log_sink([](engine::LogLevel, const std::string&) {});
    engine::world().reset();
    engine::Input::clear();
    engine::set_platform(std::make_unique<engine::DesktopPlatform>());
    engine::Preferences::reset_for_tests(folder_.path());
    Shared::SocketReplyLines::reset();
    Shared::AppSettings::Get().host = backend_.base_url();
    // Requests are timed on the driven clock, which runs far ahead of the network here.
    Shared::AppSettings::Get().http_timeout = std::chrono::milliseconds(600000);
    auto& p = engine::Preferences::instance();
    p.set_string("email", "1234567890");
    p.set_float("points", 5000.f);
    for (const char* flag : {"roulettestarted", "andarstarted", "triplestarted", "funstarted"}) p.set_string(flag, "true");
    for (const char* flag : {"roulettepaused", "andarpaused", "triplepaused", "funpaused"}) p.set_string(flag, "false");
    UserDetail::UserId = 1;
    window_ = std::make_unique<engine::WindowFrontEnd>(engine::WindowFrontEnd::Options{1920, 1080, true});
    if (!window_->ok()) GTEST_SKIP() << "no offscreen video here: " << window_->error();
    scenes::register_all();

    net::SocketSettings s;
    s.host = backend_.host();
    s.access_token = backend_.token();
    socket_ = std::make_unique<net::SocketClient>(s);
    Shared::ProvideSocketClient(socket_.get());
    hook_ = engine::world().add_hook(engine::FramePhase::Poll, [this] { socket_->poll(); });
    socket_->connect();
    ASSERT_TRUE(until_network([&] { return socket_->is_link_up() && !socket_->connection_id().empty(); }));
    frames(3);
    console_ = std::make_unique<engine::ConsoleFrontEnd>(out_);
  }
  void TearDown() override {
    console_.reset();
    window_.reset();
    engine::world().remove_hook(hook_);
    engine::world().reset();
    Shared::SocketReplyLines::reset();
    socket_.reset();
    UserDetail::UserId = 0;
    engine::set_log_sink(nullptr);
  }

  void frame(double dt = 0.05) {
    Shared::WebRequest::Client().wait(std::chrono::milliseconds(1));
    engine::world().step(engine::Seconds(dt));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Driven time in tenths of a second, the tables' coarsest step; the network gets a moment each frame.
  void run(double seconds) {
    const double end = engine::Time::time + seconds;
    while (engine::Time::time + 1e-9 < end) frame(std::min(0.1, end - engine::Time::time));
  }
  // For what only the network decides: frames of no game time, real time between them.
  bool until_network(const std::function<bool()>& cond, std::chrono::milliseconds real = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + real;
    while (!cond()) {
      if (std::chrono::steady_clock::now() >= end) return cond();
      frame(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Lets what is in flight arrive and be handled.
  void settle() { until_network([] { return false; }, std::chrono::milliseconds(200)); }
  // Driven frames until cond holds, with real time for the network between them.
  bool until(const std::function<bool()>& cond, double driven) {
    const double end = engine::Time::time + driven;
    const auto real_end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!cond()) {
      if (engine::Time::time >= end || std::chrono::steady_clock::now() >= real_end) return cond();
      frame(0.1);
    }
    return true;
  }

  // Frames at the wall clock's pace, for a room whose server runs its rounds on its own timers.
  bool paced(const std::function<bool()>& cond, std::chrono::milliseconds real = std::chrono::seconds(10)) {
    return test_support::frames_at_real_pace(cond, [this] { frame(1.0 / 30); }, real);
  }
  // Opens a scene and waits for the room's first sync to take its joining screen away.
  void enter(const std::string& scene, const std::string& joining) {
    engine::world().load_scene(scene);
    ASSERT_TRUE(until_network([&] { return engine::world().active_scene_name() == scene && !shown(joining); }))
        << scene;
    settle();
  }
  // A hold-to-bet button pressed and let go at once.
  void press(const std::string& name) {
    auto* o = engine::world().find(name, true);
    ASSERT_NE(o, nullptr) << name;
    engine::Input::pointer_down(o);
    engine::Input::pointer_up(o);
    frame();
  }
  void control(const std::string& path, const nlohmann::json& body = nlohmann::json::object()) {
    ASSERT_EQ(backend_.post("/api/" + path, body).status, 200) << path;
  }
  // A player's tap, as typed in the console.
  void tap(const std::string& name) {
    console_->run("tap " + name);
    frame();
  }
  std::string text(const std::string& name) {
    auto* o = engine::world().find(name, true);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<no " + name + ">";
  }
  bool shown(const std::string& name) {
    auto* o = engine::world().find(name, true);
    return o && o->activeInHierarchy();
  }

  // The shown words naming a figure: a text on its line just left of it, or just above it.
  std::string caption_of(const std::string& figure) {
    auto* f = engine::world().find(figure, true);
    if (!f) return "";
    const engine::Vec3 at = f->world_position();
    std::string found;
    engine::world().for_each_object([&](engine::GameObject* o) {
      auto* t = o->GetComponent<engine::Text>();
      if (o == f || !t || !o->activeInHierarchy() || t->text().find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") == std::string::npos)
        return;
      const engine::Vec3 p = o->world_position();
      const bool left = std::fabs(p.y - at.y) < 20 && p.x < at.x && at.x - p.x < 320;
      const bool above = std::fabs(p.x - at.x) < 40 && p.y > at.y && p.y - at.y < 70;
      if (left || above) found = t->text();
    });
    return found;
  }

  // The faults now, less the deliberate ones (a substring of the fault's line).
  void expect_clean(const std::string& state, const std::vector<std::string>& meant = {}) {
    frame(0);
    if (const char* dir = std::getenv("LAYOUT_SHOTS")) window_->save_png(std::string(dir) + "/" + state + ".png");
    for (const std::string& f : window_->layout_faults()) {
      bool ok = false;
      for (const auto& m : meant) ok = ok || f.find(m) != std::string::npos;
      if (!ok) ADD_FAILURE() << state << ": " << f;
    }
  }

  // A wheel stops wherever the result lies: turned any way, it leaves the table readable.
  void expect_clean_turned(const std::string& table, const std::vector<std::string>& wheels) {
    for (const std::string& name : wheels) {
      auto* wheel = engine::world().find(name, true);
      ASSERT_NE(wheel, nullptr) << name;
      const engine::Vec3 turn = wheel->rect().euler;
      for (const float angle : {15.f, 30.f, 45.f, 60.f, 75.f}) {
        wheel->rect().euler = {turn.x, turn.y, angle};
        expect_clean(table + " with " + name + " turned " + std::to_string(static_cast<int>(angle)));
      }
      wheel->rect().euler = turn;
    }
  }

  engine::TempFolder folder_;
  test_support::Backend backend_;
  std::unique_ptr<engine::WindowFrontEnd> window_;
  std::unique_ptr<net::SocketClient> socket_;
  engine::World::HookId hook_ = 0;
  std::ostringstream out_;
  std::unique_ptr<engine::ConsoleFrontEnd> console_;
};

constexpr const char* kPlayer = "VQ1234567890";

TEST_F(RoundLayoutTest, TheRouletteThroughARound) {
  control("roulettetest/config", {{"auto", false}});
  control("roulettetest/room", {{"round", 5}, {"seconds", 25}, {"history", {"4", "19", "37", "21", "0"}}});
  engine::world().load_scene("New_RouletteGame");
  ASSERT_TRUE(until_network([&] { return engine::world().active_scene_name() == "New_RouletteGame" && !shown("TurnOnDisplay"); }));
  settle();
  control("roulettetest/round", {{"seconds", 25}});
  settle();
  for (const char* name : {"17", "Red"}) tap(name);
  run(2);
  expect_clean("Roulette betting");
  control("roulettetest/timeup");
  ASSERT_TRUE(until([&] { return shown("TableOverlay"); }, 30));
  expect_clean("Roulette closed");
  control("roulettetest/win", {{"email", kPlayer}, {"amount", 3600}});
  control("roulettetest/result", {{"winNo", 17}});
  ASSERT_TRUE(until([&] { return text("Win") != "0"; }, 30)) << text("Win");
  settle();
  run(0.5);
  expect_clean("Roulette with a win");
  expect_clean_turned("Roulette", {"WheelDisk"});
}

TEST_F(RoundLayoutTest, AndarBaharThroughARound) {
  control("andartest/reset");
  control("andartest/config", {{"gametimer", 30}, {"round", 7}});
  enter("AndarBahar 1", "JoiningPanel");
  control("andartest/start");
  settle();
  for (const char* name : {"Left_100", "Spot_Andar", "Spot_K", "Spot_Diamond", "BetOkBtn"}) tap(name);
  settle();
  run(1);
  expect_clean("Andar Bahar betting");
  control("andartest/fix", {{"win_andhar_bahar", 0}, {"Andar_Card_List", {0, 14, 28, 42, 12}}, {"Bahar_Card_List", {2, 16, 30, 44}}, {"winNo", 25}});
  control("andartest/timeup");
  settle();
  run(1);
  expect_clean("Andar Bahar closed");
  control("andartest/result");
  ASSERT_TRUE(until([&] { return text("WinAmountText") != "0" && !text("WinAmountText").empty(); }, 30)) << text("WinAmountText");
  settle();
  run(0.5);
  expect_clean("Andar Bahar dealt with a win");
}

// Without bots and other players: their chips fly in at moments of the server's own clock.
TEST_F(RoundLayoutTest, DragonVsTigerThroughARound) {
  control("dragontest/config", {{"bettingMs", 2500}, {"resultMs", 300}, {"playerWinMs", 1000}, {"revealMs", 4000},
                                {"waitMs", 3000}, {"bots", false}, {"others", false}});
  control("dragontest/next", {{"winningSpot", 0}});
  enter("DragonScene", "LoadingPanel");
  control("dragontest/start");
  ASSERT_TRUE(paced([&] { return text("Phase") == "Start Time"; }));
  for (const char* name : {"Chip100", "DragonSpot", "TieSpot", "TigerSpot"}) tap(name);
  paced([] { return false; }, std::chrono::milliseconds(800));
  for (const char* figure : {"PlayerName", "Balance", "DragonTotal", "TieTotal", "TigerTotal", "DragonBet", "TieBet", "TigerBet"})
    EXPECT_NE(caption_of(figure), "") << figure << " \"" << text(figure) << "\" has no caption";
  expect_clean("Dragon vs Tiger betting");
  ASSERT_TRUE(paced([&] { return text("Phase") == "Time Up"; }));
  expect_clean("Dragon vs Tiger closed");
  // The cards as the result turns them, half a second before the chips are swept.
  const std::string card = text("DragonCard");
  ASSERT_TRUE(paced([&] { return text("DragonCard") != card; })) << card;
  run(0.5);
  expect_clean("Dragon vs Tiger showing its result");
  // The losing spots' chips at rest where the house takes them, then the winning spot's
  // where they are paid, each a moment before it is removed.
  run(1.2);
  expect_clean("Dragon vs Tiger with the losing chips taken");
  run(1.0);
  expect_clean("Dragon vs Tiger with the winning chips paid");
  // Each chip's sweep ends where it lands: the table then as it waits for the next round.
  ASSERT_TRUE(paced([&] {
    bool flying = false;
    engine::world().for_each_object([&](engine::GameObject* o) {
      flying = flying || (o->activeInHierarchy() && o->name().rfind("TableChip", 0) == 0 && !o->destroy_pending());
    });
    return !flying;
  }));
  expect_clean("Dragon vs Tiger swept");
}

TEST_F(RoundLayoutTest, FunTargetThroughARound) {
  control("funtargettest/reset");
  control("funtargettest/config", {{"round", 41}, {"history", {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 4, 7}}});
  enter("Fun Target", "JoiningPanel");
  control("funtargettest/start", {{"seconds", 20}});
  settle();
  for (const char* digit : {"3", "7", "0"}) press(digit);
  run(1);
  expect_clean("Fun Target betting");
  ASSERT_TRUE(until([&] { return text("Timer") == "0:0" || text("Timer") == "0:00" || text("Timer") == "0"; }, 30)) << text("Timer");
  settle();
  expect_clean("Fun Target closed");
  control("funtargettest/win", {{"email", kPlayer}, {"amount", 3600}});
  control("funtargettest/result", {{"winNo", 3}, {"winX", "2X"}});
  ASSERT_TRUE(until([&] { return text("WinText") != "0" && !text("WinText").empty(); }, 30)) << text("WinText");
  settle();
  run(0.5);
  expect_clean("Fun Target with a win");
  expect_clean_turned("Fun Target", {"Wheel"});
}

TEST_F(RoundLayoutTest, TripleChanceThroughARound) {
  control("tripletest/config", {{"auto", false}, {"round", 40}});
  enter("TripleFun2", "JoiningPanel");
  control("tripletest/start", {{"seconds", 15}});
  settle();
  for (const char* name : {"Chip50", "Single5", "Double45", "Section400", "Triple57", "BetOk"}) tap(name);
  settle();
  run(1);
  expect_clean("Triple Chance betting");
  ASSERT_TRUE(until([&] { return text("Timer") == "0"; }, 40)) << text("Timer");
  expect_clean("Triple Chance closed");
  control("tripletest/win", {{"playerId", kPlayer}, {"amount", 4500}});
  control("tripletest/end", {{"triple", 457}});
  ASSERT_TRUE(until([&] { return text("WinNo_txt") == "457"; }, 30)) << text("WinNo_txt");
  run(6);
  settle();
  expect_clean("Triple Chance with a win");
  expect_clean_turned("Triple Chance", {"OuterWheel", "MidWheel", "InnerWheel"});
}

TEST_F(RoundLayoutTest, BingoAfterADrawAndJokerAfterADeal) {
  engine::world().load_scene("Bingo");
  frames(2);
  for (const char* name : {"Stake1", "Stake2", "Stake3", "Start"}) tap(name);
  until_network([&] { return text("Number5") != "<no Number5>" && !text("Number5").empty() && text("Number5") != "0"; });
  run(6);
  settle();
  expect_clean("Bingo after a draw");
  engine::world().load_scene("JokerBonusGameScene");
  frames(2);
  for (const char* name : {"Bet", "Bet", "Deal"}) tap(name);
  settle();
  run(3);
  expect_clean("Joker Bonus after a deal");
}

}  // namespace
