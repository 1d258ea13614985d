/*
 * Calls the table's seating, chip recorder, stored profile, jar animation and chip flight directly
 * and checks the state they leave. The profile map, seat manager and start signal share one
 * object, and a player list handed to StartGame ends up in both the map and the seat array. The
 * fixture adds these on top of the ordinary table, whose chip selector the recorder test also
 * uses.
 */
#include "DragonScripts/Gameplay/Dormant.h"

#include <gtest/gtest.h>

#include "DragonScripts/Dragon.Utility/LocalPlayer.h"
#include "Shared/LocalPlayer.h"
#include "tests/DragonScripts/table_fixture.h"

namespace {

class Dormant : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    auto* holder = engine::world().create_object("Seats");
    profiles_ = holder->AddComponent<Dragon::Gameplay::PlayersProfile>();
    manager_ = holder->AddComponent<Dragon::Gameplay::PlayerManager>();
    start_ = holder->AddComponent<Dragon::Gameplay::StartGame>();
    step();
  }
  // Builds n players with consecutive ids from first on: players(2) gives p0 and p1, players(1, 5)
  // gives only p5.
  static json players(int n, int first = 0) {
    json list = json::array();
    for (int i = first; i < first + n; ++i) list.push_back({{"playerId", "p" + std::to_string(i)}, {"gameId", "2"}});
    return list;
  }
  Dragon::Gameplay::PlayersProfile* profiles_ = nullptr;
  Dragon::Gameplay::PlayerManager* manager_ = nullptr;
  Dragon::Gameplay::StartGame* start_ = nullptr;
};

// Player p6 finds all six seats taken: the limit is logged once, yet the map still gains a seventh
// entry. The start event fires once for the whole list, not once per player.
TEST_F(Dormant, SixSeatsAndTheSeventhPlayerOnlyInTheMap) {
  engine::LogCapture log;
  int started = 0;
  start_->OnGameStart.AddListener([&] { ++started; });
  start_->RegisterDataPlayers(players(7).dump());
  EXPECT_EQ(manager_->occupiedSpotIndex, (std::array<int, 6>{1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(profiles_->players.size(), 7u);
  EXPECT_EQ(started, 1);
  int limits = 0;
  for (const auto& l : log.lines()) limits += l.find("player Limit exceeded") != std::string::npos;
  EXPECT_EQ(limits, 1);
}

// The list is p0, p1, p0, p5. The repeated p0 stops the join, so p5 behind it gets neither a seat
// nor a map entry.
TEST_F(Dormant, APlayerSeatedTwiceEndsTheJoinThere) {
  json list = players(2);
  list.push_back(list[0]);
  list.push_back(players(1, 5)[0]);
  manager_->JoinGame(list.dump());
  EXPECT_EQ(profiles_->players.size(), 2u);
  EXPECT_EQ(manager_->occupiedSpotIndex, (std::array<int, 6>{1, 1, 0, 0, 0, 0}));
  manager_->AddPlayer(R"({"playerId":"q"})");
  manager_->RemovePlayer(R"({"playerId":"p0"})");
  // Text that does not parse must be tolerated and leave the other players in place.
  manager_->RemovePlayer("not json");
  EXPECT_TRUE(profiles_->GetPlayer("q"));
  EXPECT_FALSE(profiles_->GetPlayer("p0"));
  profiles_->ClearPlayer();
  EXPECT_TRUE(profiles_->players.empty());
}

// AddData is given no chip, so the 500 in each entry comes from the selector. Equal calls are not
// merged, and both ends of the spawn range are allowed.
TEST_F(Dormant, TheRecorderAddsOneEntryPerCallWithASpawnNumberFromOneToFive) {
  PlayAreaScript::Instance->BetValueSelect(500);
  for (int i = 0; i < 3; ++i) chips()->AddData(Shared::Spot::middle, {1, 2, 0});
  ASSERT_EQ(chips()->betSpots.chipDetails.size(), 3u);
  for (const auto& d : chips()->betSpots.chipDetails) {
    EXPECT_EQ(d.chip, Shared::Chip::Chip500);
    EXPECT_EQ(d.spot, Shared::Spot::middle);
    EXPECT_EQ(d.target, (engine::Vec3{1, 2, 0}));
    EXPECT_GE(d.spawnNo, 1);
    EXPECT_LE(d.spawnNo, 5);
  }
}

TEST_F(Dormant, TheTablesOwnProfileDefaultsToTheDeviceIdentifier) {
  Dragon::Utility::LocalPlayer::LoadGame();
  EXPECT_EQ(Dragon::Utility::LocalPlayer::balance, "10000");
  EXPECT_EQ(Dragon::Utility::LocalPlayer::deviceId, ::LocalPlayer::DeviceUniqueIdentifier());
  EXPECT_EQ(Dragon::Utility::LocalPlayer::userName, "Guest:" + ::LocalPlayer::DeviceUniqueIdentifier());
  EXPECT_FALSE(Dragon::Utility::LocalPlayer::profilePic);
  Dragon::Utility::LocalPlayer::balance = "77";
  Dragon::Utility::LocalPlayer::SaveGame();
  // Emptying the field in memory shows that the 77 read next comes from the saved profile.
  Dragon::Utility::LocalPlayer::balance.clear();
  Dragon::Utility::LocalPlayer::LoadGame();
  EXPECT_EQ(Dragon::Utility::LocalPlayer::balance, "77");
  EXPECT_EQ(Dragon::Utility::LocalPlayer::profilePic, "");
}

// Both animation names are registered first; argument 4 must pick "anim2_6" on track 0 without
// looping.
TEST_F(Dormant, TheJarPlaysItsAnimationOnceOnTheFirstTrack) {
  auto* jar_obj = engine::world().create_object("Jar");
  auto* skeleton = jar_obj->AddComponent<engine::SkeletonAnimation>();
  skeleton->add_animation_data("anim2_6", engine::Seconds(1)).add_animation_data("anim2_5", engine::Seconds(1));
  auto* jar = jar_obj->AddComponent<Dragon::Gameplay::JarAnimation>();
  step();
  jar->PlayAnimation(4);
  EXPECT_EQ(skeleton->current_animation(0), "anim2_6");
  EXPECT_FALSE(skeleton->current_loop(0));
  auto* chip = engine::world().create_object("AChip");
  Dragon::Gameplay::ChipModel model(chip, engine::Seconds(0.5), engine::Ease::Linear, Shared::Chip::Chip50, 2);
  model.MoveChipto({100, 0, 0});
  // Runs past the 0.5 s flight, so the chip must have reached its target.
  run(0.6);
  EXPECT_EQ(chip->world_position(), (engine::Vec3{100, 0, 0}));
}

}  // namespace
