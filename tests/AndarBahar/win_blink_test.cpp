/*
 * Takes the round winner handler through sides 1, 0 and 1 and, over 180 frames each, counts lit
 * frames of both blinkers and the on/off changes of the winning one. StopBlinking comes only after
 * the last side, so each StartBlinking must itself darken the light left blinking by the side
 * before.
 */
#include "AndarBahar/Gameplay/AndarBahar_RoundWinnerHandlercs.h"

#include "tests/AndarBahar/offline_fixture.h"

namespace andar_test {
namespace {

// The winning side's light blinks and the other stays dark, round after round.
TEST_F(OfflineTable, OnlyTheWinningSideBlinks) {
  auto* results = AndarBahar::Gameplay::AndarBahar_RoundWinnerHandlercs::Instance.get();
  ASSERT_NE(results, nullptr);
  for (const int side : {1, 0, 1}) {
    SCOPED_TRACE(side == 1 ? "bahar" : "andar");
    engine::GameObject* winner = (side == 1 ? results->baharWinBlinker : results->andarWinBlinker).get();
    engine::GameObject* loser = (side == 1 ? results->andarWinBlinker : results->baharWinBlinker).get();
    ASSERT_TRUE(winner && loser);
    results->StartBlinking(side);
    int lit = 0, wrong = 0, changes = 0;
    bool was = winner->activeSelf();
    for (int i = 0; i < 180; ++i) {
      frame();
      lit += winner->activeSelf() ? 1 : 0;
      wrong += loser->activeSelf() ? 1 : 0;
      changes += winner->activeSelf() != was ? 1 : 0;
      was = winner->activeSelf();
    }
    EXPECT_GT(lit, 0);
    EXPECT_EQ(wrong, 0);
    // At 1/60 s a frame, 180 frames make 3 s and allow 10 changes.
    const double seconds = 180 * engine::Time::deltaTime;
    EXPECT_LE(changes, 3 * seconds + 1) << "no flashing: under three changes a second";
  }
  results->StopBlinking();
}

}  // namespace
}  // namespace andar_test
