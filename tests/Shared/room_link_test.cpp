#include "Shared/GameRoomLink.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "AndarBahar/AndarBahar_Server/AndarBahar_ServerStuff.h"
#include "DragonScripts/Dragon.ServerStuff/ServerStuff.h"
#include "FunTargetScripts/FunTarget_ServerStuff.h"
#include "Roulette/Server/Roulette_ServerStuff.h"
#include "TripleChanceScripts/TripleChance_Server/TripleChance_ServerStuff.h"
#include "Shared/SocketLookup.h"
#include "tests/Shared/room_fixture.h"

namespace {

// What the rooms' receivers saw: "event" or "event<payload>".
struct Heard {
  std::vector<std::string> items;
  int count(const std::string& what) const {
    int n = 0;
    for (const auto& i : items) n += i == what;
    return n;
  }
};

class RoomLinkTest : public RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    auto& prefs = engine::Preferences::instance();
    prefs.set_string("email", "1234567890");
    prefs.set_float("points", 2500.f);
    // Room 7's own rounds and join reply stay quiet: these tests play the server themselves.
    ASSERT_EQ(backend_.post("/api/roulettetest/config", {{"auto", false}, {"join", false}}).status, 200);
    for (const char* name : {"MainScene", "Login"})
      engine::world().register_scene(name, [](engine::Scene& s) { s.create("Screen"); });
    add_room<Roulette::ServerStuff::Roulette_ServerRequest, Roulette::ServerStuff::Roulette_ServerResponse>(
        "New_RouletteGame");
    add_room<AndarBahar::ServerStuff::AndarBahar_ServerRequest, AndarBahar::ServerStuff::AndarBahar_ServerResponse>(
        "AndarBahar 1");
    add_room<Dragon::ServerStuff::ServerRequest, Dragon::ServerStuff::ServerResponse>("DragonScene");
    add_room<FunTarget::ServerStuff::FunTarget_ServerRequest, FunTarget::ServerStuff::FunTarget_ServerResponse>(
        "Fun Target");
    add_room<TripleChance::ServerStuff::TripleChance_ServerRequest,
             TripleChance::ServerStuff::TripleChance_ServerResponse>("TripleFun2");
  }

  // A room scene: the two link components on one object, every receiver recording.
  template <class Request, class Response>
  void add_room(const std::string& scene) {
    engine::world().register_scene(scene, [this](engine::Scene& s) {
      auto* obj = s.create("ServerStuff");
      auto* request = obj->AddComponent<Request>();
      auto* response = obj->AddComponent<Response>();
      if (!use_lookup_) {
        request->socket = client_.get();
        response->socket = client_.get();
      }
      response->serverRequest = request;
      for (const auto& e : response->config().events) {
        response->Handle(e.name, [this, name = e.name](const std::string& data) {
          if (on_receive_) on_receive_(name, data);
          heard_.items.push_back(data.empty() ? name : name + data);
        });
      }
      response->Handle("disconnected", [this](const std::string&) { heard_.items.push_back("disconnected"); });
      response_ = response;
      request_ = request;
    });
  }

  // Loads a room and waits until the server has its join.
  void enter(const std::string& scene, int joins = 1) {
    engine::world().load_scene(scene);
    ASSERT_TRUE(frames_until([&] { return engine::world().active_scene_name() == scene; }));
    ASSERT_TRUE(server_got("RegisterPlayer", joins));
  }
  void push(const std::string& event, const nlohmann::json& data = nullptr) { backend_.push(sid(), event, data); }
  bool scene_becomes(const std::string& name) {
    return frames_until([&] { return engine::world().active_scene_name() == name; });
  }
  // Handlers of the room's own names, whoever registered them.
  std::size_t handlers_of(const Shared::RoomConfig& config) const {
    std::size_t n = client_->handler_count("open") + client_->handler_count("disconnected");
    for (const auto& e : config.events) n += client_->handler_count(e.name);
    return n;
  }

  bool use_lookup_ = false;  // the rooms find the provided client themselves
  Heard heard_;
  std::function<void(const std::string&, const std::string&)> on_receive_;
  engine::Weak<Shared::RoomResponse> response_;
  engine::Weak<Shared::RoomRequest> request_;
};

