/*
 * Builds and rearranges the object tree and runs the component callbacks Awake, OnEnable,
 * OnDisable and OnDestroy. Ownership runs downwards through children_ and components_, while
 * parent_ and scene_ are plain back pointers that must be kept in step with it. Activation passes
 * through wake_recursive to wake_component, and deactivation and teardown pass through
 * quiet_component. Changes to the tree, components or flags here are reported with
 * components_changed().
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/world.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_self_) return false;
  return true;
}

// Adds up positions alone: a child at x 20 under a root at x 100 gives 120. Parent scale and
// rotation play no part here, unlike in transform_point.
Vec3 GameObject::world_position() const {
  return parent_ ? parent_->world_position() + rect_.position : rect_.position;
}

void GameObject::set_world_position(Vec3 p) {
  rect_.position = parent_ ? p - parent_->world_position() : p;
}

// Walks one path segment per pass, taking the first child whose name matches. For "a/b" it finds
// a, then looks for b among a's children; a missing segment makes `at` null and ends the loop.
GameObject* GameObject::find_child(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    const auto slash = path.find('/');
    const auto part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& c : at->children_)
      if (c->name_ == part) { next = c.get(); break; }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path never leaves this object, and that counts as not found.
  return const_cast<GameObject*>(at == this ? nullptr : at);
}

// Searches a child's whole subtree before its next sibling, so a deep match in the first child
// wins over the second child itself.
GameObject* GameObject::find_descendant(std::string_view name) const {
  for (auto& c : children_) {
    if (c->name_ == name) return c.get();
    if (auto* d = c->find_descendant(name)) return d;
  }
  return nullptr;
}

GameObject* GameObject::create_child(std::string name) {
  auto obj = std::make_unique<GameObject>(std::move(name));
  obj->parent_ = this;
  obj->scene_ = scene_;
  obj->rect_.sibling_index = static_cast<int>(children_.size());
  children_.push_back(std::move(obj));
  world().components_changed();
  return children_.back().get();
}

void GameObject::set_parent(GameObject* new_parent) {
  if (new_parent == parent_) return;
  // Walking up from the new parent catches this object itself and any of its descendants;
  // accepting one would make a cycle that parent walks never leave.
  for (GameObject* p = new_parent; p; p = p->parent_)
    if (p == this) {
      log_error("set_parent: '" + name_ + "' cannot go under its own child; nothing changes");
      return;
    }
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& c) { return c.get() == this; });
    if (it == sib.end()) return;
    // Ownership moves out before the erase, which then removes an empty pointer; otherwise the
    // erase would delete this object in the middle of its own method.
    self = std::move(*it);
    sib.erase(it);
  } else if (scene_) {
    self = scene_->release(this);
  }
  if (!self) return;
  world().components_changed();
  if (new_parent) {
    parent_ = new_parent;
    // The whole subtree needs the new scene pointer. rect_.position stays local, so the world
    // position follows the new parent.
    set_scene_recursive(new_parent->scene_);
    rect_.sibling_index = static_cast<int>(new_parent->children_.size());
    new_parent->children_.push_back(std::move(self));
  } else {
    parent_ = nullptr;
    if (scene_) scene_->adopt(std::move(self));
  }
}

void GameObject::set_scene_recursive(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->set_scene_recursive(s);
}

void GameObject::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Must be set before waking, since wake_component reaches the object through it.
  raw->object_ = this;
  components_.push_back(std::move(c));
  world().components_changed();
  if (scene_ && scene_->live() && !world().defer_wake() && activeInHierarchy()) wake_component(raw);
}

void GameObject::SetActive(bool on) {
  if (active_self_ == on) return;
  const bool was = activeInHierarchy();
  active_self_ = on;
  world().components_changed();
  // With an inactive parent the hierarchy state is false before and after, so only the flag
  // changes and no callback runs.
  if (was == activeInHierarchy() || !scene_ || !scene_->live() || destroy_pending_) return;
  propagate_active(was);
}

void GameObject::propagate_active(bool was_active) {
  if (!was_active) {
    wake_recursive();
    return;
  }
  // Deactivation: every enabled component below goes quiet and loses its routines.
  for (std::size_t i = 0; i < components_.size(); ++i) quiet_component(components_[i].get());
  // A child whose own flag is off was already inactive, so its subtree is skipped.
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->active_self_) children_[i]->propagate_active(true);
}

void GameObject::wake_recursive() {
  if (!activeInHierarchy() || destroy_pending_) return;
  // Callbacks may add components or children and reallocate these vectors; an index with the size
  // read on each pass survives that, an iterator would not.
  for (std::size_t i = 0; i < components_.size(); ++i) wake_component(components_[i].get());
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->wake_recursive();
}

void GameObject::teardown_recursive() {
  destroy_pending_ = true;
  world().components_changed();
  // Two passes, so every component here has had OnDisable before the first OnDestroy runs.
  for (std::size_t i = 0; i < components_.size(); ++i) quiet_component(components_[i].get());
  for (std::size_t i = 0; i < components_.size(); ++i) destroy_component(components_[i].get());
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->teardown_recursive();
  alive_.reset();
}

void GameObject::quiet_component(Component* c) {
  world().stop_routines_of(c);
  if (c->enabled_called_) {
    // Cleared before the call, so a handler that leads back here does not get OnDisable twice.
    c->enabled_called_ = false;
    guarded("OnDisable", [c] { c->OnDisable(); });
  }
}

void GameObject::destroy_component(Component* c) {
  if (c->destroyed_) return;
  c->destroyed_ = true;
  if (c->awoken_) guarded("OnDestroy", [c] { c->OnDestroy(); });
  world().stop_routines_of(c);  // OnDestroy may have started one
  c->alive_.reset();
}

void GameObject::mark_destroy_pending() {
  destroy_pending_ = true;
  world().components_changed();
  for (auto& c : children_) c->mark_destroy_pending();
}

void GameObject::wake_component(Component* c) {
  GameObject* o = c->object_;
  if (c->destroyed_ || !o->activeInHierarchy()) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    guarded("Awake", [c] { c->Awake(); });
  }
  // Checked again because Awake may have disabled or destroyed the component or deactivated its
  // object.
  if (c->enabled_ && !c->enabled_called_ && !c->destroyed_ && o->activeInHierarchy()) {
    c->enabled_called_ = true;
    guarded("OnEnable", [c] { c->OnEnable(); });
  }
}

}  // namespace engine
