// Trigger contacts and the fixed physics step. Trigger colliders are boxes centred on their
// object (z-rotations and scales of the parents taken into account); each fixed step of game
// time they are tested pairwise, 2D against 2D and 3D against 3D, and the handlers on both
// objects hear enter, stay and exit. Runs in the Systems phase; main thread only.
#pragma once
#include <cstdint>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {

inline constexpr double kFixedStep = 0.02;  // seconds of game time per physics step

// Contacts reported to every component of an object that implements it.
class TriggerHandler {
 public:
  virtual ~TriggerHandler() = default;
  virtual void OnTriggerEnter2D(GameObject* /*other*/) {}
  virtual void OnTriggerExit2D(GameObject* /*other*/) {}
  virtual void OnTriggerStay(GameObject* /*other*/) {}  // 3D, every step the contact lasts
};

class TriggerCollider : public Component {
 public:
  enum class Dim { Two, Three };
  TriggerCollider() { enlist(); }
  explicit TriggerCollider(Vec2 size, Dim dim = Dim::Two) : size_(size), dim_(dim) { enlist(); }
  ~TriggerCollider() override;

  Dim dim() const { return dim_; }
  Vec2 size() const { return size_; }
  void set_size(Vec2 s) { size_ = s; }
  // Centre in world canvas units, through the parents' positions, z-rotations and scales.
  Vec2 world_center() const;
  bool overlaps(const TriggerCollider& other) const;

 private:
  void enlist();
  Vec2 size_{100, 100};
  Dim dim_ = Dim::Two;
};

// A component with a per-physics-step handler, run before the contacts of that step.
class FixedStepBehaviour : public Component {
 public:
  FixedStepBehaviour();
  ~FixedStepBehaviour() override;
  virtual void FixedUpdate() {}
};

// The point `local` of obj's own space in world canvas units (rotations and scales applied).
Vec2 transform_point(const GameObject* obj, Vec2 local = {});

namespace physics {
// Runs the fixed steps that the game time of this frame covers (the frame hook calls it).
void tick();
std::size_t contact_count();
}  // namespace physics

}  // namespace engine