TEST_F(RoomLinkTest, EachRoomJoinsWithThePlayerRecordInFieldOrder) {
  const struct {
    const char* scene;
    const char* gameId;
  } rooms[] = {{"New_RouletteGame", "7"}, {"AndarBahar 1", "3"}, {"DragonScene", "2"}, {"Fun Target", "8"},
               {"TripleFun2", "6"}};
  int joins = 0;
  for (const auto& room : rooms) {
    SCOPED_TRACE(room.scene);
    enter(room.scene, ++joins);
    const auto sent = backend_.sent(sid(), "RegisterPlayer")["events"];
    ASSERT_EQ(static_cast<int>(sent.size()), joins);
    EXPECT_EQ(sent.back()["data"], (nlohmann::json{{"playerId", "VQ1234567890"}, {"profilePic", ""},
                                                   {"balance", "VQ"}, {"gameId", room.gameId}}));
  }
  // On the wire the four fields stand in their declared order.
  int in_order = 0;
  const auto frames = backend_.sent(sid())["frames"];
  ASSERT_FALSE(frames.empty());
  for (const auto& frame : frames) {
    const std::string f = frame.get<std::string>();
    if (f.find("RegisterPlayer") == std::string::npos) continue;
    EXPECT_NE(f.find(R"({"playerId":"VQ1234567890","profilePic":"","balance":"VQ","gameId":")"), std::string::npos)
        << f;
    ++in_order;
  }
  EXPECT_EQ(in_order, joins) << frames.dump();
}

TEST_F(RoomLinkTest, RoomEventsReachTheirReceiversAndOnlyTheFirstSyncCounts) {
  engine::LogCapture log;
  enter("New_RouletteGame");
  auto* roulette = dynamic_cast<Roulette::ServerStuff::Roulette_ServerResponse*>(response_.get());
  ASSERT_NE(roulette, nullptr);
  EXPECT_EQ(Roulette::ServerStuff::Roulette_ServerResponse::instance.get(), roulette);

  push("OnCurrentTimer", {{"gametimer", 20}, {"RoundCount", 41}});
  push("OnCurrentTimer", {{"gametimer", 19}, {"RoundCount", 41}});
  push("OnTimerStart", {{"result", 25}});
  push("OnWait");
  ASSERT_TRUE(frames_until([&] { return heard_.count("OnWait") == 1; }));
  EXPECT_EQ(heard_.items, (std::vector<std::string>{R"(OnCurrentTimer{"RoundCount":41,"gametimer":20})",
                                                     R"(OnTimerStart{"result":25})", "OnWait"}));
  EXPECT_TRUE(roulette->on_current);
  EXPECT_TRUE(roulette->fromroulettecurrent);
  EXPECT_EQ(roulette->rouletterounds, 1);
  EXPECT_TRUE(log.contains(R"(----------Timer Start is Called-----------{"result":25})"));
  EXPECT_TRUE(log.contains("----------On Wait is Called-----------"));
}

// Loaded on top of the lobby, the room takes over the screen at its first sync.
TEST_F(RoomLinkTest, ARoomLoadedOnTopReplacesTheLobbyAtItsFirstSync) {
  engine::world().load_scene("MainScene");
  ASSERT_TRUE(scene_becomes("MainScene"));
  engine::world().load_scene("Fun Target", engine::LoadMode::Additive);
  ASSERT_TRUE(server_got("RegisterPlayer"));
  EXPECT_EQ(engine::world().active_scene_name(), "MainScene");
  push("OnCurrentTimer", {{"gametimer", 20}, {"RoundCount", 7}});
  ASSERT_TRUE(scene_becomes("Fun Target"));
  ASSERT_TRUE(frames_until([] { return !engine::world().is_loaded("MainScene"); }));
  EXPECT_TRUE(FunTarget::ServerStuff::FunTarget_ServerResponse::instance->fromcurrent);
}

TEST_F(RoomLinkTest, DragonJoinsOnEveryOpenAndHandlesEveryCurrentTimer) {
  enter("DragonScene");
  push("OnCurrentTimer", {{"balance", "10"}});
  push("OnCurrentTimer", {{"balance", "20"}});
  // Both are handled (the room's own state at the join comes as well).
  ASSERT_TRUE(frames_until([&] {
    return heard_.count(R"(OnCurrentTimer{"balance":"10"})") == 1 && heard_.count(R"(OnCurrentTimer{"balance":"20"})") == 1;
  }));

  backend_.drop(sid());  // the link comes back by itself and reports "open" twice
  ASSERT_TRUE(frames_until(
      [&] { return backend_.wait_sent("latest", "RegisterPlayer", 2, std::chrono::milliseconds(1)); }));
  const auto joins = backend_.sent("latest", "RegisterPlayer")["events"];
  EXPECT_EQ(joins[0]["data"]["gameId"], "2");
}

// The server forgets a room's players with their link; the others join again once.
TEST_F(RoomLinkTest, ARoomJoinsOnceMoreOnANewLink) {
  enter("New_RouletteGame");
  const std::string old_link = sid();
  backend_.drop(old_link);
  ASSERT_TRUE(frames_until([&] { return !sid().empty() && sid() != old_link && client_->is_link_up(); }));
  ASSERT_TRUE(server_got("RegisterPlayer"));
  settle();
  EXPECT_EQ(sent_count("RegisterPlayer"), 1);  // once, though "open" came twice
  push("OnTimerStart", {{"result", 25}});
  ASSERT_TRUE(frames_until([&] { return heard_.count(R"(OnTimerStart{"result":25})") == 1; }));
}

// A round that started while the link was down still counts: the rejoin's sync tells how
// many, and only the rooms' counters hear of them.
TEST_F(RoomLinkTest, RoundsStartedWhileTheLinkWasDownStillCount) {
  enter("New_RouletteGame");
  auto* room = Roulette::ServerStuff::Roulette_ServerResponse::instance.get();
  ASSERT_NE(room, nullptr);
  push("OnCurrentTimer", {{"gametimer", 20}, {"previousWins", nlohmann::json::array()}, {"RoundCount", 5}});
  ASSERT_TRUE(frames_until([&] { return room->on_current; }));
  room->rouletterounds = 5;  // as the table's sync sets it
  push("OnTimerStart", {{"result", 25}});
  ASSERT_TRUE(frames_until([&] { return room->rouletterounds == 6; }));

  const std::string old_link = sid();
  backend_.drop(old_link);
  ASSERT_TRUE(frames_until([&] { return !sid().empty() && sid() != old_link && client_->is_link_up(); }));
  ASSERT_TRUE(server_got("RegisterPlayer"));  // on the new link
  // The server answers the join with its sync: two rounds began meanwhile.
  push("OnCurrentTimer", {{"gametimer", 20}, {"previousWins", nlohmann::json::array()}, {"RoundCount", 8}});
  ASSERT_TRUE(frames_until([&] { return room->rouletterounds == 8; }));
  settle();
  EXPECT_EQ(heard_.count(R"(OnTimerStart{"result":25})"), 1);
  EXPECT_EQ(heard_.count("OnTimerStart"), 0) << "no receiver runs for a missed round";
  // Only the rejoin's sync counts; later ones are ignored as before, and counting goes on.
  push("OnCurrentTimer", {{"gametimer", 20}, {"previousWins", nlohmann::json::array()}, {"RoundCount", 12}});
  push("OnTimerStart", {{"result", 25}});
  ASSERT_TRUE(frames_until([&] { return heard_.count(R"(OnTimerStart{"result":25})") == 2; }));
  EXPECT_EQ(room->rouletterounds, 9);
}

TEST_F(RoomLinkTest, DragonsOwnMessages) {
  enter("DragonScene");
  auto* dragon = Dragon::ServerStuff::ServerRequest::instance.get();
  ASSERT_NE(dragon, nullptr);
  dragon->OnChipMove({1.5f, -2.f, 0.f}, Shared::Chip::Chip500, Shared::Spot::right);
  dragon->OnHistoryRecordGame();
  dragon->OnTest();
  ASSERT_TRUE(server_got("test"));
  const auto moves = backend_.sent(sid(), "OnChipMove")["events"];
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0]["data"], (nlohmann::json{{"playerId", "0"}, {"chip", 500}, {"spot", 2},
                                              {"position", {{"x", 1.5}, {"y", -2.0}, {"z", 0.0}}}}));
  EXPECT_FALSE(backend_.sent(sid(), "OnHistoryRecord")["events"][0]["hasData"].get<bool>());
}

