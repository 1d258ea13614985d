/*
 * Turns taps into stakes and flying chips, and sweeps the chips away again. A press on a spot is
 * raycast by the input handler and emitted as OnUserInput; AddUserBet checks that betting is
 * allowed, books the stake with the UI, then has CreateChip spawn, record and launch the chip. The
 * chips list holds the chips on the table and playerChips_ the player's share of them, so the two
 * have to be kept in step. The timer's signals open and close betting through isTimeUp.
 */
#include "AndarBahar/Gameplay/AndarBahar_ChipController.h"

#include <cmath>

#include "AndarBahar/Gameplay/AndarBahar_RoundWinnerHandlercs.h"
#include "AndarBahar/Gameplay/AndarBahar_Timer.h"
#include "AndarBahar/UI/AndarBahar_UiHandler.h"
#include "Shared/SoundManager.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace AndarBahar::Gameplay {
namespace {

std::string point_text(engine::Vec3 p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

float distance(engine::Vec3 a, engine::Vec3 b) {
  const engine::Vec3 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

void AndarBahar_ChipController::Awake() { Instance = this; }

void AndarBahar_ChipController::Start() {
  OnUserInput.AddListener([this](engine::GameObject* spotObject, engine::Vec3 point) { AddUserBet(spotObject, point); });
  if (auto* t = timer.get()) {
    startId_ = t->onTimerStart.AddListener([this] { isTimeUp = false; });
    // The listeners capture this, so their ids are kept for OnDestroy to disconnect; otherwise the
    // timer could call into a destroyed controller.
    upId_ = t->onTimeUp.AddListener([this] { isTimeUp = true; });
  }
}

void AndarBahar_ChipController::OnDestroy() {
  if (auto* t = timer.get()) {
    t->onTimerStart.disconnect(startId_);
    t->onTimeUp.disconnect(upId_);
  }
}

// Gives the index into the spawner's spawnPostions, in rising order of chip value; an unlisted
// chip starts from the first point.
int AndarBahar_ChipController::SpawnIndexOf(Shared::Chip chip) {
  switch (chip) {
    case Shared::Chip::Chip10: return 0;
    case Shared::Chip::Chip25: return 1;
    case Shared::Chip::Chip50: return 2;
    case Shared::Chip::Chip100: return 3;
    case Shared::Chip::Chip500: return 4;
    case Shared::Chip::Chip1000: return 5;
    case Shared::Chip::Chip5000: return 6;
    case Shared::Chip::Chip10000: return 7;
    default: return 0;
  }
}

void AndarBahar_ChipController::AddUserBet(engine::GameObject* spotObject, engine::Vec3 /*point*/) {
  auto* ui = uiHandler.get();
  if (!ui || !spotObject) return;
  engine::log_info(std::string("TIMERRR") + (isTimeUp ? "True" : "False"));
  engine::log_info(std::string("BETS PLACEMENT") + (ui->canPlaceBet ? "True" : "False"));
  auto* results = AndarBahar_RoundWinnerHandlercs::Instance.get();
  // A win still shown on the win line blocks new stakes until it is taken. Without a result
  // handler nothing counts as pending.
  const bool winPending = results && !results->spinnow();
  if (isTimeUp || !ui->canPlaceBet || winPending || ui->balance() < Shared::ChipValue(ui->currentChip))
    return;
  auto* input = spotObject->GetComponent<AndarBahar_InputHandler>();
  if (!input) return;
  const Utility::Spots spot = input->spot;
  const Shared::Chip chip = ui->currentChip;
  ui->AddBets(spot);
  // AddBets reports a refused stake through this flag; returning here keeps a chip off the table
  // that has no stake behind it.
  if (ui->limit) return;
  engine::GameObject* parent = GetChipParent(spot);
  if (!parent) return;
  // CreateChip returns nothing, so growth of the list is the sign that a chip was made. Without
  // the check, a failed spawn would file some earlier chip as the player's.
  const std::size_t before = chips.size();
  CreateChip(parent->world_position(), chip, spot, SpawnIndexOf(chip));
  if (chips.size() > before) playerChips_.push_back(chips.back());
  if (auto* sound = SoundManager::instance.get()) sound->PlayClip("addchip");
}

void AndarBahar_ChipController::CreateChip(engine::Vec3 target, Shared::Chip chip, Utility::Spots spot, int spawnIndex) {
  engine::log_info("Chip Desti Vector:" + point_text(target));
  auto* spawner = chipSpawner.get();
  engine::GameObject* parent = GetChipParent(spot);
  if (!spawner || !parent) return;
  engine::GameObject* made = spawner->Spawn(spawnIndex, chip, parent);
  if (!made) return;
  chips.emplace_back(made);
  // Recorded only once the chip object exists, so a failed spawn leaves no throw to replay.
  if (AndarBhar_Ai) AndarBhar_Ai->AddData({spot, chip, target});
  StartCoroutine(Fly(made, target));
}

engine::Routine AndarBahar_ChipController::Fly(engine::Weak<engine::GameObject> chip, engine::Vec3 target) {
  if (auto* c = chip.get()) engine::tween::move(c, target, chipMovetime).ease(easeType);
  co_await engine::wait(speed);
}

engine::GameObject* AndarBahar_ChipController::GetChipParent(Utility::Spots spot) const {
  const int value = static_cast<int>(spot);
  // The spot value indexes the array below, so a value outside the spots has to be turned away
  // first.
  if (!Utility::IsSpot(value)) return nullptr;
  return Card_Parent[static_cast<std::size_t>(value)].get();
}

void AndarBahar_ChipController::DestroyChips() {
  if (chips.empty()) return;
  // Each chip gets its own routine with its own handle, so the list can be cleared at once:
  // ChipCount reads 0 while the chips are still moving.
  for (auto& c : chips) StartCoroutine(Sweep(c));
  chips.clear();
  playerChips_.clear();
}

void AndarBahar_ChipController::DestroyPlayerChips() {
  for (auto& c : playerChips_) {
    engine::GameObject* obj = c.get();
    if (!obj) continue;
    // Also drops handles whose objects are already gone. The sweep below uses the handle from
    // playerChips_, which this erase does not touch.
    std::erase_if(chips, [obj](const engine::Weak<engine::GameObject>& w) { return w.get() == obj || !w.get(); });
    StartCoroutine(Sweep(c));
  }
  playerChips_.clear();
}

// Moves a chip to the collecting spot and destroys it there. With no such spot the chip is
// destroyed where it lies; a chip that has already gone ends the routine.
engine::Routine AndarBahar_ChipController::Sweep(engine::Weak<engine::GameObject> chip) {
  for (;;) {
    engine::GameObject* c = chip.get();
    engine::GameObject* target = chipDistroyerSpot.get();
    if (!c) co_return;
    if (!target) break;
    // A chip may be swept in mid-flight; its move tween would otherwise keep pulling it back to
    // the betting spot.
    engine::tween::kill(c);
    const engine::Vec3 to = target->world_position();
    const engine::Vec3 at = c->world_position();
    const float left = distance(to, at);
    if (left <= 0.1f) break;
    const float step = sweepStep;
    // With a step of 48, a chip 100 units away has 52 left, then 4, then lands exactly on the
    // target instead of passing it. The distance is above 0.1 here, so the division never meets
    // zero.
    c->set_world_position(left <= step ? to : at + (to - at) * (step / left));
    co_await engine::next_frame();
  }
  if (auto* c = chip.get()) engine::world().destroy(c);
}

void AndarBahar_InputHandler::OnMouseDown() {
  const engine::Vec2 pointer = engine::Input::mouse_position();
  engine::Collider2D* hit = engine::raycast_2d(pointer);
  if (hit)
    if (auto* controller = chipController.get())
      controller->OnUserInput.emit(hit->gameObject(), {pointer.x, pointer.y, 0});
  // The tapped spot stands out from the others (1.7 x 1.4 against their 1.5 x 1.2) for a
  // moment and settles back: a lasting zoom would lay every spot over its neighbours.
  if (number >= 0 && static_cast<std::size_t>(number) < cards.size())
    if (auto* card = cards[static_cast<std::size_t>(number)].get()) {
      // A quick second tap must end the running shrink first, or two tweens would fight over the
      // scale. The zoom plays whether or not the stake was accepted.
      engine::tween::kill(card);
      card->rect().scale = {1.7f / 1.5f, 1.4f / 1.2f, 1};
      engine::tween::scale(card, engine::Vec3{1, 1, 1}, engine::Seconds(0.2));
    }
}

void AndarBahar_Spawner::Start() {
  constexpr Shared::Chip values[] = {Shared::Chip::Chip10,  Shared::Chip::Chip25,   Shared::Chip::Chip50,
                                     Shared::Chip::Chip100, Shared::Chip::Chip500,  Shared::Chip::Chip1000,
                                     Shared::Chip::Chip5000, Shared::Chip::Chip10000};
  chipContainer.clear();
  // Pairs values and templates by position, so the order of chips in the scene matters. The
  // pointers refer into the member array, and until this has run Spawn finds no template.
  for (std::size_t i = 0; i < chips.size(); ++i) chipContainer.emplace_back(values[i], &chips[i]);
}

// The chip value picks the template; spawnIndex only picks the starting point, and an index out of
// range leaves the chip where it was instantiated.
engine::GameObject* AndarBahar_Spawner::Spawn(int spawnIndex, Shared::Chip chip, engine::GameObject* parent) {
  engine::Prefab* made = nullptr;
  for (auto& [value, prefab] : chipContainer)
    if (value == chip) made = prefab;
  if (!made || !*made) {
    engine::log_error("Spawn: no chip template for " + std::to_string(Shared::ChipValue(chip)));
    return nullptr;
  }
  engine::GameObject* obj = engine::world().instantiate(*made, parent);
  if (!obj) return nullptr;
  obj->rect().sibling_index = chipOrderInLayer++;
  obj->SetActive(true);
  if (spawnIndex >= 0 && static_cast<std::size_t>(spawnIndex) < spawnPostions.size())
    if (auto* from = spawnPostions[static_cast<std::size_t>(spawnIndex)].get())
      obj->set_world_position(from->world_position());
  return obj;
}

}  // namespace AndarBahar::Gameplay
