/*
 * Runs trigger physics in fixed steps of game time. Colliders and fixed-step behaviours enter a
 * shared registry when constructed and leave it when destroyed, and the first of them hooks tick()
 * into the Systems phase. tick() turns frame time into steps; each step runs FixedUpdate, tests
 * the live colliders in pairs, compares the overlaps with the remembered contacts and then calls
 * the handlers. Handlers can change the world, so what is used across calls to them is held weakly
 * or copied.
 */
#include "engine/physics.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/time.h"
#include "engine/world.h"

namespace engine {
namespace {

// One touching pair, remembered between steps. The links are weak because either collider may be
// destroyed before the next step.
struct Contact {
  Weak<TriggerCollider> a, b;
  bool seen = false;  // still touching in this step
};

struct Registry {
  std::vector<TriggerCollider*> colliders;
  std::vector<FixedStepBehaviour*> behaviours;
  std::vector<Contact> contacts;
  double pending = 0;  // game time not yet stepped
  std::uint64_t generation = 0;
  bool hooked = false;
};

Registry& reg() {
  static Registry r;
  return r;
}

void hook() {
  Registry& r = reg();
  // The flag is never cleared, so one hook serves every collider and behaviour.
  if (r.hooked) return;
  r.hooked = true;
  world().add_hook(FramePhase::Systems, [] { physics::tick(); });
}

template <class T>
void tell(GameObject* obj, const T& fn) {
  if (!obj) return;
  // Copied first: a handler may add or remove components.
  std::vector<Weak<Component>> comps;
  // obj is not used after this copy, so handlers may even destroy it; each component is checked
  // again just before its own call.
  for (auto& c : obj->components()) comps.emplace_back(c.get());
  for (auto& w : comps)
    if (Component* c = w.get(); c && c->isActiveAndEnabled())
      if (auto* h = dynamic_cast<TriggerHandler*>(c)) guarded("trigger", [&] { fn(*h); });
}

bool live(const TriggerCollider* c) {
  return c && c->isActiveAndEnabled() && !c->gameObject()->destroy_pending();
}

void step() {
  Registry& r = reg();
  // FixedUpdate may create or destroy behaviours and so change the registry's list. Those created
  // during this loop first run in the next step.
  const auto behaviours = r.behaviours;
  std::vector<Weak<FixedStepBehaviour>> steps(behaviours.begin(), behaviours.end());
  for (auto& w : steps)
    if (auto* b = w.get(); b && b->isActiveAndEnabled()) guarded("FixedUpdate", [b] { b->FixedUpdate(); });

  for (auto& c : r.contacts) c.seen = false;
  // Raw pointers are enough here, because no handler runs during the pair scan.
  std::vector<TriggerCollider*> now;
  for (auto* c : r.colliders)
    if (live(c)) now.push_back(c);
  std::vector<std::pair<Weak<TriggerCollider>, Weak<TriggerCollider>>> entered;
  // Starting j after i tests each pair once: 4 colliders give 6 tests.
  for (std::size_t i = 0; i < now.size(); ++i)
    for (std::size_t j = i + 1; j < now.size(); ++j) {
      TriggerCollider* a = now[i];
      TriggerCollider* b = now[j];
      if (a->dim() != b->dim() || a->gameObject() == b->gameObject() || !a->overlaps(*b)) continue;
      auto it = std::find_if(r.contacts.begin(), r.contacts.end(), [&](const Contact& c) {
        return (c.a.get() == a && c.b.get() == b) || (c.a.get() == b && c.b.get() == a);
      });
      if (it != r.contacts.end()) {
        it->seen = true;
        continue;
      }
      // Entered with seen set, or the erase below would end the contact in the step that began it.
      r.contacts.push_back({a, b, true});
      entered.emplace_back(a, b);
    }

  // Ended contacts first, then new ones, then the lasting 3D ones.
  std::vector<Contact> ended;
  // A collider that was switched off is missing from `now`, so its contacts stay unseen and end
  // here like those that moved apart.
  std::erase_if(r.contacts, [&](const Contact& c) {
    if (c.seen && live(c.a.get()) && live(c.b.get())) return false;
    ended.push_back(c);
    return true;
  });
  for (auto& c : ended) {
    GameObject* oa = c.a ? c.a->gameObject() : nullptr;
    // If b has been destroyed, a's handlers hear the exit with a null other.
    GameObject* ob = c.b ? c.b->gameObject() : nullptr;
    if (c.a && c.a->dim() == TriggerCollider::Dim::Two) {
      tell(oa, [&](TriggerHandler& h) { h.OnTriggerExit2D(ob); });
      tell(ob, [&](TriggerHandler& h) { h.OnTriggerExit2D(oa); });
    }
  }
  for (auto& [wa, wb] : entered) {
    if (!wa || !wb || wa->dim() != TriggerCollider::Dim::Two) continue;
    GameObject* oa = wa->gameObject();
    GameObject* ob = wb->gameObject();
    tell(oa, [&](TriggerHandler& h) { h.OnTriggerEnter2D(ob); });
    // Checked again because a's handlers may just have destroyed b.
    if (wb) tell(ob, [&](TriggerHandler& h) { h.OnTriggerEnter2D(oa); });
  }
  // Includes contacts begun in this step, so a 3D pair gets its first stay at once; 3D pairs get
  // no enter or exit.
  const auto lasting = r.contacts;
  for (auto& c : lasting) {
    if (!c.a || !c.b || c.a->dim() != TriggerCollider::Dim::Three) continue;
    GameObject* oa = c.a->gameObject();
    GameObject* ob = c.b->gameObject();
    tell(oa, [&](TriggerHandler& h) { h.OnTriggerStay(ob); });
    if (c.b) tell(ob, [&](TriggerHandler& h) { h.OnTriggerStay(oa); });
  }
}

}  // namespace

// Applies scale, then rotation, then position, from obj outwards to the root. With scale 2, a turn
// of 90 degrees and position (5, 0), the point (10, 0) becomes (20, 0), (0, 20) and finally (5,
// 20).
Vec2 transform_point(const GameObject* obj, Vec2 local) {
  Vec2 p = local;
  for (const GameObject* o = obj; o; o = o->parent()) {
    const RectTransform& t = o->rect();
    p = {p.x * t.scale.x, p.y * t.scale.y};
    const double rad = t.euler.z * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(rad));
    const float s = static_cast<float>(std::sin(rad));
    p = {p.x * c - p.y * s + t.position.x, p.x * s + p.y * c + t.position.y};
  }
  return p;
}