TEST_F(RoomLinkTest, TheLeaveEchoRemovesEveryHandlerAndPicksTheNextScene) {
  const struct {
    int reload, thrownOut;
    const char* next;
  } cases[] = {{0, 0, "MainScene"}, {0, 1, "Login"}, {1, 1, "New_RouletteGame"}};
  int joins = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.next);
    enter("New_RouletteGame", ++joins);
    auto& prefs = engine::Preferences::instance();
    prefs.set_int("rreload", c.reload);
    prefs.set_int("rthrownout", c.thrownOut);
    EXPECT_EQ(handlers_of(Roulette::ServerStuff::RouletteRoom()), 10u);  // open, disconnected and 8 events

    client_->emit("onleaveRoom");  // as the table's exit does; the server echoes it
    ASSERT_TRUE(frames_until([&] { return handlers_of(Roulette::ServerStuff::RouletteRoom()) == 0; }));
    if (c.reload == 1) {
      // The same room again: it registers once more and joins again.
      ASSERT_TRUE(server_got("RegisterPlayer", ++joins));
      ASSERT_TRUE(frames_until([&] { return handlers_of(Roulette::ServerStuff::RouletteRoom()) == 10; }));
      EXPECT_EQ(prefs.get_int("rreload"), 0);
      client_->emit("onleaveRoom");
      ASSERT_TRUE(frames_until([&] { return handlers_of(Roulette::ServerStuff::RouletteRoom()) == 0; }));
      ASSERT_TRUE(scene_becomes("Login"));  // thrown-out still set
    } else {
      ASSERT_TRUE(scene_becomes(c.next));
    }
    // A later room event reaches nobody.
    heard_.items.clear();
    push("OnTimerStart", {{"result", 25}});
    settle();
    EXPECT_TRUE(heard_.items.empty());
  }
}

