/*
 * Places a chip on the spot at a press, then repeats at shrinking gaps until the release or a
 * disable ends the loop.
 */
#include "Roulette/button.h"

#include <algorithm>

#include "Roulette/RouletteScreen.h"

namespace Roulette::Gameplay {
namespace {

void place(const engine::Weak<engine::GameObject>& spot) {
  if (auto* screen = RouletteScreen::Instance.get(); screen && spot.get()) screen->AddBets(spot.get());
}

}  // namespace

void button::OnPointerDown(const engine::PointerEventData&) {
  if (routine_) StopCoroutine(routine_);
  isContinuousBetting = true;
  routine_ = StartCoroutine(Hold());
}

void button::OnPointerUp(const engine::PointerEventData&) {
  isContinuousBetting = false;
  if (routine_) StopCoroutine(routine_);
  routine_ = 0;
}

// The gap shrinks by 5% a chip: 0.2 s, 0.19 s, 0.1805 s, down to a floor of 0.02 s.
engine::Routine button::Hold() {
  place(current);
  co_await engine::wait(engine::Seconds(0.2));
  double d = 0.2;
  while (isContinuousBetting) {
    place(current);
    co_await engine::wait(engine::Seconds(d));
    d = std::max(0.02, d * 0.95);
  }
}

}  // namespace Roulette::Gameplay
