// The Dragon vs Tiger table built from its scene on the driven clock, without a connection:
// room events are handed to the response side as the link would hand them over. Test
// thread only.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "DragonScripts/Dragon.ServerStuff/ServerStuff.h"
#include "DragonScripts/Gameplay/Bots.h"
#include "DragonScripts/Gameplay/Chips.h"
#include "DragonScripts/Gameplay/MainPlayer.h"
#include "DragonScripts/Gameplay/PlayArea.h"
#include "DragonScripts/Gameplay/RoundWinningHandler.h"
#include "DragonScripts/Gameplay/Timer.h"
#include "DragonScripts/UI/UiHandler.h"
#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/temp_folder.h"
#include "engine/world.h"
#include "scenes/lobby_scenes.h"

// Each test gets a freshly built table; the finders and accessors below look things up again on
// every call, so a test may use them across a scene change.
class TableFixture : public ::testing::Test {
 protected:
  using json = nlohmann::json;
  static constexpr double kFrame = 1.0 / 60;

  // The user id, preferences folder and random seed are set before the scene loads, so that
  // whatever the table reads or draws while it is built is the same on every run.
  void SetUp() override {
    engine::world().reset();
    engine::install_fake_platform();
    engine::Preferences::reset_for_tests(temp_.path());
    engine::seed_random(7);
    UserDetail::UserId = 41;
    engine::world().register_scene("DragonScene", scenes::build_dragon_scene);
    // A bare scene under this name, so that loading it succeeds without the whole lobby being
    // built.
    engine::world().register_scene("MainScene", [](engine::Scene& s) { s.create("Lobby"); });
    engine::world().load_scene("DragonScene");
    step();
    step();
  }
  // Runs before temp_ is destroyed, so the world is torn down while the preferences folder still
  // exists. UserId is static and would otherwise carry over into the next test.
  void TearDown() override {
    engine::world().reset();
    UserDetail::UserId = 0;
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::world().step(engine::Seconds(kFrame));
  }
  void run(double seconds) { engine::world().run_for(engine::Seconds(seconds), engine::Seconds(kFrame)); }

  // Steps no frame: a test that checks something done in a frame's update must call step() or
  // run() itself.
  void deliver(const std::string& event, const json& payload = json::object()) {
    response()->Deliver(event, payload.dump());
  }
  // The payload goes through untouched, so it need not be valid JSON.
  void deliver_text(const std::string& event, const std::string& payload) { response()->Deliver(event, payload); }

  static json bots(int n, int win = 0) {
    json list = json::array();
    for (int i = 0; i < n; ++i)
      list.push_back({{"name", "bot" + std::to_string(i)}, {"balance", 1000.5 + i}, {"win", win}, {"avatarNumber", i}});
    return list;
  }
  // A join that succeeds, with this balance.
  void join(const std::string& balance = "10000") {
    // The balance travels as a JSON string here, while answer() sends it as a number.
    deliver("OnCurrentTimer",
            {{"previousWins", {0, 1, 2}}, {"botsBetsDetails", bots(6)}, {"balance", balance}, {"RandomWinAmount", 0}});
  }
  // A join, then betting opens.
  void betting(const std::string& balance = "10000") {
    join(balance);
    deliver("OnTimerStart");
    step();
  }
  void tap(const std::string& spot) {
    engine::Input::tap_collider(find(spot)->GetComponent<engine::Collider2D>());
    step();
  }

  // The server's answer to the oldest chip waiting for one, as a server that has not seen
  // the younger ones yet: 200 with the balance after it, or a refusal with the one before.
  void answer(int status = 200) {
    // The assertion ends only this helper, not the calling test, when no chip is waiting.
    const auto sent = ui()->stakes.InState(Shared::StakeState::Sent);
    ASSERT_FALSE(sent.empty());
    // Chips on their way are already off the shown balance, so they are added back before the
    // oldest is charged. With 10000 and chips of 100 and 50 sent, 9850 is shown: accepting the
    // first reports 9850 + 150 - 100 = 9900, refusing it reports 10000.
    const double balance =
        ui()->stakes.Shown() + ui()->stakes.Total(Shared::StakeState::Sent) - (status == 200 ? sent[0].amount : 0);
    deliver("OnChipMove", {{"status", status}, {"message", status == 200 ? "chip accepted" : "refused"},
                           {"data", {{"balance", balance}}}});
    step();
  }
  // A tap whose chip goes out and is taken.
  void bet(const std::string& spot) {
    // The 0.15 seconds let the chip reach the Sent state, which answer() needs.
    tap(spot);
    run(0.15);
    answer();
  }

  engine::GameObject* find(const std::string& name) const {
    engine::GameObject* found = nullptr;
    engine::world().for_each_object([&](engine::GameObject* o) {
      // Objects about to be destroyed are passed over, so one made anew under the same name is
      // found instead.
      if (!found && o->name() == name && !o->destroy_pending()) found = o;
    });
    return found;
  }
  std::string text(const std::string& name) const {
    auto* o = find(name);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  std::string sprite(const std::string& name) const {
    auto* o = find(name);
    auto* i = o ? o->GetComponent<engine::Image>() : nullptr;
    return i ? i->sprite() : "<none>";
  }
  bool shown(const std::string& name) const {
    auto* o = find(name);
    return o && o->activeInHierarchy();
  }
  std::size_t chips_on(const std::string& spot) const {
    std::size_t n = 0;
    if (auto* o = find(spot + "Chips"))
      for (const auto& c : o->children()) n += c->destroy_pending() ? 0 : 1;
    return n;
  }

  Dragon::ServerStuff::ServerResponse* response() const {
    return find("Table")->GetComponent<Dragon::ServerStuff::ServerResponse>();
  }
  Dragon::UI::UiHandler* ui() const { return Dragon::UI::UiHandler::Instance.get(); }
  Dragon::Gameplay::Timer* timer() const { return Dragon::Gameplay::Timer::Instance.get(); }
  Dragon::Gameplay::ChipController* chips() const { return Dragon::Gameplay::ChipController::Instance.get(); }

  engine::TempFolder temp_;
};
