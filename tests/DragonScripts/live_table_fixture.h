// The Dragon vs Tiger table against its own test server over loopback, with the balance
// request going to the same server, short round timings and the player's account 1
// (balance 5000). For the stake and balance tests. Test thread only.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "DragonScripts/Gameplay/Timer.h"
#include "DragonScripts/UI/UiHandler.h"
#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "Shared/AppSettings.h"
#include "Shared/SocketLookup.h"
#include "engine/console.h"
#include "engine/platform.h"
#include "engine/ui.h"
#include "scenes/lobby_scenes.h"
#include "tests/Shared/room_fixture.h"

class LiveTable : public RoomFixture {
 protected:
  using json = nlohmann::json;
  static constexpr const char* kPlayer = "VQ1234567890";

  void SetUp() override {
    RoomFixture::SetUp();
    engine::install_fake_platform();
    Shared::ProvideSocketClient(client_.get());
    Shared::AppSettings::Get().host = backend_.base_url();
    // Requests are timed on the driven clock, which runs far ahead of the network here.
    Shared::AppSettings::Get().http_timeout = std::chrono::milliseconds(600000);
    engine::Preferences::instance().set_string("email", "1234567890");
    UserDetail::UserId = 1;
    config({{"bettingMs", 1500}, {"resultMs", 150}, {"playerWinMs", 300}, {"revealMs", 1500}, {"waitMs", 400},
            {"botsMs", 100}, {"othersMs", 200}});
    engine::world().register_scene("DragonScene", scenes::build_dragon_scene);
    engine::world().register_scene("MainScene", [](engine::Scene& s) { s.create("Lobby"); });
    console_ = std::make_unique<engine::ConsoleFrontEnd>(out_);
  }
  void TearDown() override {
    console_.reset();
    UserDetail::UserId = 0;
    RoomFixture::TearDown();
  }

  void config(const json& c) { backend_.post("/api/dragontest/config", c); }
  json state() const { return backend_.get("/api/dragontest/state").json(); }
  double account() const { return state()["balances"].value(kPlayer, -1.0); }

  // Into the room; true once the join's balance is shown.
  bool enter() {
    engine::world().load_scene("DragonScene");
    return frames_until([&] { return ui() && !ui()->isLoading; });
  }
  void leave() {
    console_->run("tap ExitBtn");
    frames_until([&] { return engine::world().active_scene_name() == "MainScene"; });
  }
  void pick(int chip) { console_->run("tap Chip" + std::to_string(chip)); }
  void tap(const std::string& spot) { console_->run("tap " + spot + "Spot"); }
  bool betting_open() const {
    auto* t = Dragon::Gameplay::Timer::Instance.get();
    return t && !t->is_a_FirstRound && text("Phase") == "Start Time";
  }

  Dragon::UI::UiHandler* ui() const { return Dragon::UI::UiHandler::Instance.get(); }
  double shown() const { return ui() ? ui()->stakes.Shown() : -1; }
  std::string text(const std::string& name) const {
    engine::GameObject* found = nullptr;
    engine::world().for_each_object([&](engine::GameObject* o) {
      if (!found && o->name() == name && !o->destroy_pending()) found = o;
    });
    auto* t = found ? found->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }

  std::ostringstream out_;
  std::unique_ptr<engine::ConsoleFrontEnd> console_;
};
