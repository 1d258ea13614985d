/*
 * Turns pointer presses into bets along two separate paths. InputManager polls each frame and
 * passes the object hit to ChipController's callback, while InputHandler reacts to a press on its
 * own spot and goes through PlayAreaScript to MainPlayer::AddBet. The betting checks in Bet apply
 * to the second path alone.
 */
#include "DragonScripts/Gameplay/PlayArea.h"

#include "DragonScripts/Gameplay/Chips.h"
#include "DragonScripts/Gameplay/MainPlayer.h"
#include "DragonScripts/Gameplay/Timer.h"
#include "DragonScripts/UI/UiHandler.h"

// The flag starts true, so Bet refuses taps until it is cleared.
void PlayAreaScript::Start() { Dragon::Gameplay::Timer::FollowBetting(this, &PlayAreaScript::isTimeUp); }

void PlayAreaScript::BetValueSelect(int value) {
  switch (value) {
    // Any value outside this list leaves the earlier selection in place.
    case 10: case 25: case 50: case 100: case 500: case 1000: case 5000: case 10000:
      if (auto* ui = Dragon::UI::UiHandler::Instance.get()) ui->currentChip = static_cast<Shared::Chip>(value);
      return;
    default:
      return;
  }
}

void PlayAreaScript::ChipImgSelect(int index) {
  // An index that matches no entry, such as -1, switches every highlight off.
  for (std::size_t i = 0; i < chipimg.size(); ++i)
    if (auto* o = chipimg[i].get()) o->SetActive(static_cast<int>(i) == index);
}

void PlayAreaScript::Bet(Shared::Spot spot, engine::Vec3 point) {
  auto* timer = Dragon::Gameplay::Timer::Instance.get();
  auto* ui = Dragon::UI::UiHandler::Instance.get();
  auto* player = Dragon::player::MainPlayer::Instance.get();
  // A tap failing any of these conditions is dropped silently.
  if (isTimeUp || !timer || timer->is_a_FirstRound || !ui || !player) return;
  player->AddBet(0, ui->currentChip, spot, point);
}

void InputHandler::OnMouseDown() {
  const engine::Vec2 p = engine::Input::mouse_position();
  if (engine::raycast_2d(p)) OnClick({p.x, p.y, 0});
}

void InputHandler::OnClick(engine::Vec3 point) {
  auto* area = PlayAreaScript::Instance.get();
  if (!area) return;
  switch (spot) {
    case Shared::Spot::left: area->DragonBet(point); break;
    case Shared::Spot::middle: area->TieBet(point); break;
    case Shared::Spot::right: area->TigerBet(point); break;
  }
}

namespace Dragon::Gameplay {

void InputManager::Update() {
  if (!engine::Input::GetMouseButtonDown(0)) return;
  const engine::Vec2 p = engine::Input::mouse_position();
  engine::Collider2D* hit = engine::raycast_2d(p);
  if (!hit) return;
  // Calling an empty std::function throws, so the callback is tested along with the controller.
  if (auto* chips = ChipController::Instance.get(); chips && chips->OnUserInput)
    chips->OnUserInput(hit->gameObject(), {p.x, p.y, 0});
}

}  // namespace Dragon::Gameplay