// Each room's echo reads its own keys: a reload key at 1 brings the room back (and goes
// to 0), a thrown-out key at 1 leads to "Login".
TEST_F(RoomLinkTest, EachRoomsLeaveEchoReadsItsOwnKeys) {
  const struct {
    const char* scene;
    const char* key;
    const char* next;
  } cases[] = {
      {"AndarBahar 1", "areload", "AndarBahar 1"}, {"AndarBahar 1", "athrownout", "Login"},
      {"Fun Target", "reload", "Fun Target"},      {"Fun Target", "thrownout", "Login"},
      {"TripleFun2", "treload", "TripleFun2"},     {"TripleFun2", "tthrownout", "Login"},
  };
  auto& prefs = engine::Preferences::instance();
  int joins = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    enter(c.scene, ++joins);
    prefs.set_int(c.key, 1);
    client_->emit("onleaveRoom");
    if (std::string(c.next) == c.scene) {
      ASSERT_TRUE(server_got("RegisterPlayer", ++joins));  // joined again
      EXPECT_EQ(prefs.get_int(c.key), 0);
      client_->emit("onleaveRoom");
      ASSERT_TRUE(scene_becomes("MainScene"));
    } else {
      ASSERT_TRUE(scene_becomes(c.next));
      prefs.set_int(c.key, 0);
    }
  }
}

