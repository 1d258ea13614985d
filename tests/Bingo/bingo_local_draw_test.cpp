/*
 * Plays the local Bingo draw on a small hand-built screen, stepping the engine clock instead of
 * waiting. A press of BetButton fixes the five numbers in finale at once, then the slots reveal
 * them one after another and the boxes are marked along the way. The tests therefore read finale
 * right after the press and compare slots, marks and pictures with it at chosen moments of the
 * roll.
 */
#include "Bingo/BingoGameplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/random.h"
#include "engine/world.h"

namespace {

// Six boxes numbered 1 to 25 in row order, the five slot labels and the stake labels.
class LocalDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::world().reset();
    // A fixed seed makes the twenty draws the same on each run.
    engine::seed_random(7);
    auto* screen = engine::world().create_object("LocalBingo");
    game_ = screen->AddComponent<BingoGameplay>();
    game_->boxes = {"b1", "b2", "b3", "b4", "b5", "b6", "drawn", "line"};
    for (int b = 0; b < BingoGameplay::kBoxes; ++b) {
      for (int i = 0; i < 25; ++i) {
        auto* cell = screen->create_child("Box" + std::to_string(b) + "Cell" + std::to_string(i));
        cell->AddComponent<engine::Image>("b" + std::to_string(b + 1));
        game_->box[b].emplace_back(cell->AddComponent<engine::Button>());
        cell->create_child("Label")->AddComponent<engine::Text>(std::to_string(i + 1));
      }
      game_->boxvalue[b] = screen->create_child("Stake" + std::to_string(b))->AddComponent<engine::Text>();
    }
    for (int k = 0; k < 5; ++k) game_->five.emplace_back(screen->create_child("Slot")->AddComponent<engine::Text>());
    // Start-up code runs in this step, so the cells, labels and slots have to be wired before it.
    engine::world().step();
  }
  void TearDown() override { engine::world().reset(); }
  void run_for(double s) { engine::world().run_for(engine::Seconds(s), engine::Seconds(0.01)); }
  // Gives ticket numbers, not cell indices, so the result compares directly with finale.
  std::set<int> marked(int b) const {
    std::set<int> out;
    for (int i = 0; i < 25; ++i)
      if (game_->Box(b).marked[i]) out.insert(game_->Box(b).ticket.numbers[i]);
    return out;
  }
  // Number minus one is the cell index only because SetUp numbers each box 1 to 25 in row order.
  std::string sprite(int b, int number) const { return game_->box[b][number - 1]->image()->sprite(); }

  BingoGameplay* game_ = nullptr;
};

TEST_F(LocalDrawTest, NoStakeNoDraw) {
  game_->BetButton();
  run_for(0.1);
  EXPECT_TRUE(game_->finale.empty());
  EXPECT_FALSE(game_->Rolling());
}

TEST_F(LocalDrawTest, FiveDifferentNumbersMarkedAsTheyAreRevealed) {
  game_->addbets(2);
  EXPECT_EQ(game_->boxvalue[2]->text(), "1");
  for (int draw = 0; draw < 20; ++draw) {
    game_->BetButton();
    const auto finale = game_->finale;
    ASSERT_EQ(finale.size(), 5u);
    EXPECT_EQ(std::set<int>(finale.begin(), finale.end()).size(), 5u) << "draw " << draw;
    EXPECT_TRUE(std::all_of(finale.begin(), finale.end(), [](int n) { return n >= 1 && n <= 25; }));
    // A press while the slots roll changes nothing.
    run_for(0.1);
    game_->BetButton();
    EXPECT_EQ(game_->finale, finale);
    // The first slot settles after 25 steps: only its number is marked yet.
    run_for(0.45);
    EXPECT_EQ(game_->five[0]->text(), std::to_string(finale[0]));
    // The set must be exact, so from the second draw on this also shows that the marks of the draw
    // before were cleared.
    for (int b = 0; b < BingoGameplay::kBoxes; ++b) EXPECT_EQ(marked(b), std::set<int>{finale[0]});
    EXPECT_NE(sprite(0, finale[1]), "drawn");
    // This brings the clock to 2.65 s after the press, by when the fifth slot must have settled.
    run_for(2.1);
    EXPECT_FALSE(game_->Rolling());
    for (int k = 0; k < 5; ++k) EXPECT_EQ(game_->five[k]->text(), std::to_string(finale[k]));
    EXPECT_EQ(marked(5), std::set<int>(finale.begin(), finale.end()));
    // A drawn cell may end with the line picture instead of the drawn one, so only its plain
    // picture, b6 for box 5, is ruled out.
    for (int n : finale) EXPECT_NE(sprite(5, n), "b6");
  }
}

}  // namespace
