/*
 * Animates win labels and seat shakes frame by frame, and runs the player's own seat on top of
 * those routines. PlayWinLabel and Shake both await FlyTowards, which moves its object one step
 * per frame. Objects are held weakly and fetched again after a wait, because they may be destroyed
 * while a routine is suspended. MainPlayer::Start has to run before the first win, since it
 * records the two ends of the label's flight.
 */
#include "DragonScripts/Gameplay/MainPlayer.h"

#include <chrono>
#include <cmath>

#include "DragonScripts/Gameplay/Chips.h"
#include "Shared/Points.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace Dragon::Gameplay {

using namespace std::chrono_literals;

void SetWinText(engine::GameObject* label, double amount) {
  if (!label) return;
  auto* text = label->GetComponentInChildren<engine::Text>();
  if (!text) return;
  // Zero counts as a win here and shows a green plus. The sign is written separately, so the
  // figure is made from the magnitude: -250 gives "-" and the text of 250.
  text->set_color(amount < 0 ? engine::Color::red() : engine::Color::green());
  text->set_text((amount < 0 ? "-" : "+") + Shared::WholePointsText(std::fabs(amount)));
}

namespace {

// One frame's step in the x-y plane, z set to 0; true once within 0.01 of the target.
bool step_towards(engine::GameObject* obj, engine::Vec3 to, float speed) {
  engine::Vec3 p = obj->world_position();
  const float dx = to.x - p.x, dy = to.y - p.y;
  const float dist = std::sqrt(dx * dx + dy * dy);
  const float max = speed * static_cast<float>(engine::Time::deltaTime);
  // Landing exactly on the target when it is within one step prevents overshooting. At speed 5 and
  // a 0.02 s frame a step is 0.1, so a distance of 0.07 is closed at once. The zero test keeps the
  // division below safe from a zero distance even if the speed is negative.
  if (dist <= max || dist == 0) {
    p = {to.x, to.y, 0};
  } else {
    p = {p.x + dx / dist * max, p.y + dy / dist * max, 0};
  }
  obj->set_world_position(p);
  const float rx = to.x - p.x, ry = to.y - p.y;
  return std::sqrt(rx * rx + ry * ry) < 0.01f;
}

}  // namespace

engine::Routine FlyTowards(engine::Weak<engine::GameObject> label, engine::Vec3 to, float speed) {
  for (;;) {
    auto* obj = label.get();
    if (!obj || step_towards(obj, to, speed)) co_return;
    co_await engine::next_frame();
  }
}

engine::Routine PlayWinLabel(engine::Weak<engine::GameObject> label, engine::Vec3 from, engine::Vec3 to, float speed,
                             double amount, bool keep_shown) {
  auto* obj = label.get();
  if (!obj) co_return;
  obj->set_world_position(from);
  obj->SetActive(true);
  SetWinText(obj, amount);
  co_await FlyTowards(label, to, speed);
  // Fetched again because the label may have gone during the flight.
  if (auto* l = label.get()) {
    if (!keep_shown) l->SetActive(false);
    l->set_world_position(from);
  }
}

engine::Routine Shake(engine::Weak<engine::GameObject> seat, float offset, float speed) {
  auto* obj = seat.get();
  if (!obj) co_return;
  engine::Vec3 p = obj->world_position();
  co_await FlyTowards(seat, {p.x + offset, p.y, 0}, speed);
  if (!(obj = seat.get())) co_return;
  // The way back is measured from where the first leg ended: from x 2 with offset 0.25 the seat
  // goes to about 2.25, then to about 2.
  p = obj->world_position();
  co_await FlyTowards(seat, {p.x - offset, p.y, 0}, speed);
}

}  // namespace Dragon::Gameplay

namespace Dragon::player {

using namespace std::chrono_literals;

void MainPlayer::Start() {
  if (auto* label = winCanvas.get()) {
    label->SetActive(false);
    // Recorded once at rest, so later flights do not start from wherever a stopped one left the
    // label.
    intialPos = label->world_position();
  }
  if (auto* f = Finaltra.get()) finalPos = f->world_position();
}

void MainPlayer::AddBet(int index, Shared::Chip chip, Shared::Spot spot, engine::Vec3 point) {
  Shared::ChipDate d;
  d.spawnNo = index;
  d.chip = chip;
  d.spot = spot;
  d.target = point;
  StartCoroutine(PlaceChip(d));
  StartCoroutine(Gameplay::Shake(gameObject(), shakeOffset, shakeSpeed));
}

// The record is taken by value because the routine outlives AddBet's local copy. The controller is
// looked up after the wait, when it may no longer exist.
engine::Routine MainPlayer::PlaceChip(Shared::ChipDate d) {
  co_await engine::wait(0.1s);
  if (auto* chips = Gameplay::ChipController::Instance.get()) chips->CreatePlayerChip(d);
}

void MainPlayer::WinAnimation(double amount) {
  // A new win restarts the label from its place.
  if (label_) StopCoroutine(label_);
  label_ = StartCoroutine(Gameplay::PlayWinLabel(winCanvas, intialPos, finalPos, speed, amount, false));
}

void MainPlayer::wait() { StartCoroutine(ClearChildren()); }

engine::Routine MainPlayer::ClearChildren() {
  co_await engine::wait(0.2s);
  std::vector<engine::GameObject*> kids;
  // Pointers are gathered first so that destroying does not disturb the child list being walked.
  for (const auto& c : gameObject()->children()) kids.push_back(c.get());
  for (auto* c : kids) engine::world().destroy(c);
}

}  // namespace Dragon::player