TEST_F(RoomLinkTest, ARoomThatLeavesWithoutEchoLeavesNoHandlerBehind) {
  // The lobby's own handler of "open" stays: removal goes by owner.
  client_->on("open", {this, "lobby"}, [](const std::string&, const nlohmann::json&) {});
  enter("DragonScene");
  EXPECT_EQ(handlers_of(Dragon::ServerStuff::DragonRoom()), 15u);
  engine::world().load_scene("MainScene");  // the table's exit: no echo awaited
  ASSERT_TRUE(scene_becomes("MainScene"));
  EXPECT_EQ(handlers_of(Dragon::ServerStuff::DragonRoom()), 1u);
  EXPECT_EQ(client_->handler_count("open"), 1u);

  // The roulette's "disconnected" loads the lobby; its handlers go with its scene.
  enter("New_RouletteGame", 2);
  push("disconnected");
  ASSERT_TRUE(scene_becomes("MainScene"));
  EXPECT_EQ(handlers_of(Roulette::ServerStuff::RouletteRoom()), 1u);
}

TEST_F(RoomLinkTest, TheRoomsDifferences) {
  // Andar Bahar: notices registered after its events; "disconnected" runs the table's back
  // button, and the echo leaves as for the others.
  enter("AndarBahar 1");
  push("disconnected");
  ASSERT_TRUE(frames_until([&] { return heard_.count("disconnected") == 1; }));
  EXPECT_FALSE(response_->isConnected);
  auto* andar = dynamic_cast<AndarBahar::ServerStuff::AndarBahar_ServerRequest*>(request_.get());
  ASSERT_NE(andar, nullptr);
  EXPECT_EQ(andar->username, "VQ1234567890");
  client_->emit("onleaveRoom");
  ASSERT_TRUE(scene_becomes("MainScene"));
  EXPECT_EQ(handlers_of(AndarBahar::ServerStuff::AndarBaharRoom()), 0u);

  // Fun Target: the echo takes its own "OnWinNo" handler, not another room's.
  client_->on("OnWinNo", {this, "other room"}, [](const std::string&, const nlohmann::json&) {});
  enter("Fun Target", 2);
  push("OnTimerStart", {{"result", 25}});
  ASSERT_TRUE(frames_until([&] { return heard_.count(R"(OnTimerStart{"result":25})") == 1; }));
  auto* fun = FunTarget::ServerStuff::FunTarget_ServerResponse::instance.get();
  ASSERT_NE(fun, nullptr);
  EXPECT_EQ(fun->roundcounttillnow, 1);
  client_->emit("onleaveRoom");
  ASSERT_TRUE(scene_becomes("MainScene"));
  EXPECT_EQ(client_->handler_count("OnWinNo"), 1u);
  client_->off("OnWinNo", {this, "other room"});

  // Triple Chance counts rounds and keeps no scene switch of its own.
  enter("TripleFun2", 3);
  push("OnTimerStart", {{"result", 25}});
  push("OnTimerStart", {{"result", 25}});
  ASSERT_TRUE(frames_until([&] { return heard_.count(R"(OnTimerStart{"result":25})") == 3; }));
  EXPECT_EQ(TripleChance::ServerStuff::TripleChance_ServerResponse::instance->tripleround, 2);
  EXPECT_TRUE(TripleChance::ServerStuff::TripleChance_ServerResponse::TimerStart);
}

TEST_F(RoomLinkTest, AFailedFirstSyncLetsTheNextOneSync) {
  enter("New_RouletteGame");
  int syncs = 0;
  on_receive_ = [&](const std::string& event, const std::string&) {
    if (event == "OnCurrentTimer" && ++syncs == 1) throw std::runtime_error("unreadable payload");
  };
  push("OnCurrentTimer", {{"gametimer", "soon"}});
  push("OnCurrentTimer", {{"gametimer", 12}});
  push("OnCurrentTimer", {{"gametimer", 11}});
  ASSERT_TRUE(frames_until([&] { return syncs == 2; }));
  settle();
  EXPECT_EQ(syncs, 2);
  EXPECT_TRUE(response_->on_current);
}

