/*
 * Checks what the table scene shows after a result: the row of past numbers, the delayed pop-up,
 * the ring of the last five, the placed-bets label and the music button. Results enter either as a
 * push on the OnNumber event or through the gateway's LastFive call. The tests then let simulated
 * time pass where a display animates or updates by frame, and look the objects up by name.
 */
#include "Scripts/Components/Displays.h"

#include <gtest/gtest.h>

#include "Common/TableRoulette/GameManager.h"
#include "Scripts/Infrastructure/Gateways.h"
#include "engine/audio.h"
#include "scenes/scene_kit.h"
#include "tests/Scripts/table_fixture.h"

namespace {

using table_test::TableFixture;

class TableDisplays : public TableFixture {};

TEST_F(TableDisplays, TheRowOfResultsShiftsShrinksAndStartsAgainAtTheThirteenth) {
  open_table();
  auto* row = engine::world().find("LastNumbers", true);
  // All twelve arrive with no time between them. The newest takes position 0 and pushes the others
  // on, so last_0 ends at 11 and last_8 at 11 - 8 = 3, with older entries drawn smaller.
  for (int n = 1; n <= 12; ++n) a().roullete.OnNumber.push(n);
  run(0.5);  // past the scale-in
  ASSERT_EQ(scenes::live_children(row), 12u);
  auto* oldest = engine::world().find("last_0", true);
  EXPECT_EQ(oldest->GetComponent<Components::LastNumber>()->currentPosition, 11);
  EXPECT_FLOAT_EQ(oldest->rect().scale.x, 0.5f);
  EXPECT_EQ(engine::world().find("last_8", true)->GetComponent<Components::LastNumber>()->currentPosition, 3);
  EXPECT_FLOAT_EQ(engine::world().find("last_8", true)->rect().scale.x, 0.75f);
  // Filled by hand so that the empty list below shows the thirteenth result clearing it along with
  // the row.
  a().table.currentNumbers = {1, 2, 3};
  a().roullete.OnNumber.push(13);
  run(0.1);
  EXPECT_EQ(scenes::live_children(row), 1u);
  EXPECT_NE(engine::world().find("last_0", true), nullptr);
  EXPECT_TRUE(a().table.currentNumbers.empty());
}

TEST_F(TableDisplays, ThePopUpShowsTheNumberAfterItsDelayWithZerosPictureOffset) {
  open_table();
  a().roullete.OnNumber.push(0);
  // The pop-up is still hidden at 2.9 s, open at 3.1 s and closed again by 6.3 s.
  run(2.9);
  EXPECT_FALSE(engine::world().find("NewNumberPopup", true)->activeSelf());
  run(0.2);
  auto* anchor = engine::world().find("NewNumberPopup", true)->find_child("Anchor");
  ASSERT_EQ(scenes::live_children(anchor), 1u);
  auto* inner = anchor->child(0)->child(0);
  EXPECT_FLOAT_EQ(inner->rect().position.x, -0.08f);
  EXPECT_FLOAT_EQ(inner->rect().position.y, 0.19f);
  run(3.2);
  EXPECT_FALSE(engine::world().find("NewNumberPopup", true)->activeSelf());
}

TEST_F(TableDisplays, TheLastFiveRingTakesTheTablesColoursAndWrapsOnTheSixthSpin) {
  open_table();
  Infrastructure::PlayRoundGateway gw;
  // Red and black each get an odd and an even number, so a colour worked out from parity would
  // fail.
  const struct {
    int n;
    engine::Color colour;
  } spins[] = {{0, engine::Color::green()},  {1, engine::Color::red()},   {2, engine::Color::black()},
               {36, engine::Color::red()},   {35, engine::Color::black()}, {19, engine::Color::red()}};
  for (const auto& s : spins) gw.LastFive(s.n);
  EXPECT_EQ(text("LastFive_0"), "19");  // the sixth result writes slot 0 again
  EXPECT_EQ(text("Winner"), "19");
  auto colour = [](const char* name) {
    return engine::world().find(name, true)->GetComponent<engine::Text>()->color();
  };
  // Slot 0 was green for the first result; red shows that the colour is rewritten together with
  // the text.
  EXPECT_EQ(colour("LastFive_0"), engine::Color::red());
  EXPECT_EQ(colour("LastFive_2"), engine::Color::black());
  EXPECT_EQ(colour("LastFive_3"), engine::Color::red());
  EXPECT_EQ(colour("LastFive_4"), engine::Color::black());
}

TEST_F(TableDisplays, PlacedBetsNeverShowsLessThanZeroAndMusicTogglesBack) {
  open_table();
  auto* placed = engine::world().find("PlacedBetsTxt", true)->GetComponent<engine::Text>();
  placed->set_text("-20");
  // The label is corrected on a later frame, not by set_text itself.
  run(0.05);
  EXPECT_EQ(placed->text(), "0");

  auto* music = engine::world().find("Music", true)->GetComponent<engine::AudioSource>();
  auto* img = engine::world().find("MusicBtn", true)->GetComponent<engine::Image>();
  const std::string sprite = img->sprite();
  EXPECT_FALSE(music->mute());
  console("tap MusicBtn");
  EXPECT_TRUE(music->mute());
  EXPECT_NE(img->sprite(), sprite);
  console("tap MusicBtn");
  EXPECT_FALSE(music->mute());
  EXPECT_EQ(img->sprite(), sprite);
}

TEST_F(TableDisplays, ALabelOfAReloadedTableSceneIsTheOneTheManagerWrites) {
  open_table();
  auto* first = Managers::GameManager::Instance.get();
  // The manager outlives the reload while the scene's labels are built anew, so it has to write to
  // the new ones and not hold on to those it found first.
  engine::world().load_scene("Game");
  run(0.2);
  EXPECT_EQ(Managers::GameManager::Instance.get(), first);  // the first manager survives
  Infrastructure::PlayRoundGateway().LastFive(7);
  EXPECT_EQ(text("Winner"), "7");
  EXPECT_EQ(text("LastFive_0"), "7");
}

}  // namespace