TriggerCollider::~TriggerCollider() { std::erase(reg().colliders, this); }

void TriggerCollider::enlist() {
  hook();
  reg().colliders.push_back(this);
}

Vec2 TriggerCollider::world_center() const { return transform_point(gameObject()); }

// Compares doubled centre distances with summed sizes, which avoids halving. Two boxes 100 wide
// overlap at 99 apart (198 < 200) but not at 100, where the edges only touch. Only the centres go
// through the transforms; size_ is used as given.
bool TriggerCollider::overlaps(const TriggerCollider& other) const {
  const Vec2 a = world_center();
  const Vec2 b = other.world_center();
  return std::abs(a.x - b.x) * 2 < size_.x + other.size_.x && std::abs(a.y - b.y) * 2 < size_.y + other.size_.y;
}

FixedStepBehaviour::FixedStepBehaviour() {
  hook();
  reg().behaviours.push_back(this);
}

FixedStepBehaviour::~FixedStepBehaviour() { std::erase(reg().behaviours, this); }

namespace physics {

void tick() {
  Registry& r = reg();
  // A new world generation forgets the old contacts without exit calls and drops leftover time.
  if (r.generation != world().generation()) {
    r.generation = world().generation();
    r.contacts.clear();
    r.pending = 0;
  }
  if (r.colliders.empty() && r.behaviours.empty()) return;
  // A frame of 0.05 s runs two steps and carries about 0.01 s over to the next frame.
  r.pending += Time::deltaTime;
  // A long stall runs a bounded number of steps rather than freezing the frame.
  for (int n = 0; r.pending >= kFixedStep && n < 8; ++n) {
    r.pending -= kFixedStep;
    step();
  }
  // After a stall of 1 s, 8 steps use 0.16 s and the other 0.84 s is dropped rather than caught up
  // later.
  if (r.pending > kFixedStep) r.pending = 0;
}

std::size_t contact_count() { return reg().contacts.size(); }

}  // namespace physics
}  // namespace engine