TEST_F(RoomLinkTest, TheRequestSideSends) {
  enter("TripleFun2");
  auto* request = request_.get();
  std::vector<std::string> replies;
  request->SendEvent("roomtest.ask", engine::json{{"id", 1}}, [&](const std::string& t) { replies.push_back(t); },
                     "roomtest.answer");
  request->SendEvent("roomtest.echo", [&](const std::string& t) { replies.push_back(t); });
  request->SendEvent("roomtest.echo");
  ASSERT_TRUE(frames_until([&] { return replies.size() == 2; }));
  settle();
  EXPECT_EQ(replies.size(), 2u);
  EXPECT_EQ(sent_count("roomtest.echo"), 2);
  EXPECT_EQ(client_->handler_count("roomtest.answer") + client_->handler_count("roomtest.echo"), 0u);

  request->isApplicationPaused = true;
  request->SendEvent("roomtest.echo", [&](const std::string& t) { replies.push_back(t); });
  EXPECT_EQ(client_->handler_count("roomtest.echo"), 0u);

  // The screen's own lasting listener goes with the room's scene.
  request->ListenEvent("OnTimeUp", [&](const std::string&) {});
  EXPECT_EQ(client_->handler_count("OnTimeUp"), 2u);
  engine::world().load_scene("MainScene");
  ASSERT_TRUE(scene_becomes("MainScene"));
  EXPECT_EQ(client_->handler_count("OnTimeUp"), 0u);
}

TEST_F(RoomLinkTest, ARoomThatIsGoneGetsNoReplyAndSendsNoMore) {
  enter("New_RouletteGame");
  int called = 0;
  auto count = [&](const std::string&) { ++called; };
  request_->SendEvent("roomtest.slow", engine::json{{"id", 1}}, count);  // on the wire
  request_->SendEvent("roomtest.slow", engine::json{{"id", 2}}, count);  // waiting its turn
  engine::world().load_scene("MainScene");
  ASSERT_TRUE(scene_becomes("MainScene"));
  // The first one's answer is still taken off the line, by nobody.
  ASSERT_TRUE(frames_until([&] { return client_->handler_count("roomtest.slow") == 0; }));
  settle();
  EXPECT_EQ(called, 0);
  EXPECT_EQ(sent_count("roomtest.slow"), 1);
}

// The rooms take the persistent connection's client; once it is withdrawn at quit, a room
// going afterwards touches it no more.
TEST_F(RoomLinkTest, RoomsFindTheProvidedClientAndLetGoOfAWithdrawnOne) {
  use_lookup_ = true;
  Shared::ProvideSocketClient(client_.get());
  enter("New_RouletteGame");
  EXPECT_EQ(response_->socket, client_.get());
  EXPECT_EQ(handlers_of(Roulette::ServerStuff::RouletteRoom()), 10u);

  Shared::WithdrawSocketClient(client_.get());
  EXPECT_EQ(Shared::FindSocketClient(), nullptr);
  engine::world().remove_hook(hook_);
  client_.reset();
  engine::world().load_scene("MainScene");
  ASSERT_TRUE(scene_becomes("MainScene"));
}

struct Coins {
  int coins = 0;
  ENGINE_RECORD(Coins, coins)
};

TEST_F(RoomLinkTest, TypedListenPassesDataOnlyForStatus200) {
  enter("AndarBahar 1");
  std::vector<int> got;
  int failures = 0;
  request_->ListenEvent<Coins>(
      "roomtest.profile", [&](const Coins& c) { got.push_back(c.coins); }, [&] { ++failures; });
  push("roomtest.profile", {{"status", 200}, {"message", "ok"}, {"data", {{"coins", 75}}}});
  push("roomtest.profile", {{"status", 500}, {"message", "down"}, {"data", {{"coins", 1}}}});
  push("roomtest.profile", {{"status", 200}, {"data", {{"coins", "many"}}}});  // unreadable: dropped
  push("roomtest.profile", {{"status", 200}, {"data", {{"coins", 80}}}});
  ASSERT_TRUE(frames_until([&] { return got.size() == 2; }));
  settle();
  EXPECT_EQ(got, (std::vector<int>{75, 80}));
  EXPECT_EQ(failures, 0);  // each caller shows its own failure
}

}  // namespace
